// The functions of tab controls: whether the selected tab changed, which tab
// is selected, and inserting a tab.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/control_helpers.h"
#include "gui/window_capture.h"

// TABCHANGED(tab): 1 once after the user selected another tab of it.
void FnTabChanged(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND tab = ReadWindowArg(call, ')');
  int32_t changed = 0;
  if (tab && NotifySourceWindow == tab && NotifyCode == static_cast<int32_t>(TCN_SELCHANGE)) {
    NotifySourceWindow = nullptr;
    changed = 1;
  }
  SetIntResult(changed);
}

void FnGetActiveTab(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND tab = ReadWindowArg(call, ')');
  SetIntResult(static_cast<int32_t>(SendMessageA(tab, TCM_GETCURSEL, 0, 0)));
}

// INSERTTAB(tab, index, text [, image]): the new tab's index or -1.
void FnInsertTab(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND tab = ReadWindowArg(call, ',');
  const int32_t index = ReadIntArg(call, ',');
  const bool withImage = MoreArguments();
  std::string text = ReadStringArg(call, withImage ? ',' : ')');
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  if (withImage) {
    item.mask |= TCIF_IMAGE;
    item.iImage = ReadIntArg(call, ')');
  }
  SetIntResult(static_cast<int32_t>(SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index),
                                                 reinterpret_cast<LPARAM>(&item))));
}
