// State shared between the GUI thread and the background threads.
#include "builtins/background_state.h"

std::atomic<bool> MusicPlaying{false};
std::atomic<uint64_t> MusicThreadHandle{0};
std::atomic<int32_t> DownloadLoading{0};
std::atomic<int32_t> DownloadBytesRead{0};
TSharedText DownloadText;
std::atomic<int32_t> DownloadFailureNumber{0};
TSharedText DownloadFailureDetail;

void TSharedText::Set(std::string text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    text_.swap(text);
  }
  // `text` now holds the old value and is freed here, outside the lock.
}

std::string TSharedText::Get() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}
