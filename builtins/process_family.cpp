// The PROCESS family: SUSPEND and RESUME the main thread of a process that
// PEXEC started, KILL a process or one of the program's own background
// threads, SETPRIORITY of a process, and GETWINDOWPID, the process that owns
// a window. Ids are looked up in the thread list first.
#include <windows.h>

#include <cstdint>
#include <string>

#include "builtins/background_state.h"
#include "builtins/background_threads.h"
#include "builtins/process_helpers.h"
#include "builtins/thread_list.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"

namespace {

using OpenThreadFn = HANDLE(WINAPI*)(DWORD access, BOOL inherit, DWORD threadId);

// The thread the thread list records for the id; 0 when the id is not listed.
uint32_t ListedThread(uint32_t id) { return ThreadTable ? ThreadTable->GetValue(id) : 0; }

// Opens a thread through the OpenThread entry; nullptr when that entry is
// missing or the thread cannot be opened.
HANDLE OpenThreadById(uint32_t threadId) {
  if (!LoadOpenThread()) return nullptr;
  return reinterpret_cast<OpenThreadFn>(reinterpret_cast<void*>(OpenThreadProc))(
      THREAD_ALL_ACCESS, FALSE, threadId);
}

// SUSPEND and RESUME: the previous suspend count of the listed thread, -1
// for id 0 and on any failure.
void SuspendOrResume(TFunctionCall& call, bool suspend) {
  call.FunctionFound = true;
  const uint32_t id = static_cast<uint32_t>(ReadIntArg(call, ')'));
  int32_t result = -1;
  if (id != 0) {
    if (HANDLE thread = OpenThreadById(ListedThread(id))) {
      result = static_cast<int32_t>(suspend ? SuspendThread(thread) : ResumeThread(thread));
      CloseHandle(thread);
    }
  }
  SetIntResult(result);
}

// Ends one of the program's own threads (its key and value in the thread
// list: the id of the download thread, the handle of the music thread). The music and download threads are asked to stop first.
int32_t KillOwnThread(uint32_t id, uint32_t exitCode) {
  const std::string name = ThreadTable->GetName(id);
  if (name == "MUSIC") {
    if (static_cast<uint32_t>(reinterpret_cast<uintptr_t>(MusicThread.Handle())) == id)
      MusicThread.Stop(BackgroundStopTimeoutMs, exitCode);
    MusicPlaying = false;
    return 0;
  }
  if (name == "DOWNLOADFILE") {
    if (DownloadWorker.Id() != id || !DownloadWorker.Stop(BackgroundStopTimeoutMs, exitCode))
      return 0;
    DownloadLoading = 0;
    return 1;
  }
  HANDLE thread = OpenThreadById(id);
  if (!thread) return 0;
  const int32_t result = TerminateThread(thread, exitCode) ? 1 : 0;
  CloseHandle(thread);
  return result;
}

int32_t KillProcess(uint32_t processId, uint32_t exitCode) {
  HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
  if (!process) return 0;
  const int32_t result = TerminateProcess(process, exitCode) ? 1 : 0;
  CloseHandle(process);
  return result;
}

}  // namespace

void FnProcessSuspend(TFunctionCall& call) { SuspendOrResume(call, true); }
void FnProcessResume(TFunctionCall& call) { SuspendOrResume(call, false); }

// KILL(id, exit code): 1 when a process or thread was ended, else 0; 0 for
// id 0 and for the music thread, which is ended all the same.
void FnProcessKill(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint32_t id = static_cast<uint32_t>(ReadIntArg(call, ','));
  const uint32_t exitCode = static_cast<uint32_t>(ReadIntArg(call, ')'));
  int32_t result = 0;
  if (id != 0)
    result = ListedThread(id) == id ? KillOwnThread(id, exitCode) : KillProcess(id, exitCode);
  SetIntResult(result);
}

// SETPRIORITY(process id, level): level 0 idle, 1 normal, 2 high; another
// level is error 200. 1 when the priority was set; 0 for process id 0.
void FnProcessSetPriority(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint32_t id = static_cast<uint32_t>(ReadIntArg(call, ','));
  const int32_t level = ReadIntArg(call, ')');
  static const DWORD classes[] = {IDLE_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS,
                                  HIGH_PRIORITY_CLASS};
  int32_t result = 0;
  if (id != 0) {
    if (level < 0 || level > 2) {
      RaiseError(Err::BadFunctionValue, "");
    } else if (HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id)) {
      result = SetPriorityClass(process, classes[level]) ? 1 : 0;
      CloseHandle(process);
    }
  }
  SetIntResult(result);
}

void FnProcessGetWindowPid(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t window = ReadIntArg(call, ')');
  DWORD processId = 0;
  if (window != 0)
    GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<intptr_t>(window)), &processId);
  SetIntResult(static_cast<int32_t>(processId));
}
