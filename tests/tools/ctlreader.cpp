// Test-only reader of another program's controls, for program tests that
// check what a control holds from outside the program. A program runs it
// (with WINEXECWAIT, which keeps the program's windows answering) with an
// output file and steps; each step appends one line to the file:
//
//   ctlreader FILE STEP...
//     text H        the window text of H
//     count H       items of a list box, combo box or list view (by class)
//     item H I      item I of a list box or combo box
//     check H       BM_GETCHECK of a button
//     cursel H      the selected item of a list box or combo box
//     cell H I C    the text of item I, column C of a list view, read through
//                   a buffer in the list view's process
//     columns H     the number of columns of a list view
//     class H       the window class name
//
// Or, as a window for the program to find and fill:
//   ctlreader FILE window TITLE  shows a top-level window TITLE holding a
//                   report list view with three columns (control id 100);
//                   when the window is closed, its rows are written to FILE
//                   (columns joined by "|") and the probe ends.
// H is a window handle in decimal.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* OutFile = nullptr;
HWND ProbeList = nullptr;

void Out(const std::string& line) {
  FILE* f = std::fopen(OutFile, "ab");
  if (!f) return;
  std::fprintf(f, "%s\r\n", line.c_str());
  std::fclose(f);
}

HWND Handle(const char* text) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(std::strtoll(text, nullptr, 10)));
}

std::string ClassOf(HWND w) {
  char name[256] = {};
  GetClassNameA(w, name, sizeof name);
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return upper;
}

// LVM_GETITEMTEXTA with the record and buffer placed in the view's process.
std::string RemoteCell(HWND view, int item, int column) {
  DWORD pid = 0;
  GetWindowThreadProcessId(view, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return "<no process>";
  const size_t room = 4096;
  char* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + room, MEM_COMMIT, PAGE_READWRITE));
  LVITEMA record{};
  record.iSubItem = column;
  record.pszText = remote + sizeof(LVITEMA);
  record.cchTextMax = static_cast<int>(room);
  WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
  SendMessageA(view, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
  std::string text(room, '\0');
  ReadProcessMemory(process, remote + sizeof(LVITEMA), text.data(), room, nullptr);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return text.c_str();
}

int Columns(HWND view) {
  HWND header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
  return static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
}

LRESULT CALLBACK ProbeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    const int rows = static_cast<int>(SendMessageA(ProbeList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
      std::string line;
      for (int c = 0; c < 3; ++c) {
        char text[1024] = {};
        LVITEMA record{};
        record.iSubItem = c;
        record.pszText = text;
        record.cchTextMax = sizeof text;
        SendMessageA(ProbeList, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&record));
        line += (c ? "|" : "") + std::string(text);
      }
      Out(line);
    }
    DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

int RunWindow(const char* title) {
  InitCommonControls();
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbeWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "CtlProbeWindow";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  ProbeList = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 280, 150,
                              window, reinterpret_cast<HMENU>(100), wc.hInstance, nullptr);
  for (int c = 0; c < 3; ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = 80;
    column.iSubItem = c;
    SendMessageA(ProbeList, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  MSG m;
  // Ends by itself after a minute should the program never close it.
  SetTimer(window, 1, 60000, nullptr);
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER) DestroyWindow(window);
    DispatchMessageA(&m);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  OutFile = argv[1];
  if (std::string(argv[2]) == "window" && argc > 3) return RunWindow(argv[3]);
  for (int i = 2; i < argc; ++i) {
    const std::string step = argv[i];
    if (i + 1 >= argc) break;
    HWND h = Handle(argv[++i]);
    const std::string cls = ClassOf(h);
    char line[64];
    if (step == "text") {
      // GetWindowText does not ask a control of another process.
      char text[4096] = {};
      SendMessageA(h, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
      Out(text);
    } else if (step == "count") {
      UINT message = cls == "LISTBOX" ? LB_GETCOUNT : cls == "COMBOBOX" ? CB_GETCOUNT : LVM_GETITEMCOUNT;
      std::snprintf(line, sizeof line, "%d", static_cast<int>(SendMessageA(h, message, 0, 0)));
      Out(line);
    } else if (step == "item" && i + 1 < argc) {
      const int index = std::atoi(argv[++i]);
      const bool combo = cls == "COMBOBOX";
      // The wide form: Wine hands the ANSI form of another process's item
      // over cut to one character.
      wchar_t wide[4096] = {};
      SendMessageW(h, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide));
      char text[4096] = {};
      WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
      Out(text);
    } else if (step == "check") {
      std::snprintf(line, sizeof line, "%d", static_cast<int>(SendMessageA(h, BM_GETCHECK, 0, 0)));
      Out(line);
    } else if (step == "cursel") {
      std::snprintf(line, sizeof line, "%d",
                    static_cast<int>(SendMessageA(h, cls == "COMBOBOX" ? CB_GETCURSEL : LB_GETCURSEL, 0, 0)));
      Out(line);
    } else if (step == "cell" && i + 2 < argc) {
      const int item = std::atoi(argv[++i]);
      const int column = std::atoi(argv[++i]);
      Out(RemoteCell(h, item, column));
    } else if (step == "columns") {
      std::snprintf(line, sizeof line, "%d", Columns(h));
      Out(line);
    } else if (step == "class") {
      Out(cls);
    }
  }
  return 0;
}
