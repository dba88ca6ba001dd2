// The dialog functions for a line of text (INPUT$), a folder (CHOOSEDIR$), a
// file to save (SAVEFILE$) and files to open (LOADFILE$). Each sets %BUTTON
// (1 OK, 2 Cancel) and gives the empty text on Cancel.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "gui/dialog_results.h"
#include "gui/file_dialogs.h"
#include "gui/folder_dialog.h"
#include "gui/main_window.h"
#include "gui/standard_dialogs.h"

namespace {

bool IsText(const TRPar& value) {
  return value.ValueType == VT_STRING || value.ValueType == VT_WIDESTRING;
}

HWND WindowArg(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

std::string Finish(bool ok, const std::string& result) {
  LastDialogButton = ok ? 1 : 2;
  return ok ? result : std::string();
}

// CHOOSEDIR$'s modes as the folder dialog's options: 0 file-system folders,
// 1 also addresses, 2 the new dialog style, any other the new style with
// validation.
// The values are the shell's browser flags (only file-system folders 0x1,
// include addresses 0x80, new dialog style 0x40, validate 0x20), which the
// dialog takes as its option bits.
int32_t FolderModeOptions(int32_t mode) {
  switch (mode) {
    case 0: return 0x1;
    case 1: return 0x1 | 0x80;
    case 2: return 0x1 | 0x40;
    default: return 0x1 | 0x40 | 0x20;
  }
}

// SAVEFILE$ and LOADFILE$: ([owner,] title, filter[, options]).
struct FileDialogArgs {
  HWND Owner = nullptr;
  std::string Title, Filter;
  int32_t Options = 0;
};

FileDialogArgs ReadFileDialogArgs(TFunctionCall& call, int32_t defaultOptions) {
  FileDialogArgs args;
  args.Owner = MainWindow;
  EvalParam(call.Params, ',', EvalMode::Any);
  if (IsText(EvalResult)) {
    args.Title = EvalResult.Text;
  } else {
    args.Owner = WindowArg(EvalResult.Int64Value);
    args.Title = ReadStringArg(call, ',');
  }
  const bool withOptions = MoreArguments();
  args.Filter = ReadStringArg(call, withOptions ? ',' : ')', true);
  args.Options = withOptions ? ReadIntArg(call, ')') : defaultOptions;
  return args;
}

}  // namespace

void FnInput(TFunctionCall& call) {
  call.FunctionFound = true;
  int32_t x = 0, y = 0;
  EvalParam(call.Params, ',', EvalMode::Any);
  std::string prompt;
  if (IsText(EvalResult)) {
    prompt = EvalResult.Text;
  } else {
    x = EvalResult.IntValue;
    y = ReadIntArg(call, ',');
    prompt = ReadStringArg(call, ',');
  }
  const std::string title = ReadStringArg(call, ',');
  std::string text = ReadStringArg(call, ')');
  bool ok;
  {
    ModalDialogFrame frame;
    ok = RunInputDialog(MainWindow, prompt, "Input", x, y, text, title);
  }
  if (ok) InputDialogText = text;
  SetTextResult(Finish(ok, text));
}

void FnChooseDir(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND owner = MainWindow;
  std::string title, folder, root;
  int32_t mode = 0;
  if (!MoreArguments()) {
    title = ReadStringArg(call, ')');
  } else {
    owner = WindowArg(ReadInt64Arg(call, ','));
    title = ReadStringArg(call, ',');
    folder = ReadStringArg(call, ',');
    const bool withRoot = MoreArguments();
    mode = ReadIntArg(call, withRoot ? ',' : ')');
    if (withRoot) root = ReadStringArg(call, ')');
  }
  bool ok;
  {
    ModalDialogFrame frame;
    ok = BrowseForFolderDialog(folder, owner, title, root, FolderModeOptions(mode), 0);
  }
  // The chosen folder becomes the current directory of the process.
  if (ok) {
    SetCurrentDirectoryA(folder.c_str());
    if (folder.empty() || folder.back() != '\\') folder += '\\';
  }
  SetTextResult(Finish(ok, folder));
}

void FnSaveFile(TFunctionCall& call) {
  call.FunctionFound = true;
  FileDialogArgs args = ReadFileDialogArgs(call, 1);
  bool ok;
  {
    ModalDialogFrame frame;
    ok = RunSaveFileDialog(args.Owner, args.Filter, args.Title, args.Options);
  }
  SetTextResult(Finish(ok, Trim(args.Filter)));
}

void FnLoadFile(TFunctionCall& call) {
  call.FunctionFound = true;
  FileDialogArgs args = ReadFileDialogArgs(call, 0);
  bool ok;
  {
    ModalDialogFrame frame;
    ok = RunOpenFileDialog(args.Owner, args.Filter, args.Title, args.Options);
  }
  const std::string result = Finish(ok, Trim(args.Filter));
  if (ok) LastDialogText = result;
  SetTextResult(result);
}
