// The CREATE members that make windows, dialogs, fonts and the composite or
// invisible controls: top-level and child windows, the program's dialog and
// a module's dialog, fonts, the status bar, the spin field, tooltips, and
// the in-memory list box and list view (LIST, GRID).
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
#include "core/settings.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "gui/control_helpers.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"
#include "gui/window_procs.h"

namespace {

struct TWindowArgs {
  HWND Parent = nullptr;
  std::string Title;
  int X = 0, Y = 0, W = 0;
  int16_t H = 0;  // the height is taken as a signed 16-bit value
};

TWindowArgs ReadWindowArgs(TFunctionCall& call) {
  TWindowArgs a;
  a.Parent = ReadWindowArg(call, ',');
  a.Title = ReadStringArg(call, ',');
  a.X = ReadIntArg(call, ',');
  a.Y = ReadIntArg(call, ',');
  a.W = ReadIntArg(call, ',');
  a.H = static_cast<int16_t>(ReadIntArg(call, ')'));
  return a;
}

// A negative height asks for the main window's class (its procedure and
// icon); otherwise the class "DIALOG".
const char* WindowClassFor(int16_t height) { return height < 0 ? MainWindowClassName : "DIALOG"; }

}  // namespace

void FnCreateWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  const TWindowArgs a = ReadWindowArgs(call);
  HWND window = CreateWindowExA(MainWindowExStyle, WindowClassFor(a.H), a.Title.c_str(), MainWindowStyle,
                                a.X, a.Y, a.W, std::abs(int(a.H)), a.Parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (window) ShowWindow(window, StartHidden ? SW_HIDE : SW_SHOW);
  SetWindowResult(window);
}

void FnCreateChildWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  const TWindowArgs a = ReadWindowArgs(call);
  HWND window = CreateWindowExA(0, WindowClassFor(a.H), a.Title.c_str(), 0x44CF0000, a.X, a.Y, a.W,
                                std::abs(int(a.H)), a.Parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window) ShowWindow(window, SW_SHOWNORMAL);
  SetWindowResult(window);
}

// The program's dialog template "LDIALOG", titled, placed and shown.
void FnCreateDialog(TFunctionCall& call) {
  call.FunctionFound = true;
  const TWindowArgs a = ReadWindowArgs(call);
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "LDIALOG", a.Parent, ProgramDialogProc, 0);
  if (dialog) {
    SendDialogFont(dialog);
    SetWindowTextA(dialog, a.Title.c_str());
    SetWindowPos(dialog, nullptr, a.X, a.Y, a.W, a.H, SWP_NOZORDER);
    ShowWindow(dialog, SW_SHOWNORMAL);
  }
  SetWindowResult(dialog);
}

// A dialog template of another module: a text that is wholly a number is the
// template's resource id, any other its name.
void FnCreateExtDialog(TFunctionCall& call) {
  call.FunctionFound = true;
  HMODULE module = reinterpret_cast<HMODULE>(static_cast<intptr_t>(ReadInt64Arg(call, ',')));
  HWND parent = ReadWindowArg(call, ',');
  const std::string name = ReadStringArg(call, ')');
  char* end = nullptr;
  const long id = std::strtol(name.c_str(), &end, 10);
  const bool numeric = !name.empty() && *end == '\0';
  const char* resource = numeric ? MAKEINTRESOURCEA(id) : name.c_str();
  HWND dialog = CreateDialogParamA(module, resource, parent, ProgramDialogProc, 0);
  if (dialog) ShowWindow(dialog, SW_SHOWNORMAL);
  SetWindowResult(dialog);
}

void FnCreateFont(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string face = ReadStringArg(call, ',');
  const int32_t height = ReadIntArg(call, ',');
  const int32_t width = ReadIntArg(call, ',');
  const int32_t bold = ReadIntArg(call, ',');
  const int32_t italic = ReadIntArg(call, ',');
  const int32_t underline = ReadIntArg(call, ')');
  HFONT font = CreateFontA(height, width, Settings.FontOrientation, Settings.FontOrientation,
                           bold ? 700 : 400, italic ? 1 : 0, underline ? 1 : 0, 0,
                           static_cast<DWORD>(Settings.Charset), 0, 0, 0, 0, face.c_str());
  SetWindowResult(font);
}

