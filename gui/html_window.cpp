// CREATE.HTMLWIN and the HTMLWIN family: a web browser embedded in a
// program's window through ATL.DLL's control host, and the navigation calls
// on it. The library is loaded and its window class registered once, by the
// first CREATE.HTMLWIN.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "gui/atl_library.h"
#include "gui/common_controls.h"
#include "gui/control_values.h"
#include "gui/html_window.h"
#include "gui/main_window.h"

namespace {

// The members that take only the window and call one operation.
void RunOperation(TFunctionCall& call, BrowserOperation operation) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ')'));
  SetIntResult(int32_t(RunBrowserOperation(window, operation)));
}

}  // namespace

// CREATE.HTMLWIN(parent, URL, flags, x, y, width, height): flags bit 0 adds
// the sunken edge, bit 1 leaves out the scroll bars.
void FnCreateHtmlWin(TFunctionCall& call) {
  PrepareWindowClasses();
  call.FunctionFound = true;
  HWND parent = WindowFromValue(ReadInt64Arg(call, ','));
  const std::string url = ReadStringArg(call, ',');
  const int32_t flags = ReadIntArg(call, ',');
  const int32_t x = ReadIntArg(call, ','), y = ReadIntArg(call, ',');
  const int32_t width = ReadIntArg(call, ','), height = ReadIntArg(call, ')');
  if (!AtlModule) {
    if (LoadAtlLibrary()) {
      StartControlHosting();
    } else {
      RaiseError(Err::DllLoadFailed, "ATL.DLL");
    }
  }
  const DWORD exStyle = (flags & 1) ? WS_EX_CLIENTEDGE : 0;
  const DWORD style = WS_CHILD | WS_VISIBLE | ((flags & 2) ? 0 : WS_VSCROLL | WS_HSCROLL);
  HWND window = CreateWindowExA(exStyle, "AtlAxWin", url.c_str(), style, x, y, width, height,
                                parent, reinterpret_cast<HMENU>(intptr_t(ControlIdCounter)),
                                GetModuleHandleA(nullptr), nullptr);
  ++ControlIdCounter;
  SetInt64Result(ValueOf(window));
}

void FnHtmlWinGoHome(TFunctionCall& call) { RunOperation(call, BrowserOperation::GoHome); }

void FnHtmlWinGoForward(TFunctionCall& call) { RunOperation(call, BrowserOperation::GoForward); }

void FnHtmlWinGoBack(TFunctionCall& call) { RunOperation(call, BrowserOperation::GoBack); }

void FnHtmlWinGoSearch(TFunctionCall& call) { RunOperation(call, BrowserOperation::GoSearch); }

void FnHtmlWinStop(TFunctionCall& call) { RunOperation(call, BrowserOperation::Stop); }

void FnHtmlWinRefresh(TFunctionCall& call) { RunOperation(call, BrowserOperation::Refresh); }

// HTMLWIN.GETBUSY(window): the busy value of the control (non-zero while it
// loads), 0 when it gives none.
void FnHtmlWinGetBusy(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ')'));
  SetIntResult(BrowserBusy(window));
}

// HTMLWIN.NAVIGATE(window, URL): -1 without navigating for an empty URL.
void FnHtmlWinNavigate(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ','));
  const std::string url = ReadStringArg(call, ')');
  if (url.empty()) {
    SetIntResult(-1);
    return;
  }
  SetIntResult(int32_t(BrowserNavigate(window, url)));
}

// HTMLWIN.QUERYINTERFACE(window): the browser interface for the program's
// own calls, valid while the window lives; 0 when it hosts none.
void FnHtmlWinQueryInterface(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ')'));
  SetInt64Result(ValueOf(HeldBrowser(window)));
}
