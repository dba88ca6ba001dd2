// Test launcher: runs a program as its debugger and reports, in a report file,
// every debug output line byte for byte (Wine's debug channel cuts long lines),
// every dialog box the program shows (caption and text), and the program's
// full 32-bit exit code. Boxes are answered by caption, so a test runs without
// a person at the screen.
//
//   tmrun [--report FILE] [--answer CAPTION=ANSWER]... -- PROGRAM [ARGS...]
//
// ANSWER is a button (OK, CANCEL, YES, NO, ABORT, RETRY, IGNORE or a number) or
// "file:PATH", which types PATH into a file dialog and presses OK. A box that
// no --answer names is closed with Cancel (or OK, or No, whichever it has).
// Report lines: "DEBUG text", "BOX caption<TAB>text", "WINDOW class<TAB>title"
// (each top-level window the program creates, through the hook in tmhook.dll
// beside tmrun; "WATCHING windows" first says the hook is in place) and
// "EXIT code"; in texts a backslash, tab, CR and LF are written as \\, \t, \r
// and \n.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

FILE* report = nullptr;
CRITICAL_SECTION reportLock;
DWORD childPid = 0;
volatile bool childRunning = true;
std::map<std::string, std::string> answers;

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

void Report(const std::string& line) {
  EnterCriticalSection(&reportLock);
  if (report) {
    fwrite(line.data(), 1, line.size(), report);
    fputc('\n', report);
    fflush(report);
  }
  LeaveCriticalSection(&reportLock);
}

int ButtonId(const std::string& name) {
  static const std::map<std::string, int> ids = {
      {"OK", IDOK}, {"CANCEL", IDCANCEL}, {"ABORT", IDABORT}, {"RETRY", IDRETRY},
      {"IGNORE", IDIGNORE}, {"YES", IDYES}, {"NO", IDNO}};
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  return atoi(name.c_str());
}

void Press(HWND box, int id) {
  HWND button = GetDlgItem(box, id);
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void AnswerBox(HWND box, const std::string& caption) {
  auto it = answers.find(caption);
  if (it != answers.end()) {
    const std::string& a = it->second;
    if (a.rfind("file:", 0) == 0) {
      std::string path = a.substr(5);
      for (int id : {0x47C /* cmb13 */, 0x480 /* edt1 */})
        if (HWND edit = GetDlgItem(box, id)) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
      Press(box, IDOK);
    } else {
      Press(box, ButtonId(a));
    }
    return;
  }
  if (GetDlgItem(box, IDCANCEL)) Press(box, IDCANCEL);
  else if (GetDlgItem(box, IDOK)) Press(box, IDOK);
  else if (GetDlgItem(box, IDNO)) Press(box, IDNO);
  else PostMessageA(box, WM_CLOSE, 0, 0);
}

std::set<HWND> seen;

BOOL CALLBACK OnWindow(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != childPid || !IsWindowVisible(hwnd)) return TRUE;
  char cls[64] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (strcmp(cls, "#32770") != 0 || seen.count(hwnd)) return TRUE;
  seen.insert(hwnd);
  char caption[1024] = "";
  GetWindowTextA(hwnd, caption, sizeof caption);
  std::vector<char> text(70000, 0);
  GetDlgItemTextA(hwnd, 0xFFFF, text.data(), static_cast<int>(text.size()));
  Report("BOX " + Escape(caption) + "\t" + Escape(text.data()));
  AnswerBox(hwnd, caption);
  return TRUE;
}

DWORD WINAPI WatchBoxes(LPVOID) {
  while (childRunning) {
    EnumWindows(OnWindow, 0);
    // Forget closed windows so a new box that reuses a handle is seen.
    for (auto it = seen.begin(); it != seen.end();)
      it = IsWindow(*it) ? std::next(it) : seen.erase(it);
    Sleep(40);
  }
  return 0;
}

