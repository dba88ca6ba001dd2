// The program's own background threads (the music player and the download)
// and how they end. A thread is asked to stop and ends itself at its next
// look at the request, closing what it holds; only a thread that has not
// ended when the time-out runs out is ended by force, as a last resort,
// since a thread ended by force can leave what it held (a lock, an open
// file, a library's state) behind.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>

class TBackgroundThread {
 public:
  // Starts body(parameter) as a new thread with the stop request cleared;
  // returns its thread id, 0 when the thread cannot be created. The handle
  // of a previous thread, which must have ended, is released.
  uint32_t Start(LPTHREAD_START_ROUTINE body, void* parameter);

  // Tested by the thread's body, between two steps of its work.
  bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

  // Asks the thread to stop and waits for its end up to timeoutMs; a thread
  // still running then is ended by force with exitCode. True when the
  // thread has ended; false when there is none or it could not be ended.
  bool Stop(DWORD timeoutMs, DWORD exitCode);

  // The handle of the thread started last, nullptr when none was started;
  // it stays valid until the next Start.
  HANDLE Handle() const { return handle_; }

  // The id of the thread started last, 0 when none was started.
  uint32_t Id() const { return id_.load(); }

 private:
  HANDLE handle_ = nullptr;
  std::atomic<uint32_t> id_{0};
  std::atomic<bool> stop_{false};
};

// How long PROCESS.KILL waits for a thread to end itself.
constexpr DWORD BackgroundStopTimeoutMs = 3000;

// The music player starts its thread here and registers its handle as
// &HMUSIC and as its key in the thread list; it tests StopRequested between
// notes.
extern TBackgroundThread MusicThread;
// DOWNLOADFILE's thread (builtins/download.cpp).
extern TBackgroundThread DownloadWorker;
