// The structure definitions every program finds declared: OGLSPRITE for the
// 3D sprites and TMRECT, TMCUBOID, TMDISK and TMSPHERE for the shapes.
#pragma once

// The five definition texts in the order of registration.
extern const char* const BuiltinStructureTexts[5];

// Registers the five definitions as structures at the first executor entry
// of a program run, while no structure exists yet. Structures are not part
// of the system yet, so for now this registers nothing.
void RegisterBuiltinStructures();