std::string QuoteArg(const std::string& a) {
  if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) return a;
  std::string out = "\"";
  int backslashes = 0;
  for (char c : a) {
    if (c == '\\') { ++backslashes; continue; }
    if (c == '"') out.append(backslashes * 2 + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// Installs tmhook.dll's window-creation procedure into the child, in-context,
// so it runs while each window is created. Called before the first
// ContinueDebugEvent: until then the child waits at its first debug event,
// before any of its own code has run.
bool WatchWindows(DWORD pid) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  std::string dll(path, n);
  dll = dll.substr(0, dll.find_last_of("\\/") + 1) + "tmhook.dll";
  HMODULE hook = LoadLibraryA(dll.c_str());
  if (!hook) return false;
  auto proc = reinterpret_cast<WINEVENTPROC>(GetProcAddress(hook, "TmhookWinEvent"));
  return proc && SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, hook, proc, pid, 0,
                                 WINEVENT_INCONTEXT);
}

const char kHookPrefix[] = "\x02tmhook-window\x02";

std::string ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  size_t n = info.nDebugStringLength;
  if (n == 0) return std::string();
  if (info.fUnicode) {
    std::vector<wchar_t> w(n + 1, 0);
    SIZE_T got = 0;
    ReadProcessMemory(process, info.lpDebugStringData, w.data(), n * sizeof(wchar_t), &got);
    std::vector<char> a(n * 2 + 1, 0);
    WideCharToMultiByte(CP_ACP, 0, w.data(), -1, a.data(), static_cast<int>(a.size()), nullptr, nullptr);
    return a.data();
  }
  std::vector<char> a(n + 1, 0);
  SIZE_T got = 0;
  ReadProcessMemory(process, info.lpDebugStringData, a.data(), n, &got);
  std::string s(a.data(), got);
  size_t zero = s.find('\0');
  return zero == std::string::npos ? s : s.substr(0, zero);
}

}  // namespace

int main(int argc, char** argv) {
  InitializeCriticalSection(&reportLock);
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") { ++i; break; }
    if (a == "--report" && i + 1 < argc) {
      report = fopen(argv[++i], "wb");
    } else if (a == "--answer" && i + 1 < argc) {
      std::string spec = argv[++i];
      size_t eq = spec.rfind('=');
      if (spec.find("=file:") != std::string::npos) eq = spec.find("=file:");
      if (eq != std::string::npos) answers[spec.substr(0, eq)] = spec.substr(eq + 1);
    } else {
      fprintf(stderr, "tmrun: unknown option %s\n", a.c_str());
      return 125;
    }
  }
  if (i >= argc) {
    fprintf(stderr, "usage: tmrun [--report FILE] [--answer CAPTION=ANSWER]... -- PROGRAM [ARGS...]\n");
    return 125;
  }
  std::string cmd;
  for (int k = i; k < argc; ++k) cmd += (k > i ? " " : "") + QuoteArg(argv[k]);

  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> line(cmd.begin(), cmd.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                      nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "tmrun: cannot start %s (error %lu)\n", argv[i], GetLastError());
    Report("START-FAILED " + std::to_string(GetLastError()));
    return 126;
  }
  childPid = pi.dwProcessId;
  if (WatchWindows(childPid)) Report("WATCHING windows");
  HANDLE watcher = CreateThread(nullptr, 0, WatchBoxes, nullptr, 0, nullptr);

  DWORD exitCode = 0;
  for (bool done = false; !done;) {
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, INFINITE)) break;
    DWORD status = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT: {
        std::string text = ReadDebugString(pi.hProcess, ev.u.DebugString);
        if (text.rfind(kHookPrefix, 0) == 0) {
          std::string window = text.substr(sizeof kHookPrefix - 1);
          size_t tab = window.find('\t');
          Report("WINDOW " + Escape(window.substr(0, tab)) + "\t" +
                 (tab == std::string::npos ? "" : Escape(window.substr(tab + 1))));
        } else {
          Report("DEBUG " + Escape(text));
        }
        break;
      }
      case EXCEPTION_DEBUG_EVENT:
        if (ev.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
          status = DBG_EXCEPTION_NOT_HANDLED;
        break;
      case CREATE_PROCESS_DEBUG_EVENT:
        if (ev.u.CreateProcessInfo.hFile) CloseHandle(ev.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (ev.u.LoadDll.hFile) CloseHandle(ev.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        exitCode = ev.u.ExitProcess.dwExitCode;
        done = true;
        break;
    }
    ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
  }
  childRunning = false;
  WaitForSingleObject(watcher, 2000);
  Report("EXIT " + std::to_string(static_cast<long>(static_cast<int32_t>(exitCode))));
  if (report) fclose(report);
  return static_cast<int>(exitCode);
}
