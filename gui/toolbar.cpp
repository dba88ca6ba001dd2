// CREATE.TOOLBAR and the TOOLBAR family: toolbars of image buttons with
// optional labels and tooltips. The program names a button by its own
// positive id n; the toolbar keeps the command id -n, so clicks reach the
// window procedures as commands of negative ids.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/control_values.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/main_window.h"

namespace {

// The button record as this build's headers lay it out (20 bytes in a
// 32-bit build), and the first tool record layout (40 bytes there).
static_assert(sizeof(TBBUTTON) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(sizeof(void*) == 8 || TTTOOLINFOA_V1_SIZE == 40);

constexpr DWORD ToolbarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS;
static_assert(ToolbarStyle == 0x50000100);
constexpr int MaxCreatedButtons = 99;
constexpr int AnnouncedImages = 99;

// The looks of the modes 0 to 3, added to the toolbar style.
constexpr DWORD FlatLook = TBSTYLE_FLAT | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER;
constexpr DWORD ModeLooks[] = {CCS_TOP | CCS_NODIVIDER, CCS_TOP | FlatLook, CCS_NODIVIDER, FlatLook};
static_assert(ModeLooks[0] == 0x41 && ModeLooks[1] == 0xB41 && ModeLooks[2] == 0x40 &&
              ModeLooks[3] == 0xB40);

// The standard bitmap set that a size selects.
UINT_PTR StandardBitmapSet(int32_t size) {
  switch (size) {
    case 1: return IDB_STD_SMALL_COLOR;
    case 2: return IDB_STD_LARGE_COLOR;
    case 3: return IDB_VIEW_SMALL_COLOR;
    default: return IDB_VIEW_LARGE_COLOR;
  }
}

TBBUTTON MakeButton(int32_t image, int32_t command, BYTE state, BYTE style, const char* text) {
  TBBUTTON button = {};
  button.iBitmap = image;
  button.idCommand = command;
  button.fsState = state;
  button.fsStyle = style;
  button.iString = reinterpret_cast<INT_PTR>(text);
  return button;
}

// Adds a tool for the button's command id to the toolbar's tooltip window.
void AddButtonTip(HWND toolbar, int32_t command, const std::string& tip) {
  if (tip.empty()) return;
  HWND tips = reinterpret_cast<HWND>(SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0));
  TTTOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.uFlags = 0;
  tool.hwnd = toolbar;
  tool.uId = static_cast<UINT_PTR>(static_cast<intptr_t>(command));
  tool.lpszText = const_cast<char*>(tip.c_str());
  SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Lets the toolbar compute its size again after its buttons changed.
void Relayout(HWND toolbar) { SetWindowPos(toolbar, nullptr, 0, 0, 0, 0, SWP_NOZORDER); }

// Adds a button at the end, or inserts it before the button at position; its
// tip goes in first.
int32_t PutButton(HWND toolbar, bool insert, int32_t position, int32_t image, int32_t id,
                  const std::string& text, const std::string& tip) {
  AddButtonTip(toolbar, -id, tip);
  const TBBUTTON button =
      MakeButton(image, -id, TBSTATE_ENABLED, 0, text.empty() ? nullptr : text.c_str());
  const LPARAM record = reinterpret_cast<LPARAM>(&button);
  const LRESULT answer = insert ? SendMessageA(toolbar, TB_INSERTBUTTONA, WPARAM(position), record)
                                : SendMessageA(toolbar, TB_ADDBUTTONSA, 1, record);
  Relayout(toolbar);
  return int32_t(answer);
}

HWND ReadToolbar(TFunctionCall& call, char terminator) {
  return WindowFromValue(ReadInt64Arg(call, terminator));
}

}  // namespace

// CREATE.TOOLBAR(parent, images, count, size, first id, mode).
void FnCreateToolbar(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND parent = WindowFromValue(ReadInt64Arg(call, ','));
  const int64_t images = ReadInt64Arg(call, ',');
  int32_t count = ReadIntArg(call, ',');
  const int32_t size = ReadIntArg(call, ',');
  const int32_t firstId = ReadIntArg(call, ',');
  const int32_t mode = ReadIntArg(call, ')');
  if (count > MaxCreatedButtons) count = MaxCreatedButtons;
  std::vector<TBBUTTON> buttons;
  for (int32_t i = 0; i < count; ++i) {
    buttons.push_back(MakeButton(i, -(firstId + i), TBSTATE_ENABLED, TBSTYLE_GROUP, nullptr));
  }
  HINSTANCE bitmapModule = nullptr;
  UINT_PTR bitmap = 0;
  int buttonSize = 0, imageSize = 0;
  const bool imageList = images != 0 && IsHandleKind(images, "IMAGELIST");
  if (images == 0) {
    bitmapModule = HINST_COMMCTRL;
    bitmap = StandardBitmapSet(size);
    buttonSize = imageSize = size;
  } else if (imageList) {
    bitmapModule = HINST_COMMCTRL;
    bitmap = IDB_VIEW_SMALL_COLOR;
  } else {
    bitmap = reinterpret_cast<UINT_PTR>(GdiHandle<HBITMAP>(images));
    buttonSize = imageSize = size;
  }
  HWND toolbar = CreateToolbarEx(parent, ToolbarStyle, UINT(ControlIdCounter), AnnouncedImages,
                                 bitmapModule, bitmap, buttons.empty() ? nullptr : buttons.data(),
                                 count < 0 ? 0 : count, buttonSize, buttonSize, imageSize,
                                 imageSize, sizeof(TBBUTTON));
  if (imageList) {
    SendMessageA(toolbar, TB_SETIMAGELIST, 0, LPARAM(PointerFromValue<HIMAGELIST>(images)));
  }
  if (mode >= 0 && mode <= 3) {
    SendMessageA(toolbar, TB_SETSTYLE, 0, LPARAM(ToolbarStyle | ModeLooks[mode]));
  }
  ++ControlIdCounter;
  if (UseDialogFont) {
    SendMessageA(toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(GdiHandle<HFONT>(DialogFont)), 0);
  }
  SetWindowPos(toolbar, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER);
  SetInt64Result(ValueOf(toolbar));
}

// TOOLBAR.ADDBUTTON(toolbar, image, id, tip).
void FnToolbarAddButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t image = ReadIntArg(call, ','), id = ReadIntArg(call, ',');
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(PutButton(toolbar, false, 0, image, id, std::string(), tip));
}

