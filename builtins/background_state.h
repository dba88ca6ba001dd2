// State that the two background threads (the music player and the download)
// publish for the program, which reads it through system variables on the GUI
// thread. Numbers are atomics; the downloaded text is handed over whole under
// a lock, so a reader never sees a half-written string.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// %PLAYING and &HMUSIC: the music thread runs, and its thread handle, under
// which the thread list names it "MUSIC".
extern std::atomic<bool> MusicPlaying;
extern std::atomic<uint64_t> MusicThreadHandle;

// %LOADING: 1 while a download runs; &BYTESREAD: bytes received, -1 after a
// failure.
extern std::atomic<int32_t> DownloadLoading;
extern std::atomic<int32_t> DownloadBytesRead;

// $DOWNLOAD. The writer builds the whole text first and publishes it with
// Set; Set only swaps it in under the lock (the old text is freed after the
// lock is released), so the lock is never held across an allocation and a
// thread ended from outside cannot leave it held for long.
class TSharedText {
 public:
  void Set(std::string text);
  std::string Get() const;

 private:
  mutable std::mutex lock_;
  std::string text_;
};
extern TSharedText DownloadText;

// A failure that the download thread met and does not report itself (a
// target file that cannot be created): its error number, 0 when none, and
// detail text. The thread writes the detail first; the GUI thread reports it
// (ReportDownloadFailure) when the program next looks at the download.
extern std::atomic<int32_t> DownloadFailureNumber;
extern TSharedText DownloadFailureDetail;
