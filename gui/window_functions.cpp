// Functions that act on any window by its handle: destroy, show, focus and
// activate it, measure it, read its style, send or post it a message, make a
// window of any class (CONTROL); and the program's user messages and the
// message a SUBCLASSPROC handles; the control id and click test of CLICKED
// and ITEMID.
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/values.h"
#include "gui/common_controls.h"
#include "gui/control_helpers.h"
#include "gui/handle_helpers.h"
#include "gui/key_events.h"
#include "gui/subclass_state.h"
#include "gui/window_capture.h"

namespace {

// Runs the action on every element of a whole array of windows; false once
// any element answers false. The array must hold "%", "&" or 64-bit
// integers (error 2008) and be one-dimensional (error 2009); the elements
// are walked all the same.
template <class Action>
bool ForEachArrayWindow(int32_t index, Action action) {
  if (index < 1 || index > ArrayCount) return false;
  const TVarArr& array = ArrayTable[size_t(index)];
  const bool wide = array.TypeChar == static_cast<char>(0xB2);
  if (array.TypeChar != '%' && array.TypeChar != '&' && !wide) RaiseError(Err::WrongArrayType, "");
  if (!array.IsDynamic && (array.Bound1 <= 0 || array.Bound2 != 0 || array.Bound3 != 0))
    RaiseError(Err::ArrayNotOneDim, "");
  bool all = true;
  const int32_t length = GetArrayLength(array);
  for (int32_t i = 0; i < length; ++i) {
    int64_t value = 0;
    if (wide && size_t(i) < array.Storage->QudArr.size()) value = array.Storage->QudArr[size_t(i)];
    else if (!wide && size_t(i) < array.Storage->IntArr.size()) value = array.Storage->IntArr[size_t(i)];
    else continue;
    if (!action(WindowFromValue(value))) all = false;
  }
  return all;
}

}  // namespace

// DESTROYWINDOW(window or array[]): 1 when every window was destroyed.
void FnDestroyWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  const auto destroy = [](HWND w) { return DestroyWindow(w) != FALSE; };
  const bool ok = EvalResult.ValueType == VT_WHOLEARRAY ? ForEachArrayWindow(EvalResult.IntValue, destroy)
                                                         : destroy(WindowFromValue(EvalResult.Int64Value));
  SetIntResult(ok ? 1 : 0);
}

// SHOWWINDOW(window or array[], mode): 1 when the window was visible before.
void FnShowWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ',', EvalMode::Any);
  const bool isArray = EvalResult.ValueType == VT_WHOLEARRAY;
  const int64_t target = isArray ? EvalResult.IntValue : EvalResult.Int64Value;
  int32_t mode = ReadIntArg(call, ')');
  // ShowWindow answers whether the window was visible before.
  const auto show = [&mode](HWND w) { return ShowWindow(w, mode) != FALSE; };
  bool all;
  if (isArray) {
    all = ForEachArrayWindow(static_cast<int32_t>(target), show);
  } else {
    if (mode < 0 || mode > 9) mode = SW_HIDE;
    all = show(WindowFromValue(target));
  }
  SetIntResult(all ? 1 : 0);
}

// GETFOCUS(window): 1 when it has the keyboard focus; 0 while F1 is pending.
void FnGetFocus(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ')');
  SetIntResult(!HelpKeyPressed && window && GetFocus() == window ? 1 : 0);
}

void FnSetFocus(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ')');
  SetIntResult(static_cast<int32_t>(reinterpret_cast<intptr_t>(SetFocus(window))));
}

void FnSetActiveWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ')');
  HWND before = GetForegroundWindow();
  SetForegroundWindow(window);
  SetWindowResult(before);
}

void FnGetActiveWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  SetWindowResult(GetForegroundWindow());
}

namespace {

struct TMessageArgs {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

TMessageArgs ReadMessageArgs(TFunctionCall& call) {
  TMessageArgs m;
  m.Window = ReadWindowArg(call, ',');
  m.Message = static_cast<UINT>(ReadIntArg(call, ','));
  m.WParam = static_cast<WPARAM>(ReadInt64Arg(call, ','));
  m.LParam = static_cast<LPARAM>(ReadInt64Arg(call, ')'));
  return m;
}

}  // namespace

void FnSendMessage(TFunctionCall& call) {
  call.FunctionFound = true;
  const TMessageArgs m = ReadMessageArgs(call);
  SetIntResult(static_cast<int32_t>(SendMessageA(m.Window, m.Message, m.WParam, m.LParam)));
}

void FnPostMessage(TFunctionCall& call) {
  call.FunctionFound = true;
  const TMessageArgs m = ReadMessageArgs(call);
  SetIntResult(PostMessageA(m.Window, m.Message, m.WParam, m.LParam) ? 1 : 0);
}

void FnGetScrollPos(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND bar = ReadWindowArg(call, ')');
  SetIntResult(GetScrollPos(bar, SB_CTL));
}

void FnGetHandle(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND dialog = ReadWindowArg(call, ',');
  const int32_t id = ReadIntArg(call, ')');
  SetWindowResult(GetDlgItem(dialog, id));
}

// CLICKED(control): 1 when the control's id is that of the last control
// command or click notification; nothing is reset.
void FnClicked(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ControlClicked(ReadWindowArg(call, ')')));
}

