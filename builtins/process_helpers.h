// Starting processes and waiting for them, the exit code of a process, the
// OpenThread entry point, and copies of buffers in other processes for
// controls that belong to them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Exit code of the last process run to its end (%EXITCODE).
extern int32_t LastProcessExitCode;
// The OpenThread entry of KERNEL32.DLL once LoadOpenThread found it.
extern FARPROC OpenThreadProc;

// The command line as given, except that an unquoted program path holding
// blanks is put in quotes when that path names an existing file, so that
// "C:\Program Files\x.exe" cannot start "C:\Program.exe".
std::string QuoteProgramPath(const std::string& commandLine);

// Starts the command line with normal priority and the show mode (-1 is
// shown normally and registers the process with its main thread in the
// thread list); returns the process id, 0 on failure. Does not wait.
uint32_t RunProcess(const std::string& commandLine, int32_t showMode);

// Starts the process the same way (not registered) and waits for its end
// while window messages are processed; its exit code becomes
// LastProcessExitCode. False when it cannot be started (the exit code then
// stays).
bool RunProcessWait(const std::string& commandLine, int32_t showMode);

// The exit code of the process with that id (259 while it runs); -1 when it
// cannot be opened.
int32_t GetProcessExitCode(uint32_t processId);

// Looks up OpenThread in KERNEL32.DLL into OpenThreadProc; false when the
// library or the function is missing.
bool LoadOpenThread();

// A copy of the buffer in the other process (the buffer itself on Windows
// versions below 5), and its release.
void* CopyToRemoteProcess(HANDLE process, const void* buffer, size_t size);
void FreeRemoteCopy(HANDLE process, void* address);
