// Test launcher: runs a program as its debugger and reports, in a report file,
// every debug output line byte for byte (Wine's debug channel cuts long lines),
// every dialog box the program shows (caption and text), and the program's
// full 32-bit exit code. Boxes are answered by caption, so a test runs without
// a person at the screen.
//
//   tmrun [--report FILE] [--answer CAPTION=ANSWER]... [--limit SECONDS]
//         [--watch ADDRESS] [--memory MB] -- PROGRAM [ARGS...]
//
// ANSWER is a button (OK, CANCEL, YES, NO, ABORT, RETRY, IGNORE or a number),
// "file:PATH", which types PATH into a file dialog and presses OK, or
// "steps:STEP;STEP;..." for dialogs built at run time, each STEP one of
// "wait MS", "set ID TEXT" (the text of the control with that id), "press ID"
// (a button's command; 1 is Enter, 2 Escape), "focus ID" and "answer ID
// CAPTION" (presses button ID of the box with that caption, which the steps
// made the program show) and "to PREFIX" (the steps after it work on the
// program's window whose caption begins with PREFIX), "select ID INDEX" and
// "dblclick ID INDEX" (select the entry of a list box and tell its dialog,
// as a click or a double click does), "post MESSAGE WPARAM LPARAM" (posts
// a message to the window, e.g. typed characters to the main window) and
// "cursor X Y" (moves the screen's mouse pointer to that point of the
// window's client area). A CAPTION
// ending in "*" matches every caption that begins with the rest. A box that
// no --answer names is closed with Cancel (or OK, or No, whichever it has).
// Report lines: "STARTED pid" (the program was created), "DEBUG text",
// "BOX caption<TAB>text", "WINDOW class<TAB>title" (each top-level window
// the program creates, through the hook in tmhook.dll beside tmrun;
// "WATCHING windows" first says the hook is in place) and "EXIT code"; in
// texts a backslash, tab, CR and LF are written as \\, \t, \r and \n.
//
// For the fuzz driver (tests/fuzz.py) it also reports the exceptions that
// show a crash ("EXCEPTION code first" for a stack overflow, which Wine
// follows with exit code 0, "EXCEPTION code last" for any unhandled one), and
// can end the program: after --limit seconds, when it is still running, it
// first watches it for a second ("LIMIT cpu=PERCENT values=A,B,..." with the
// share of the second the program ran on a processor and the distinct 32-bit
// values read meanwhile at the hexadecimal ADDRESS of --watch, the program's
// current line); with --memory, as soon as its private memory passes MB
// megabytes ("MEMORY bytes").
#include <windows.h>
#include <psapi.h>

#include <cerrno>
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

std::set<HWND> seen;

// The child's top-level dialog windows (class #32770) as the hook reports
// them when they are created; the box watcher looks at these alone. Without
// the hook (hooked false) it enumerates every top-level window instead, which
// with many programs on one desktop costs the wineserver many requests.
CRITICAL_SECTION candidateLock;
std::set<HWND> candidates;
bool hooked = false;