// TOOLBAR.ADDTEXTBUTTON(toolbar, image, id, text, tip).
void FnToolbarAddTextButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t image = ReadIntArg(call, ','), id = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ',');
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(PutButton(toolbar, false, 0, image, id, text, tip));
}

// TOOLBAR.INSERTBUTTON(toolbar, position, image, id, tip).
void FnToolbarInsertButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t position = ReadIntArg(call, ',');
  const int32_t image = ReadIntArg(call, ','), id = ReadIntArg(call, ',');
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(PutButton(toolbar, true, position, image, id, std::string(), tip));
}

// TOOLBAR.INSERTTEXTBUTTON(toolbar, position, image, id, text, tip).
void FnToolbarInsertTextButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t position = ReadIntArg(call, ',');
  const int32_t image = ReadIntArg(call, ','), id = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ',');
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(PutButton(toolbar, true, position, image, id, text, tip));
}

// TOOLBAR.DELETEBUTTON(toolbar, index): by position, whatever the id.
void FnToolbarDeleteButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t index = ReadIntArg(call, ')');
  const LRESULT answer = SendMessageA(toolbar, TB_DELETEBUTTON, WPARAM(index), 0);
  Relayout(toolbar);
  SetIntResult(int32_t(answer));
}

// TOOLBAR.SEPARATOR(toolbar).
void FnToolbarSeparator(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ')');
  const TBBUTTON button = MakeButton(-1, -1, 0, TBSTYLE_SEP | TBSTYLE_GROUP, nullptr);
  SetIntResult(int32_t(SendMessageA(toolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button))));
}

// TOOLBAR.SHOWBUTTON(toolbar, id, state): hidden for a state of 0 or less.
void FnToolbarShowButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t id = ReadIntArg(call, ','), state = ReadIntArg(call, ')');
  SetIntResult(int32_t(SendMessageA(toolbar, TB_HIDEBUTTON, WPARAM(-id), state <= 0)));
}

// TOOLBAR.ENABLEBUTTON(toolbar, id, state).
void FnToolbarEnableButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t id = ReadIntArg(call, ','), state = ReadIntArg(call, ')');
  SetIntResult(int32_t(SendMessageA(toolbar, TB_ENABLEBUTTON, WPARAM(-id), state)));
}

// TOOLBAR.CHECKBUTTON(toolbar, id, state).
void FnToolbarCheckButton(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t id = ReadIntArg(call, ','), state = ReadIntArg(call, ')');
  SetIntResult(int32_t(SendMessageA(toolbar, TB_CHECKBUTTON, WPARAM(-id), state)));
}

// TOOLBAR.ISCHECKED(toolbar, id).
void FnToolbarIsChecked(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND toolbar = ReadToolbar(call, ',');
  const int32_t id = ReadIntArg(call, ')');
  SetIntResult(int32_t(SendMessageA(toolbar, TB_ISBUTTONCHECKED, WPARAM(-id), 0)));
}
