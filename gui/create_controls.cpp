// The CREATE members that make one standard control in a parent window:
// static texts, buttons, edit fields (plain, multi-line, rich, password),
// list and combo boxes, scroll bars, icons and pictures, and tab controls.
// Each takes the next control id and, where its row names it, the dialog
// font.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/values.h"
#include "gui/control_helpers.h"
#include "gui/handle_helpers.h"

namespace {

// richedit.h would bring in the OLE types, whose names clash with ours.
constexpr UINT RichEditExLimitText = WM_USER + 53;  // EM_EXLIMITTEXT

// The common arguments (parent, text, x, y, width, height).
struct TControlArgs {
  HWND Parent = nullptr;
  std::string Text;
  int X = 0, Y = 0, W = 0, H = 0;
};

void ReadPlace(TFunctionCall& call, TControlArgs& a) {
  a.X = ReadIntArg(call, ',');
  a.Y = ReadIntArg(call, ',');
  a.W = ReadIntArg(call, ',');
  a.H = ReadIntArg(call, ')');
}

TControlArgs ReadControlArgs(TFunctionCall& call) {
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  a.Text = ReadStringArg(call, ',');
  ReadPlace(call, a);
  return a;
}

// Creates the control in one step with the next id; the font when asked.
HWND MakeControl(const char* cls, const std::string& text, DWORD style, DWORD exStyle,
                 const TControlArgs& a, int height, bool font) {
  const int32_t id = TakeControlId();
  HWND control = CreateWindowExA(exStyle, cls, text.c_str(), style, a.X, a.Y, a.W, height, a.Parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (font) SendDialogFont(control);
  return control;
}

void CreateSimple(TFunctionCall& call, const char* cls, DWORD style, bool font) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  SetWindowResult(MakeControl(cls, a.Text, style, 0, a, a.H, font));
}

}  // namespace

// Edit fields are made at (0, 0) with size 0, get their sunken edge, and are
// then moved into place; the id is given at creation.
HWND CreateEditTwoStep(const char* cls, const std::string& text, DWORD style, HWND parent, int x,
                       int y, int w, int h) {
  const int32_t id = TakeControlId();
  HWND control = CreateWindowExA(0, cls, text.c_str(), style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (!control) return nullptr;
  SetWindowLongA(control, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  SetWindowPos(control, nullptr, x, y, w, h, SWP_NOZORDER);
  SendDialogFont(control);
  return control;
}

void FnCreateText(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  HWND control = MakeControl("STATIC", a.Text, 0x50000100, 0, a, a.H, false);
  SendDialogFont(control, false);
  SetWindowResult(control);
}

void FnCreateEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  const DWORD style = a.H < 0 ? 0x500100A0 : 0x50010080;
  SetWindowResult(CreateEditTwoStep("EDIT", a.Text, style, a.Parent, a.X, a.Y, a.W, std::abs(a.H)));
}

void FnCreateMultiEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  const DWORD style = a.H < 0 ? 0x50211144 : 0x50311144;
  SetWindowResult(CreateEditTwoStep("EDIT", a.Text, style, a.Parent, a.X, a.Y, a.W, std::abs(a.H)));
}

void FnCreateRichEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  EvalParam(call.Params, ',', EvalMode::Any);
  int32_t version = 0;
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) a.Text = EvalResult.Text;
  else version = EvalResult.IntValue;
  ReadPlace(call, a);
  const DWORD style = a.H > 0 ? 0x543150C4 : 0x54215044;
  // Every library is tried in turn and stays loaded; the version decides
  // which of the loaded ones is used.
  const char* cls = nullptr;
  if (LoadLibraryA("MSFTEDIT.DLL") && version >= 2) cls = "RICHEDIT50W";
  else if (LoadLibraryA("RICHED20.DLL") && version >= 1) cls = "RICHEDIT20A";
  else if (LoadLibraryA("RICHED32.DLL")) cls = "RichEdit";
  if (!cls) {
    SetWindowResult(nullptr);
    return;
  }
  HWND control = CreateEditTwoStep(cls, a.Text, style, a.Parent, a.X, a.Y, a.W, std::abs(a.H));
  if (control) SendMessageA(control, RichEditExLimitText, 0, 0x7FFFFFFF);
  SetWindowResult(control);
}

void FnCreateVScroll(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  HWND bar = MakeControl("SCROLLBAR", a.Text, 0x50010001, 0, a, a.H, false);
  if (bar) SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetWindowResult(bar);
}

void FnCreateHScroll(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  HWND bar = MakeControl("SCROLLBAR", a.Text, 0x50010000, 0, a, a.H, false);
  if (bar) SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  SetWindowResult(bar);
}