// Runs the steps of a "steps:" answer on the dialog, one after the other.
void RunSteps(HWND box, const std::string& steps) {
  size_t start = 0;
  while (start <= steps.size()) {
    size_t end = steps.find(';', start);
    if (end == std::string::npos) end = steps.size();
    const std::string step = steps.substr(start, end - start);
    start = end + 1;
    const size_t blank = step.find(' ');
    const std::string verb = step.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : step.substr(blank + 1);
    const int id = atoi(rest.c_str());
    if (verb == "wait") {
      Sleep(static_cast<DWORD>(id));
    } else if (verb == "set") {
      const size_t gap = rest.find(' ');
      const std::string text = gap == std::string::npos ? "" : rest.substr(gap + 1);
      SendMessageA(GetDlgItem(box, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    } else if (verb == "press") {
      Press(box, id);
    } else if (verb == "answer") {
      // "answer ID CAPTION": a box that this dialog's steps opened, answered
      // here because the watcher waits for the steps.
      const size_t gap = rest.find(' ');
      const std::string caption = gap == std::string::npos ? "" : rest.substr(gap + 1);
      HWND other = nullptr;
      for (int k = 0; k < 50 && !other; ++k) {
        other = FindWindowA("#32770", caption.c_str());
        if (!other) Sleep(40);
      }
      if (other) {
        seen.insert(other);
        std::vector<char> text(70000, 0);
        GetDlgItemTextA(other, 0xFFFF, text.data(), static_cast<int>(text.size()));
        Report("BOX " + Escape(caption) + "\t" + Escape(text.data()));
        Press(other, id);
      }
    } else if (verb == "to") {
      // "to PREFIX": the following steps work on the program's dialog whose
      // caption begins with PREFIX.
      struct Find { std::string prefix; HWND found; } find{rest, nullptr};
      EnumWindows([](HWND w, LPARAM p) -> BOOL {
        auto* f = reinterpret_cast<Find*>(p);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        char text[1024] = "";
        GetWindowTextA(w, text, sizeof text);
        if (pid == childPid && IsWindowVisible(w) && std::string(text).rfind(f->prefix, 0) == 0) {
          f->found = w;
          return FALSE;
        }
        return TRUE;
      }, reinterpret_cast<LPARAM>(&find));
      if (find.found) box = find.found;
    } else if (verb == "select" || verb == "dblclick") {
      HWND list = GetDlgItem(box, id);
      const size_t gap = rest.find(' ');
      const int index = gap == std::string::npos ? 0 : atoi(rest.c_str() + gap + 1);
      SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      const WORD code = verb == "select" ? LBN_SELCHANGE : LBN_DBLCLK;
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(list));
    } else if (verb == "cursor") {
      POINT at{0, 0};
      sscanf(rest.c_str(), "%ld %ld", &at.x, &at.y);
      ClientToScreen(box, &at);
      SetCursorPos(at.x, at.y);
    } else if (verb == "post") {
      unsigned long message = 0, wParam = 0;
      long lParam = 0;
      sscanf(rest.c_str(), "%lu %lu %ld", &message, &wParam, &lParam);
      PostMessageA(box, static_cast<UINT>(message), wParam, lParam);
    } else if (verb == "focus") {
      PostMessageA(box, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(box, id)), TRUE);
    }
    Sleep(60);
  }
}

