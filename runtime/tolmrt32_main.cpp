// Entry point of the runtime program TOLMRT32.
#include <windows.h>

#include "runtime/runtime_startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RuntimeStartup();
  return 0;
}
