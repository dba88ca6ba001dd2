// The structure definitions every program finds declared: OGLSPRITE for the
// 3D sprites and TMRECT, TMCUBOID, TMDISK and TMSPHERE for the shapes.
#pragma once

// The five definition texts in the order of registration.
extern const char* const BuiltinStructureTexts[5];

// Installs the hooks of member access and memory-area assignment, and
// registers the five definitions as structures while no structure exists
// yet (the first executor entry of a program run).
void RegisterBuiltinStructures();
