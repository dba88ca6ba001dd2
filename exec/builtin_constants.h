// The built-in list of tilde constants: the OpenGL 1.1, GLU and WGL font
// constants a program can write as ~NAME without loading a header file.
#pragma once
#include <string>

// One text ";NAME=VALUE;NAME=VALUE;...": 467 GL_ entries, the two WGL font
// constants and 93 GLU_ entries, each name once. Values are decimal or "$"
// followed by 4 or 8 upper-case hexadecimal digits.
const std::string& BuiltinTildeConstantList();
