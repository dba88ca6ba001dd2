// Subclassed windows: SUBCLASS replaces a window's procedure by
// SubclassWndProc and records the previous one in SubclassTable;
// SubclassWndProc hands the window's messages to the program's SUBCLASSPROC
// in a nested activation and then to the previous procedure.
#include "exec/subclass_proc.h"

#include <cstdint>

#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/statement_state.h"
#include "exec/program_queues.h"
#include "exec/source_reader.h"
#include "gui/subclass_state.h"
#include "gui/window_capture.h"

namespace {

// Window handles have 32 significant bits; programs keep them in "&"
// variables, so the value is sign-extended back to a handle.
HWND WindowOf(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

uint32_t WindowKey(HWND window) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
}

// &SCPROC: the address of the subclass window procedure.
const bool AddressPublished =
    (SubclassWndProcAddress = reinterpret_cast<int64_t>(&SubclassWndProc), true);

// Runs the SUBCLASSPROC for one message; its RETURN value is the result.
LRESULT RunSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++SubclassDepth;
  SubclassMsgWindow = WindowKey(window);
  SubclassMsgCode = static_cast<int32_t>(message);
  SubclassMsgWParam = static_cast<int64_t>(wParam);
  SubclassMsgLParam = static_cast<int64_t>(lParam);
  EvalResult.Clear();
  if (SubclassProcLine > 0)
    CallInterpretedProc(TParStack{}, 0, SubclassProcLine);
  else
    RaiseError(Err::SubclassProcMissing, "");
  const LRESULT result = static_cast<LRESULT>(NormalizeResult(EvalResult).Int64Value);
  --SubclassDepth;
  return result;
}

LRESULT HandleSubclassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  SkipOldWndProc = false;
  if (WaitingForInput && (Settings.SubclassMode > 0 || SubclassDepth == 0)) {
    result = RunSubclassProc(window, message, wParam, lParam);
    handled = true;
  }
  if (!SkipOldWndProc) {
    const uintptr_t old = SubclassTable ? SubclassTable->FindOldProc(WindowKey(window)) : 0;
    if (old != 0)
      return CallWindowProcA(reinterpret_cast<WNDPROC>(old), window, message, wParam, lParam);
    // A window without a recorded procedure gets the default handling.
    if (!handled) result = DefWindowProcA(window, message, wParam, lParam);
  }
  return result;
}

}  // namespace

LRESULT CALLBACK SubclassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool savedFastMode = Settings.FastMode;
  Settings.FastMode = true;
  LRESULT result = 0;
  try {
    result = HandleSubclassMessage(window, message, wParam, lParam);
  } catch (...) {
    // Nothing may unwind into the system's message dispatch.
    result = 0;
  }
  Settings.FastMode = savedFastMode;
  return result;
}

// SUBCLASS window, mode: mode above 0 installs SubclassWndProc (the first
// previous procedure of a window is recorded once); 0 or below puts the
// recorded procedure back, the entry stays listed.
void StmtSubclass(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const HWND window = WindowOf(NormalizeResult(EvalResult).Int64Value);
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const int32_t mode = NormalizeResult(EvalResult).IntValue;
  if (!SubclassTable) CreateProgramQueues();
  const uint32_t key = WindowKey(window);
  if (mode > 0) {
    const LONG_PTR previous = SetWindowLongPtrA(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassWndProc));
    if (previous != 0 && previous != reinterpret_cast<LONG_PTR>(&SubclassWndProc))
      SubclassTable->AddOldProc(key, static_cast<uintptr_t>(previous));
  } else if (const uintptr_t old = SubclassTable->FindOldProc(key)) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, static_cast<LONG_PTR>(old));
  }
}
