// Test-only outside debugging tool for the interpreter's exported debugger
// functions. It starts TOLMIC.EXE (beside its own folder) with its own
// command line, loads dbgprobe_dll.dll into that process, and each time the
// program waits in a screen INPUT it runs one probe step there (steps 0, 1,
// 2; the DLL appends the answers to "probe.txt") and then presses Enter in
// the program's window. It ends with the interpreter's exit code.
//
//   dbgprobe PROGRAM [ARGUMENTS...]
//
// The program must wait in INPUT three times, its window open (a PRINT
// before the first INPUT): in debug mode 0, in a debug mode above 0 (the
// step switches it to 2), and once more.
#include <windows.h>

#include <cstdint>
#include <string>

namespace {

std::string OwnFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s = path;
  return s.substr(0, s.find_last_of('\\'));
}

struct FindData {
  DWORD Pid;
  HWND Window;
};

BOOL CALLBACK FindFenster(HWND window, LPARAM param) {
  auto* data = reinterpret_cast<FindData*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[32] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (pid != data->Pid || std::string(cls) != "FENSTER" || !IsWindowVisible(window)) return TRUE;
  data->Window = window;
  return FALSE;
}

HWND ProgramWindow(DWORD pid) {
  FindData data{pid, nullptr};
  EnumWindows(FindFenster, reinterpret_cast<LPARAM>(&data));
  return data.Window;
}

// Runs a function of the loaded probe library in the program; its result.
DWORD RunRemote(HANDLE process, void* function, intptr_t argument) {
  HANDLE thread = CreateRemoteThread(process, nullptr, 0,
                                     reinterpret_cast<LPTHREAD_START_ROUTINE>(function),
                                     reinterpret_cast<void*>(argument), 0, nullptr);
  if (!thread) return 0xFFFFFFFF;
  WaitForSingleObject(thread, 10000);
  DWORD code = 0xFFFFFFFF;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

// Waits until DebugLine gives the same value, neither 0 nor `previous`,
// twice 300 ms apart: the program waits in its next INPUT.
void WaitForStableLine(HANDLE process, void* probeLine, DWORD previous) {
  DWORD last = 0xFFFFFFFE;
  for (int i = 0; i < 200; ++i) {
    Sleep(300);
    const DWORD line = RunRemote(process, probeLine, 0);
    if (line != 0 && line != previous && line == last) return;
    last = line;
  }
}

void PressEnter(DWORD pid) {
  if (HWND window = ProgramWindow(pid)) PostMessageA(window, WM_CHAR, '\r', 0);
}

}  // namespace

int main() {
  const std::string folder = OwnFolder();
  const std::string dll = folder + "\\dbgprobe_dll.dll";
  std::string commandLine = GetCommandLineA();
  // The arguments after our own program name go to the interpreter.
  size_t start = 0;
  if (!commandLine.empty() && commandLine[0] == '"') {
    start = commandLine.find('"', 1) + 1;
  } else {
    start = commandLine.find(' ');
    if (start == std::string::npos) start = commandLine.size();
  }
  std::string line = "TOLMIC.EXE" + commandLine.substr(start);
  const std::string exe = folder + "\\..\\TOLMIC.EXE";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return 90;

  // Step 0 waits for the window that the first INPUT opens.
  for (int i = 0; i < 200 && !ProgramWindow(pi.dwProcessId); ++i) Sleep(100);
  Sleep(500);

  // Load the probe library into the program.
  void* remoteName = VirtualAllocEx(pi.hProcess, nullptr, dll.size() + 1, MEM_COMMIT | MEM_RESERVE,
                                    PAGE_READWRITE);
  WriteProcessMemory(pi.hProcess, remoteName, dll.c_str(), dll.size() + 1, nullptr);
  void* loadLibrary =
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA"));
  const DWORD remoteBase = RunRemote(pi.hProcess, loadLibrary, reinterpret_cast<intptr_t>(remoteName));
  HMODULE local = LoadLibraryA(dll.c_str());
  if (!remoteBase || !local) return 91;
  // The library has a fixed base below 4 GiB, so the low word of the thread's
  // result is its address in the program.
  auto remote = [&](const char* name) {
    const uintptr_t offset =
        reinterpret_cast<uintptr_t>(GetProcAddress(local, name)) - reinterpret_cast<uintptr_t>(local);
    return reinterpret_cast<void*>(uintptr_t(remoteBase) + offset);
  };
  void* probeLine = remote("ProbeLine");
  void* probeStep = remote("ProbeStep");

  RunRemote(pi.hProcess, probeStep, 0);
  PressEnter(pi.dwProcessId);
  WaitForStableLine(pi.hProcess, probeLine, 0);
  const DWORD firstLine = RunRemote(pi.hProcess, probeLine, 0);
  RunRemote(pi.hProcess, probeStep, 1);
  PressEnter(pi.dwProcessId);
  WaitForStableLine(pi.hProcess, probeLine, firstLine);
  RunRemote(pi.hProcess, probeStep, 2);
  PressEnter(pi.dwProcessId);

  // A program still waiting is ended, so that no process is left behind.
  if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 93);
  DWORD exitCode = 92;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  return static_cast<int>(exitCode);
}
