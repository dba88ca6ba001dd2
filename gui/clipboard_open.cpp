// Opening the clipboard, tried again while another program holds it.
#include "gui/clipboard_open.h"

namespace {
constexpr int Attempts = 40;
constexpr DWORD PauseMs = 5;
}  // namespace

bool OpenClipboardWaiting(HWND owner) {
  for (int attempt = 1;; ++attempt) {
    if (OpenClipboard(owner)) return true;
    if (attempt == Attempts) return false;
    Sleep(PauseMs);
  }
}
