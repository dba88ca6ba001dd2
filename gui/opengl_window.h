// The window the OpenGL layer draws into, set by OGL.INIT and cleared by
// OGL.DONE; the picture source "&OGLBMP" captures it.
#pragma once
#include <windows.h>

// 0 while OpenGL is not initialised.
extern HWND GlWindow;