// Mode bit 0 sorts, bit 1 makes the text editable; an empty text is mode 1.
void FnCreateChoiceBox(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  EvalParam(call.Params, ',', EvalMode::Any);
  int32_t mode = EvalResult.IntValue;
  if (EvalResult.ValueType == VT_STRING && EvalResult.Text.empty()) mode = 1;
  ReadPlace(call, a);
  DWORD style = 0x50310600 | ((mode & 2) ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  if (mode & 1) style |= CBS_SORT;
  SetWindowResult(MakeControl("COMBOBOX", "", style, 0, a, a.H, true));
}

void FnCreateSortedListBox(TFunctionCall& call) {
  call.FunctionFound = true;
  const TControlArgs a = ReadControlArgs(call);
  const DWORD style = 0x503101C3 | (a.H < 0 ? LBS_MULTIPLESEL : 0);
  SetWindowResult(MakeControl("LISTBOX", a.Text, style, WS_EX_CLIENTEDGE, a, std::abs(a.H), true));
}

void FnCreateListBox(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  const int32_t mode = ReadIntArg(call, ',');
  ReadPlace(call, a);
  DWORD style = 0x503101C1;
  if (mode & 1) style |= LBS_SORT;
  if (mode & 2) style |= LBS_MULTIPLESEL;
  SetWindowResult(MakeControl("LISTBOX", "", style, WS_EX_CLIENTEDGE, a, std::abs(a.H), true));
}

void FnCreateIcon(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  a.Text = ReadStringArg(call, ',');
  a.X = ReadIntArg(call, ',');
  a.Y = ReadIntArg(call, ')');
  SetWindowResult(MakeControl("STATIC", a.Text, 0x50000003, 0, a, 0, false));
}

void FnCreateGroupBox(TFunctionCall& call) { CreateSimple(call, "BUTTON", 0x50020007, true); }
void FnCreateButton(TFunctionCall& call) { CreateSimple(call, "BUTTON", 0x50010000, true); }
void FnCreateDefButton(TFunctionCall& call) { CreateSimple(call, "BUTTON", 0x50010001, true); }
void FnCreateCheckBox(TFunctionCall& call) { CreateSimple(call, "BUTTON", 0x50010003, true); }
void FnCreateRadioButton(TFunctionCall& call) { CreateSimple(call, "BUTTON", 0x50010009, true); }

namespace {

// ICONBUTTON and PICBUTTON: a button without text showing an image.
void CreateImageButton(TFunctionCall& call, DWORD style, UINT imageType) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  const int64_t image = ReadInt64Arg(call, ',');
  ReadPlace(call, a);
  HWND button = MakeControl("BUTTON", "", style, 0, a, a.H, true);
  if (button)
    SendMessageA(button, BM_SETIMAGE, imageType,
                 static_cast<LPARAM>(reinterpret_cast<intptr_t>(WindowFromValue(image))));
  SetWindowResult(button);
}

}  // namespace

void FnCreateIconButton(TFunctionCall& call) { CreateImageButton(call, 0x50000040, IMAGE_ICON); }
void FnCreatePicButton(TFunctionCall& call) { CreateImageButton(call, 0x50000080, IMAGE_BITMAP); }

// A picture control that takes the bitmap's size; the id is taken even when
// nothing is made.
void FnCreateBitmap(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  const int64_t bitmap = ReadInt64Arg(call, ',');
  a.X = ReadIntArg(call, ',');
  a.Y = ReadIntArg(call, ')');
  if (bitmap == 0) {
    TakeControlId();
    SetWindowResult(nullptr);
    return;
  }
  if (!IsHandleKind(bitmap, "BITMAP")) {
    TakeControlId();
    RaiseError(Err::BadFunctionValue, "");
    SetWindowResult(nullptr);
    return;
  }
  HWND control = MakeControl("STATIC", "", 0x5001000E, WS_EX_CONTROLPARENT, a, 0, false);
  if (control)
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP,
                 static_cast<LPARAM>(reinterpret_cast<intptr_t>(WindowFromValue(bitmap))));
  SetWindowResult(control);
}

void FnCreateStatic(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  ReadPlace(call, a);
  SetWindowResult(MakeControl("STATIC", "", 0x50000100, 0, a, a.H, false));
}

// The first argument: a text is the first tab, any other value the tab
// control's image list.
void FnCreateTabCtrl(TFunctionCall& call) {
  call.FunctionFound = true;
  TControlArgs a;
  a.Parent = ReadWindowArg(call, ',');
  EvalParam(call.Params, ',', EvalMode::Any);
  const bool isText = EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING;
  std::string first = EvalResult.Text;
  const int64_t imageList = EvalResult.Int64Value;
  ReadPlace(call, a);
  HWND tabs = MakeControl(WC_TABCONTROLA, "", 0x50010000, 0, a, a.H, true);
  if (tabs) {
    if (isText) {
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = first.data();
      SendMessageA(tabs, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    } else {
      SendMessageA(tabs, TCM_SETIMAGELIST, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(WindowFromValue(imageList))));
    }
  }
  SetWindowResult(tabs);
}
