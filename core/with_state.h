// The object context of member access: the prefix that completes member
// names written with a leading "." (the WITH object, or the object whose
// method runs) and the object whose method is running, through which its
// protected and private members may be read. Nested activations save and
// restore both.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Upper-cased name of the current object; empty outside WITH and methods.
extern std::string WithPrefix;
// Name of the object whose method runs; empty in the main program.
extern std::string MethodObject;

// The prefixes WITH saved, entries 1..WithDepth; WithDepth is 0 outside WITH.
extern std::vector<std::string> WithStack;
extern int32_t WithDepth;

// The argument text of a method call with every "*." (a member of the
// caller's object) spelt as the caller's object name and a dot.
std::string SpellCallerMembers(const std::string& arguments, const std::string& callerPrefix);
