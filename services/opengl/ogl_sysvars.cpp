// System variables of the OpenGL layer.
#include <windows.h>

#include "core/codes/handlers.h"
#include "core/system_vars.h"

// OpenGL's error code when the program uses OpenGL (the library is loaded),
// else 0.
void SvOglError() {
  int32_t code = 0;
  if (HMODULE gl = GetModuleHandleA("opengl32.dll")) {
    using GetErrorFn = unsigned(WINAPI*)();
    if (auto getError = reinterpret_cast<GetErrorFn>(GetProcAddress(gl, "glGetError")))
      code = static_cast<int32_t>(getError());
  }
  SetSysVarInt(code);
}
