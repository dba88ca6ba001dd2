// Handle arguments and results, control ids and the dialog font of the
// control functions.
#include "gui/control_helpers.h"

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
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

void RaiseWrongWindowKind() { RaiseError(Err::WrongWindowKind, ""); }