// (parent, text) or (parent, text, parts, address of the parts' right edges).
void FnCreateStatusWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND parent = ReadWindowArg(call, ',');
  const bool longForm = MoreArguments();
  const std::string text = ReadStringArg(call, longForm ? ',' : ')');
  int32_t parts = 0;
  int64_t edges = 0;
  if (longForm) {
    parts = ReadIntArg(call, ',');
    edges = ReadInt64Arg(call, ')');
  }
  const int32_t id = ControlIdCounter;
  HWND bar = CreateStatusWindowA(0x50800820, text.c_str(), parent, static_cast<UINT>(id));
  SendDialogFont(bar);
  if (bar) ShowWindow(bar, SW_SHOWNORMAL);
  TakeControlId();
  if (bar && parts != 0)
    SendMessageA(bar, SB_SETPARTS, static_cast<WPARAM>(parts), static_cast<LPARAM>(edges));
  SetWindowResult(bar);
}

// An edit field with an up-down control at its right; the value spec is a
// number or "value;lower;upper".
void FnCreateSpinEdit(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND parent = ReadWindowArg(call, ',');
  EvalParam(call.Params, ',', EvalMode::Any);
  int32_t value = EvalResult.IntValue, lower = -32768, upper = 32767;
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    const std::string spec = EvalResult.Text;
    value = 0;
    int32_t* fields[3] = {&value, &lower, &upper};
    for (int k = 0; k < 3; ++k) {
      const std::string f = Trim(GetField(spec, ";", k + 1));
      if (f.empty()) continue;
      char* end = nullptr;
      const long v = std::strtol(f.c_str(), &end, 10);
      if (*end != '\0') {
        RaiseError(Err::BadFunctionValue, "");
        break;
      }
      *fields[k] = static_cast<int32_t>(v);
    }
  }
  const int x = ReadIntArg(call, ',');
  const int y = ReadIntArg(call, ',');
  const int w = ReadIntArg(call, ',');
  const int h = ReadIntArg(call, ')');
  CreateEditTwoStep("EDIT", "", 0x50010080, parent, x, y, w - 16, h);
  const int32_t id = TakeControlId();
  HWND updown = CreateWindowExA(0, UPDOWN_CLASSA, "", 0x54000192, x + w - 16, y, 16, h, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  HWND edit = nullptr;
  if (updown) {
    SendMessageA(updown, UDM_SETPOS, 0, value);
    SendMessageA(updown, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    edit = reinterpret_cast<HWND>(SendMessageA(updown, UDM_GETBUDDY, 0, 0));
  }
  SetWindowResult(edit);
}

// A tooltip of the parent window for one control; its window is recorded so
// that the window procedures relay mouse messages to it. The id counter
// advances without the tooltip taking the id.
void FnCreateTooltip(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND parent = ReadWindowArg(call, ',');
  HWND control = ReadWindowArg(call, ',');
  std::string text = ReadStringArg(call, ')');
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  TooltipWindows.push_back(tip);
  LastTooltip = tip;
  if (tip) {
    SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 32767);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 250);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_RESHOW, 250);
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
    TOOLINFOA info{};
    info.cbSize = TTTOOLINFOA_V1_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text.data();
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    SendDialogFont(tip);
  }
  if (!Settings.FastMode) PumpMessages();
  TakeControlId();
  SetWindowResult(tip);
}

// An invisible list box without parent: an in-memory string list.
void FnCreateList(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t mode = ReadIntArg(call, ')');
  DWORD style = 0;
  if (mode & 1) style |= LBS_SORT;
  if (mode & 2) style |= LBS_MULTIPLESEL;
  SetWindowResult(CreateWindowExA(0, "LISTBOX", "", style, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr));
}

// An invisible list view without parent with `columns` columns of width 100:
// an in-memory table.
void FnCreateGrid(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t columns = ReadIntArg(call, ',');
  const int32_t mode = ReadIntArg(call, ')');
  DWORD style = LVS_NOCOLUMNHEADER;
  if (!(mode & 2)) style |= LVS_SINGLESEL;
  if (mode & 1) style |= LVS_SORTASCENDING;
  HWND grid = CreateWindowExA(0, WC_LISTVIEWA, "", style, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  for (int32_t c = 0; grid && c < columns; ++c) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = 100;
    column.iSubItem = c;
    SendMessageA(grid, LVM_INSERTCOLUMNA, 0x7FFFFFFF, reinterpret_cast<LPARAM>(&column));
  }
  if (!Settings.FastMode) PumpMessages();
  SetWindowResult(grid);
}
