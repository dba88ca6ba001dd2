// Handle arguments and results, control ids, the dialog font and the item
// and edit-line readers of the control functions.
#include "gui/control_helpers.h"

#include <algorithm>
#include <vector>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/values.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"

HWND ReadWindowArg(TFunctionCall& call, char terminator) {
  return WindowFromValue(ReadInt64Arg(call, terminator));
}

void SetWindowResult(const void* handle) { SetInt64Result(WindowValue(handle)); }

int32_t TakeControlId() { return ControlIdCounter++; }

void SendDialogFont(HWND control, bool redraw) {
  if (!UseDialogFont || !control) return;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GdiHandle<HFONT>(DialogFont)), redraw ? 1 : 0);
}

// Read with the wide messages: Wine's list boxes have Unicode window
// procedures, and its conversion of an ANSI LB_GETTEXT for them faults on
// items of some hundred characters and hangs on items of 32,767 and more.
// The wide text needs no conversion there; Windows converts it for a box
// that keeps ANSI texts. The buffer is sized from the item's own length.
std::string ListBoxItem(HWND box, bool combo, int32_t index) {
  const LRESULT length = SendMessageW(box, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return "";
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(box, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(wide.data()));
  if (got < 0) return "";
  wide.resize(static_cast<size_t>(std::min(got, length)));
  std::string text;
  WideToAnsi(wide, text);
  return text;
}

std::string EditLine(HWND edit, int32_t index) {
  constexpr int kMaxChars = 32767;
  std::vector<char> buffer(kMaxChars + 1, '\0');
  *reinterpret_cast<WORD*>(buffer.data()) = kMaxChars;
  const LRESULT got = SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return got > 0 ? std::string(buffer.data(), static_cast<size_t>(got)) : std::string();
}

void RaiseWrongWindowKind() { RaiseError(Err::WrongWindowKind, ""); }
