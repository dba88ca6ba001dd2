// Window-creation hook of the test launcher tmrun, loaded into the program
// under test. Windows can live for less time than any polling interval (a
// program that creates its main window and ends at once), so tmrun installs
// this procedure in-context: it runs inside the program while the window is
// being created and passes the handle, class and title of every top-level
// window to tmrun as a debug output line with a private prefix: the handle
// as 16 hexadecimal digits, then the class, a tab and the title.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

// The prefix tmrun recognises; a program's own debug output never begins with
// these control characters.
#define TMHOOK_PREFIX "\x02tmhook-window\x02"

extern "C" __declspec(dllexport) void CALLBACK TmhookWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd,
                                                               LONG object, LONG child, DWORD, DWORD) {
  if (event != EVENT_OBJECT_CREATE || object != OBJID_WINDOW || child != CHILDID_SELF || !hwnd) return;
  if (GetAncestor(hwnd, GA_PARENT) != GetDesktopWindow()) return;
  char line[1024] = TMHOOK_PREFIX;
  size_t n = strlen(line);
  n += snprintf(line + n, 17, "%016llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  n += GetClassNameA(hwnd, line + n, 256);
  line[n++] = '\t';
  GetWindowTextA(hwnd, line + n, static_cast<int>(sizeof line - n));
  OutputDebugStringA(line);
}
