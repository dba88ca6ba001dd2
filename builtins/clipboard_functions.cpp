// GETCLIP$: the text on the clipboard, empty when there is none.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_results.h"
#include "gui/clipboard_open.h"
#include "gui/main_window.h"

// Copies the CF_TEXT data while the clipboard is open; any step that fails leaves the text empty.
void FnGetClip(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string text;
  if (OpenClipboardWaiting(MainWindow)) {
    if (IsClipboardFormatAvailable(CF_TEXT)) {
      if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The clipboard keeps ownership of the handle, so it is copied from, not freed.
        if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
  }
  SetTextResult(text);
}
