// Process start and wait, exit codes, OpenThread and remote buffer copies.
#include "builtins/process_helpers.h"

#include "builtins/thread_list.h"
#include "gui/message_pump.h"

// Launches programs through one shared start routine, which first quotes a program path holding
// blanks, and then either returns at once or waits while pumping window messages. Only the waiting
// variant stores the exit code in the shared variable; the query by process id just returns it.
// The remaining functions look up OpenThread at run time and pair a buffer copy in another process
// with its release.
int32_t LastProcessExitCode = 0;
FARPROC OpenThreadProc = nullptr;

namespace {

// A directory of that name does not count, so a folder is never taken for the program.
bool IsExistingFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether CreateProcess would take `path` (with ".exe" when it has no
// extension) for an existing program file.
bool NamesProgramFile(const std::string& path) {
  if (IsExistingFile(path)) return true;
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.rfind('.');
  // A dot counts only after the last slash: in "C:\v1.2\tool" the dot is at 5 and the slash at 7,
  // so "tool.exe" is tried as well.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return !hasExtension && IsExistingFile(path + ".exe");
}

bool StartProcess(const std::string& commandLine, int32_t showMode, PROCESS_INFORMATION& info) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode == -1 ? SW_SHOWNORMAL : showMode);
  std::string line = QuoteProgramPath(commandLine);
  line.push_back('\0');
  // Cleared first, so the caller sees zero ids and handles if the start fails. On success the
  // caller owns both handles and must close them.
  info = PROCESS_INFORMATION{};
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &info) != FALSE;
}

// The low byte of GetVersion is the major version.
bool OldWindowsVersion() { return (GetVersion() & 0xFF) < 5; }

}  // namespace

std::string QuoteProgramPath(const std::string& commandLine) {
  const size_t start = commandLine.find_first_not_of(" \t");
  if (start == std::string::npos || commandLine[start] == '"') return commandLine;
  // Every prefix that ends before a blank (or at the end) and holds a blank
  // itself, shortest first: the one that names a program file is quoted.
  const size_t firstBlank = commandLine.find(' ', start);
  if (firstBlank == std::string::npos) return commandLine;
  // For "C:\Program Files\x.exe /s" the first candidate runs to the blank before "/s"; if that
  // file exists, the result is the quoted path followed by " /s".
  for (size_t end = commandLine.find(' ', firstBlank + 1);; end = commandLine.find(' ', end + 1)) {
    const size_t length = (end == std::string::npos ? commandLine.size() : end) - start;
    const std::string path = commandLine.substr(start, length);
    if (NamesProgramFile(path))
      return commandLine.substr(0, start) + "\"" + path + "\"" + commandLine.substr(start + length);
    if (end == std::string::npos) break;
  }
  return commandLine;
}

uint32_t RunProcess(const std::string& commandLine, int32_t showMode) {
  PROCESS_INFORMATION info;
  if (!StartProcess(commandLine, showMode, info)) return 0;
  if (showMode == -1 && ThreadTable) ThreadTable->SetValue(info.dwProcessId, info.dwThreadId);
  // Closing the handles does not end the process; it only gives up this program's references to
  // it.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return info.dwProcessId;
}

bool RunProcessWait(const std::string& commandLine, int32_t showMode) {
  PROCESS_INFORMATION info;
  if (!StartProcess(commandLine, showMode, info)) return false;
  // The process handle is signalled when the process ends, whatever its
  // exit code; meanwhile the program's windows keep answering.
  while (MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, INFINITE, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    // The result one above WAIT_OBJECT_0 means input is waiting, not that the process ended, so
    // the loop pumps and waits again.
    PumpMessages();
  }
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  LastProcessExitCode = static_cast<int32_t>(code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

int32_t GetProcessExitCode(uint32_t processId) {
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
  if (!process) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return static_cast<int32_t>(code);
}

bool LoadOpenThread() {
  HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
  // LoadLibrary's old convention reports errors as values up to 32; null falls in that range too.
  if (reinterpret_cast<uintptr_t>(kernel) <= 32) return false;
  FARPROC address = GetProcAddress(kernel, "OpenThread");
  if (!address) return false;
  OpenThreadProc = address;
  return true;
}

void* CopyToRemoteProcess(HANDLE process, const void* buffer, size_t size) {
  if (OldWindowsVersion()) return const_cast<void*>(buffer);
  void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (remote) WriteProcessMemory(process, remote, buffer, size, nullptr);
  return remote;
}

void FreeRemoteCopy(HANDLE process, void* address) {
  // Must make the same version test as the copy, since there the address is the caller's own
  // buffer. MEM_RELEASE requires size 0 and the address that VirtualAllocEx returned.
  if (!OldWindowsVersion()) VirtualFreeEx(process, address, 0, MEM_RELEASE);
}
