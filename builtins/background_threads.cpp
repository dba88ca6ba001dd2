// Starting and stopping the program's background threads.
#include "builtins/background_threads.h"

// Runs each thread behind a stop flag that Stop raises and Start clears.
TBackgroundThread MusicThread;
TBackgroundThread DownloadWorker;

uint32_t TBackgroundThread::Start(LPTHREAD_START_ROUTINE body, void* parameter) {
  if (handle_) {
    CloseHandle(handle_);
    handle_ = nullptr;
  }
  // Cleared before the thread exists, so the new body cannot see the previous thread's request.
  stop_.store(false, std::memory_order_release);
  DWORD id = 0;
  handle_ = CreateThread(nullptr, 0, body, parameter, 0, &id);
  if (!handle_) return 0;
  id_.store(id);
  return id;
}

bool TBackgroundThread::Stop(DWORD timeoutMs, DWORD exitCode) {
  if (!handle_) return false;
  stop_.store(true, std::memory_order_release);
  if (WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0) return true;
  if (!TerminateThread(handle_, exitCode)) return false;
  // TerminateThread only begins the ending; this second wait confirms it.
  return WaitForSingleObject(handle_, 1000) == WAIT_OBJECT_0;
}
