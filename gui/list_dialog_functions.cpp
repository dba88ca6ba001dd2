// LISTBOX$, EDITBOX and MESSAGEBOX: choosing an entry of the internal list,
// editing the list as text, and the system's message box. They leave the
// closing button in %BUTTON, LISTBOX$ also the chosen text and index.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "gui/dialog_results.h"
#include "gui/main_window.h"
#include "gui/standard_dialogs.h"

namespace {

struct DialogPlace {
  int32_t X = 0, Y = 0;
  std::string Title;
};

// (title, ...) or (x, y, title, ...): a first argument that is no string is x.
DialogPlace ReadPlaceAndTitle(TFunctionCall& call) {
  DialogPlace place;
  EvalParam(call.Params, ',', EvalMode::Any);
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    place.Title = EvalResult.Text;
    return place;
  }
  place.X = EvalResult.IntValue;
  place.Y = ReadIntArg(call, ',');
  place.Title = ReadStringArg(call, ',');
  return place;
}

std::wstring WideArg(TFunctionCall& call, char terminator) {
  TTextArg text;
  ReadTextArg(call, terminator, text);
  if (text.Wide) return text.WideText;
  std::wstring wide(text.Text.size(), L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.Text.data(), static_cast<int>(text.Text.size()),
                                    wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(n > 0 ? n : 0));
  return wide;
}

}  // namespace

void FnListBox(TFunctionCall& call) {
  call.FunctionFound = true;
  const DialogPlace place = ReadPlaceAndTitle(call);
  const int32_t mode = ReadIntArg(call, ')');
  std::string templateName = "LISTBOX7";
  if ((mode >= 1 && mode <= 6) || mode == 8) templateName = "LISTBOX" + std::to_string(mode);
  std::string chosen;
  bool ok;
  {
    ModalDialogFrame frame;
    ok = RunListChoiceDialog(MainWindow, chosen, templateName, place.X, place.Y, place.Title);
  }
  if (!ok) {
    LastDialogButton = 2;
    return SetTextResult("");
  }
  LastDialogText = Trim(chosen);
  LastDialogButton = 1;
  SetTextResult(LastDialogText);
}

void FnEditBox(TFunctionCall& call) {
  call.FunctionFound = true;
  const DialogPlace place = ReadPlaceAndTitle(call);
  const int32_t mode = ReadIntArg(call, ')');
  // A list longer than the editor's text would lose entries on OK: the
  // editor does not open for it.
  if (!InternalListFitsEditor()) {
    RaiseWarning(Err::TooManyElements, "EDITBOX");
    LastDialogButton = 2;
    return SetIntResult(0);
  }
  bool ok;
  {
    ModalDialogFrame frame;
    ok = RunEditListDialog(MainWindow, mode == 2 ? "EDITBOX2" : "EDITBOX1", place.Title, place.X, place.Y);
  }
  LastDialogButton = ok ? 1 : 2;
  SetIntResult(ok ? 1 : 0);
}

void FnMessageBox(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::wstring text = WideArg(call, ',');
  const std::wstring caption = WideArg(call, ',');
  const UINT flags = static_cast<UINT>(ReadIntArg(call, ')'));
  LastDialogButton = MessageBoxW(MainWindow, text.c_str(), caption.c_str(), flags);
  RepaintMainWindow();
  SetIntResult(LastDialogButton);
}
