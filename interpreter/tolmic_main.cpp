// Entry point of the interpreter program TOLMIC.
#include <windows.h>

#include "interpreter/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  InterpreterStartup();
  return 0;
}