void AnswerBox(HWND box, const std::string& caption) {
  auto it = answers.find(caption);
  if (it == answers.end()) {
    for (auto p = answers.begin(); p != answers.end(); ++p) {
      const std::string& key = p->first;
      if (!key.empty() && key.back() == '*' && caption.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0) {
        it = p;
        break;
      }
    }
  }
  if (it != answers.end()) {
    const std::string& a = it->second;
    if (a.rfind("steps:", 0) == 0) {
      RunSteps(box, a.substr(6));
    } else if (a.rfind("file:", 0) == 0) {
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

void LookAtCandidates() {
  EnterCriticalSection(&candidateLock);
  std::vector<HWND> windows(candidates.begin(), candidates.end());
  LeaveCriticalSection(&candidateLock);
  for (HWND w : windows) {
    if (!IsWindow(w)) {
      EnterCriticalSection(&candidateLock);
      candidates.erase(w);
      LeaveCriticalSection(&candidateLock);
    } else {
      OnWindow(w, 0);
    }
  }
}

DWORD WINAPI WatchBoxes(LPVOID) {
  while (childRunning) {
    if (hooked) LookAtCandidates();
    else EnumWindows(OnWindow, 0);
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

// The processor time the thread has used, in 100 ns units.
uint64_t CpuTime(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& t) {
    return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return value(kernel) + value(user);
}

size_t PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PagefileUsage : 0;
}

// Watches the running program for a second: the processor share of its main
// thread and the distinct values at the watched address. The debug events
// wait meanwhile.
std::string WatchAtLimit(HANDLE process, HANDLE thread, uintptr_t address) {
  std::set<int32_t> values;
  const uint64_t before = CpuTime(thread);
  const DWORD start = GetTickCount();
  for (int k = 0; k < 20; ++k) {
    int32_t value = 0;
    SIZE_T got = 0;
    if (address && ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), &value,
                                     sizeof value, &got) && got == sizeof value)
      values.insert(value);
    Sleep(50);
  }
  const DWORD elapsed = GetTickCount() - start;
  const uint64_t used = CpuTime(thread) - before;
  std::string line = "LIMIT cpu=" + std::to_string(elapsed ? used / 100 / elapsed : 0) + " values=";
  for (auto it = values.begin(); it != values.end(); ++it)
    line += (it == values.begin() ? "" : ",") + std::to_string(*it);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  InitializeCriticalSection(&reportLock);
  InitializeCriticalSection(&candidateLock);
  double limitSeconds = 0;
  uintptr_t watchAddress = 0;
  size_t memoryCap = 0;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") { ++i; break; }
    if (a == "--report" && i + 1 < argc) {
      // Without its report the run could not be judged, so it does not start.
      const char* path = argv[++i];
      report = fopen(path, "wb");
      if (!report) {
        fprintf(stderr, "tmrun: cannot write the report %s (errno %d)\n", path, errno);
        return 125;
      }
    } else if (a == "--limit" && i + 1 < argc) {
      limitSeconds = atof(argv[++i]);
    } else if (a == "--watch" && i + 1 < argc) {
      watchAddress = static_cast<uintptr_t>(strtoull(argv[++i], nullptr, 16));
    } else if (a == "--memory" && i + 1 < argc) {
      memoryCap = static_cast<size_t>(atof(argv[++i]) * 1048576.0);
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
  Report("STARTED " + std::to_string(childPid));
  hooked = WatchWindows(childPid);
  if (hooked) Report("WATCHING windows");
  HANDLE watcher = CreateThread(nullptr, 0, WatchBoxes, nullptr, 0, nullptr);

  DWORD exitCode = 0;
  const DWORD started = GetTickCount();
  bool ending = false;
  const bool watched = limitSeconds > 0 || memoryCap > 0;
  for (bool done = false; !done;) {
    // Checked before every wait, so a stream of debug events cannot hide a
    // program that runs past its limits.
    if (watched && !ending) {
      const size_t used = memoryCap ? PrivateBytes(pi.hProcess) : 0;
      const bool late = limitSeconds > 0 && GetTickCount() - started > DWORD(limitSeconds * 1000);
      if (used > memoryCap) Report("MEMORY " + std::to_string(used));
      else if (late) Report(WatchAtLimit(pi.hProcess, pi.hThread, watchAddress));
      if (used > memoryCap || late) {
        TerminateProcess(pi.hProcess, 1);
        ending = true;
      }
    }
    DEBUG_EVENT ev{};
    if (!WaitForDebugEvent(&ev, watched ? 100 : INFINITE)) {
      if (GetLastError() == ERROR_SEM_TIMEOUT) continue;
      break;
    }
    DWORD status = DBG_CONTINUE;
    switch (ev.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT: {
        std::string text = ReadDebugString(pi.hProcess, ev.u.DebugString);
        if (text.rfind(kHookPrefix, 0) == 0 && text.size() >= sizeof kHookPrefix - 1 + 16) {
          const std::string handle = text.substr(sizeof kHookPrefix - 1, 16);
          std::string window = text.substr(sizeof kHookPrefix - 1 + 16);
          if (window.rfind("#32770\t", 0) == 0) {
            EnterCriticalSection(&candidateLock);
            candidates.insert(reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoull(handle.c_str(), nullptr, 16))));
            LeaveCriticalSection(&candidateLock);
          }
          size_t tab = window.find('\t');
          Report("WINDOW " + Escape(window.substr(0, tab)) + "\t" +
                 (tab == std::string::npos ? "" : Escape(window.substr(tab + 1))));
        } else {
          Report("DEBUG " + Escape(text));
        }
        break;
      }
      case EXCEPTION_DEBUG_EVENT: {
        const DWORD code = ev.u.Exception.ExceptionRecord.ExceptionCode;
        if (code != EXCEPTION_BREAKPOINT) status = DBG_EXCEPTION_NOT_HANDLED;
        char text[40];
        if (!ev.u.Exception.dwFirstChance || code == EXCEPTION_STACK_OVERFLOW) {
          snprintf(text, sizeof text, "EXCEPTION %08lx %s", static_cast<unsigned long>(code),
                   ev.u.Exception.dwFirstChance ? "first" : "last");
          Report(text);
        }
        break;
      }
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
