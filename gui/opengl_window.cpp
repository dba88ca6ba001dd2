// The window the OpenGL layer draws into.
#include "gui/opengl_window.h"

HWND GlWindow = nullptr;
