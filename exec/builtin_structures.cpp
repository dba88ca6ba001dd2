// The built-in structure definitions.
#include "exec/builtin_structures.h"

const char* const BuiltinStructureTexts[5] = {
    "OGLSPRITE=typ$(32),posx!,posy!,posz!,posdx!,posdy!,posdz!,maxx!,maxy!,maxz!,minx!,miny!,"
    "minz!,rotx!,roty!,rotz!,rotdx!,rotdy!,rotdz!,colorr!,colorg!,colorb!,alpha!,lasttick&,"
    "dtick&,mode&,textur&,texturm!,x!,y!,z!,a!,b!,pathdata%%",
    "TMRECT=posx!,posy!,x!,y!",
    "TMCUBOID=posx!,posy!,posz!,x!,y!,z!",
    "TMDISK=posx!,posy!,x!",
    "TMSPHERE=posx!,posy!,posz!,x!",
};

// The structure table and its declaration routine do not exist yet; when
// they do, each text above is declared here as a structure (not a class)
// while the table is empty.
void RegisterBuiltinStructures() {}
