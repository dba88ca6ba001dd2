// The built-in structure definitions and their registration.
#include "exec/builtin_structures.h"

#include "core/structures.h"

// Holds structure definitions as name=member texts, which RegisterBuiltinStructures passes to
// DeclareStruct in table order.
const char* const BuiltinStructureTexts[5] = {
    "OGLSPRITE=typ$(32),posx!,posy!,posz!,posdx!,posdy!,posdz!,maxx!,maxy!,maxz!,minx!,miny!,"
    "minz!,rotx!,roty!,rotz!,rotdx!,rotdy!,rotdz!,colorr!,colorg!,colorb!,alpha!,lasttick&,"
    "dtick&,mode&,textur&,texturm!,x!,y!,z!,a!,b!,pathdata%%",
    "TMRECT=posx!,posy!,x!,y!",
    "TMCUBOID=posx!,posy!,posz!,x!,y!,z!",
    "TMDISK=posx!,posy!,x!",
    "TMSPHERE=posx!,posy!,posz!,x!",
};

// Does nothing once the table holds any structure, so it must run before other declarations or the
// built-in ones stay undeclared.
void RegisterBuiltinStructures() {
  if (StructCount != 0) return;
  for (const char* text : BuiltinStructureTexts) DeclareStruct(StructKindStruct, text);
}
