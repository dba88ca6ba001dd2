// The object context of member access: the prefix that completes member
// names written with a leading "." (the WITH object, or the object whose
// method runs) and the object whose method is running, through which its
// protected and private members may be read. Nested activations save and
// restore both.
#pragma once
#include <string>

// Upper-cased name of the current object; empty outside WITH and methods.
extern std::string WithPrefix;
// Name of the object whose method runs; empty in the main program.
extern std::string MethodObject;