// ITEMID(control): the control's id.
void FnItemId(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ControlItemId(ReadWindowArg(call, ')')));
}

namespace {

// WIDTH and HEIGHT: a bitmap's size, or a window's client area (outer > 0:
// its whole rectangle).
void MeasureWindow(TFunctionCall& call, bool width) {
  call.FunctionFound = true;
  const bool withOuter = MoreArguments();
  const int64_t handle = ReadInt64Arg(call, withOuter ? ',' : ')');
  const int32_t outer = withOuter ? ReadIntArg(call, ')') : 0;
  int32_t size = 0;
  if (IsHandleKind(handle, "BITMAP")) {
    BITMAP info{};
    if (GetObjectA(reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(static_cast<int32_t>(handle))), sizeof info, &info))
      size = width ? info.bmWidth : info.bmHeight;
  } else {
    RECT r{};
    HWND window = WindowFromValue(handle);
    if (outer > 0 ? GetWindowRect(window, &r) : GetClientRect(window, &r))
      size = width ? r.right - r.left : r.bottom - r.top;
  }
  SetIntResult(size);
}

}  // namespace

void FnWidth(TFunctionCall& call) { MeasureWindow(call, true); }
void FnHeight(TFunctionCall& call) { MeasureWindow(call, false); }

// GETSTYLE(window [, which]): the extended style when which is 1.
void FnGetStyle(TFunctionCall& call) {
  call.FunctionFound = true;
  const bool withWhich = MoreArguments();
  HWND window = ReadWindowArg(call, withWhich ? ',' : ')');
  const int32_t which = withWhich ? ReadIntArg(call, ')') : 0;
  SetIntResult(static_cast<int32_t>(GetWindowLongA(window, which == 1 ? GWL_EXSTYLE : GWL_STYLE)));
}

// CONTROL(class, text, style, x, y, w, h, parent, id, instance [, exstyle]):
// a window of any class with the program's own id.
void FnControl(TFunctionCall& call) {
  PrepareWindowClasses();
  call.FunctionFound = true;
  const std::string cls = ReadStringArg(call, ',');
  const std::string text = ReadStringArg(call, ',');
  const DWORD style = static_cast<DWORD>(ReadIntArg(call, ','));
  const int x = ReadIntArg(call, ',');
  const int y = ReadIntArg(call, ',');
  const int w = ReadIntArg(call, ',');
  const int h = ReadIntArg(call, ',');
  HWND parent = ReadWindowArg(call, ',');
  const int32_t id = ReadIntArg(call, ',');
  const bool withEx = MoreArguments();
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(ReadInt64Arg(call, withEx ? ',' : ')')));
  const DWORD exStyle = withEx ? static_cast<DWORD>(ReadIntArg(call, ')')) : 0;
  HWND window = CreateWindowExA(exStyle, cls.c_str(), text.c_str(), style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance, nullptr);
  SendDialogFont(window);
  SetWindowResult(window);
}

// ISUSERMESSAGE(message): 1 when one of the table's slots holds it.
void FnIsUserMessage(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t message = ReadIntArg(call, ')');
  int32_t found = 0;
  for (int i = 0; message > 0 && i <= UserMessageMax && !found; ++i)
    if (UserMessageTable[i].Message == message) found = 1;
  SetIntResult(found);
}

// SETUANSWER(message, answer): the answer of the first slot holding the
// message; error 295 when none does.
void FnSetUAnswer(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t message = ReadIntArg(call, ',');
  const int32_t answer = ReadIntArg(call, ')');
  for (int i = 0; message > 0 && i <= UserMessageMax; ++i) {
    if (UserMessageTable[i].Message != message) continue;
    UserMessageTable[i].Answer = answer;
    SetIntResult(1);
    return;
  }
  RaiseError(Err::UserMessageMissing, "");
  SetIntResult(0);
}

// SUBCLASSMESSAGE(message, wParam): 1 when the SUBCLASSPROC handles that
// message with that (non-negative) wParam; error 154 outside one.
void FnSubclassMessage(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t message = ReadIntArg(call, ',');
  const int64_t wParam = ReadInt64Arg(call, ')');
  if (SubclassDepth <= 0) RaiseError(Err::OnlyInSubclassProc, "");
  SetIntResult(SubclassMsgCode == message && SubclassMsgWParam >= 0 && SubclassMsgWParam == wParam ? 1 : 0);
}
