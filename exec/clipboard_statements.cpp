// The clipboard statements PUTCLIP (appends text to the clipboard's text) and
// CLEARCLIP.
#include <windows.h>

#include <cstring>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "gui/clipboard_open.h"
#include "gui/main_window.h"

namespace {
// The clipboard's text, empty when it holds none (the clipboard is open).
std::string OpenClipboardText() {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return "";
  HANDLE data = GetClipboardData(CF_TEXT);
  if (!data) return "";
  const char* text = static_cast<const char*>(GlobalLock(data));
  std::string result = text ? text : "";
  GlobalUnlock(data);
  return result;
}
}  // namespace

void StmtPutClip(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string added = EvalResult.Text;
  if (!OpenClipboardWaiting(MainWindow)) return;
  const std::string text = OpenClipboardText() + added;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, text.size() + 10);
  if (memory) {
    std::memcpy(GlobalLock(memory), text.data(), text.size());
    GlobalUnlock(memory);
    // Setting data needs the clipboard emptied by this program first.
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
}

void StmtClearClip(TInterpretState&) {
  StatementHandled = true;
  if (!OpenClipboardWaiting(MainWindow)) return;
  EmptyClipboard();
  CloseClipboard();
}
