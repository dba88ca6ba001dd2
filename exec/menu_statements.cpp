// The menu statements: menu bars, pull-down menus with nested submenus,
// command items (plain, with a picture, or owner-drawn), separators, context
// menus shown at a point, and the item states. Choosing an item reaches the
// owning window as WM_COMMAND, which the window procedures record.
#include <windows.h>

#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "exec/draw_helpers.h"
#include "gui/handle_helpers.h"
#include "gui/main_window.h"
#include "gui/menu_state.h"
#include "gui/message_pump.h"
#include "gui/popup_menu.h"
#include "gui/window_capture.h"

namespace {

constexpr int64_t NoPicture = -1;

template <typename T>
UINT_PTR HandleId(T handle) { return reinterpret_cast<UINT_PTR>(handle); }

std::string ReadText(TInterpretState& state, char terminator) {
  EvalParam(state.Params, terminator, EvalMode::String);
  return EvalResult.Text;
}

// The text, then the picture argument when a "," follows it.
void ReadTextAndPicture(TInterpretState& state, std::string& text, int64_t& picture) {
  if (MoreParams()) {
    text = ReadText(state, ',');
    picture = ReadHandleParam(state, TermRest);
  } else {
    text = ReadText(state, TermRest);
    picture = NoPicture;
  }
}

void CheckMenuCall(BOOL ok) {
  if (!ok) RaiseError(Err::MenuCreationFailed, "");
}

// Gives the item with this command id the icon -picture as its picture,
// painted on the menu's background colour.
void SetItemPicture(HMENU menu, UINT_PTR id, int64_t picture) {
  HICON icon = reinterpret_cast<HICON>(static_cast<intptr_t>(-picture));
  HDC screen = DrawDC ? nullptr : GetDC(nullptr);
  HBITMAP bitmap = IconToBitmap(DrawDC ? DrawDC : screen, icon, GetSysColor(COLOR_MENU));
  if (screen) ReleaseDC(nullptr, screen);
  SetMenuItemBitmaps(menu, static_cast<UINT>(id), MF_BYCOMMAND, bitmap, nullptr);
}

void RedrawMenuBar() {
  if (MenuWindow) DrawMenuBar(MenuWindow);
}

// POPUP and APPENDMENUBAR work on a menu bar of the main window: made when
// there is none.
void EnsureMenuBar() {
  if (CurrentMenu) return;
  EnsureMainWindow();
  CurrentMenu = CreateMenu();
  SetMenu(MainWindow, CurrentMenu);
  MenuWindow = MainWindow;
}

// Adds an item of the given kind with AppendMenuA to `menu`, or with
// InsertMenuA before the item `before` when inserting. True when the call
// succeeded.
bool AddItem(HMENU menu, bool insert, UINT before, UINT_PTR id, const std::string& text,
             int64_t picture) {
  auto add = [&](UINT flags, const char* item) {
    return insert ? InsertMenuA(menu, before, flags, id, item) : AppendMenuA(menu, flags, id, item);
  };
  if (picture >= 0) {
    UINT flags = MF_OWNERDRAW | (text == "-" ? MF_SEPARATOR : 0);
    const int32_t index = AddOwnerDrawItem(text, picture);
    const BOOL ok = add(flags, reinterpret_cast<const char*>(static_cast<intptr_t>(index)));
    CheckMenuCall(ok);
    return ok;
  }
  if (text == "-") {
    const BOOL ok = add(MF_SEPARATOR, nullptr);
    CheckMenuCall(ok);
    return ok;
  }
  const BOOL ok = add(MF_STRING, text.c_str());
  CheckMenuCall(ok);
  if (picture < -1) SetItemPicture(menu, id, picture);
  return true;
}

}  // namespace

void StmtCreateMenu(TInterpretState& state) {
  StatementHandled = true;
  SavedMenuBar = CurrentMenu;
  if (StatementArgs > " ") {
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(ReadIntParam(state, TermRest)));
    CurrentMenu = CreateMenu();
    SetMenu(window, CurrentMenu);
    MenuWindow = window;
  } else {
    PopupMenu = CurrentMenu = CreatePopupMenu();
  }
}

void StmtPopup(TInterpretState& state) {
  StatementHandled = true;
  const std::string text = ReadText(state, TermRest);
  EnsureMenuBar();
  PopupMenu = CreateMenu();
  if (AppendMenuA(CurrentMenu, MF_POPUP, HandleId(PopupMenu), text.c_str())) {
    RedrawMenuBar();
  } else {
    RaiseError(Err::MenuCreationFailed, "");
  }
}

// Error 227 leaves the stack as it is and adds nothing: there is no eleventh
// place for the menu being filled.
void StmtSubPopup(TInterpretState& state) {
  StatementHandled = true;
  if (SubMenuDepth >= MaxSubMenuDepth) {
    RaiseError(Err::MenuTooDeep, "");
    StatementArgs.clear();
    return;
  }
  std::string text;
  int64_t picture;
  ReadTextAndPicture(state, text, picture);
  ++SubMenuDepth;
  SubMenuStack[SubMenuDepth] = PopupMenu;
  PopupMenu = CreateMenu();
  HMENU parent = SubMenuStack[SubMenuDepth];
  if (picture >= 0) {
    const int32_t index = AddOwnerDrawItem(text, picture);
    CheckMenuCall(AppendMenuA(parent, MF_OWNERDRAW | MF_POPUP, HandleId(PopupMenu),
                              reinterpret_cast<const char*>(static_cast<intptr_t>(index))));
  } else {
    CheckMenuCall(AppendMenuA(parent, MF_POPUP, HandleId(PopupMenu), text.c_str()));
    if (picture < -1) SetItemPicture(parent, HandleId(PopupMenu), picture);
  }
}

// Error 125 leaves the menu being filled as it is: there is no entry 0.
void StmtEndSub(TInterpretState&) {
  StatementHandled = true;
  if (SubMenuDepth == 0) {
    RaiseError(Err::SubPopupMissing, "");
    return;
  }
  PopupMenu = SubMenuStack[SubMenuDepth];
  --SubMenuDepth;
}

void StmtAppendMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t id = ReadIntParam(state, ',');
  std::string text;
  int64_t picture;
  ReadTextAndPicture(state, text, picture);
  AddItem(PopupMenu, false, 0, static_cast<UINT_PTR>(static_cast<uint32_t>(id)), text, picture);
}

void StmtSeparator(TInterpretState&) {
  StatementHandled = true;
  CheckMenuCall(AppendMenuA(PopupMenu, MF_SEPARATOR, 0, nullptr));
}

void StmtAppendMenuBar(TInterpretState& state) {
  StatementHandled = true;
  const int32_t id = ReadIntParam(state, ',');
  const std::string text = ReadText(state, TermRest);
  EnsureMenuBar();
  if (AppendMenuA(CurrentMenu, MF_STRING, static_cast<UINT_PTR>(static_cast<uint32_t>(id)),
                  text.c_str())) {
    RedrawMenuBar();
  } else {
    RaiseError(Err::MenuCreationFailed, "");
  }
}

void StmtInsertMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t before = ReadIntParam(state, ',');
  const int32_t id = ReadIntParam(state, ',');
  std::string text;
  int64_t picture;
  ReadTextAndPicture(state, text, picture);
  if (!CurrentMenu) return;
  const bool redraw = AddItem(CurrentMenu, true, static_cast<UINT>(before),
                              static_cast<UINT_PTR>(static_cast<uint32_t>(id)), text, picture);
  if (redraw) RedrawMenuBar();
}

void StmtRemoveMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t id = ReadIntParam(state, TermRest);
  if (!CurrentMenu) return;
  RemoveMenu(CurrentMenu, static_cast<UINT>(id), MF_BYCOMMAND);
  RedrawMenuBar();
}

void StmtEnableMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t id = ReadIntParam(state, ',');
  const int32_t flags = ReadIntParam(state, TermRest);
  if (!CurrentMenu) return;
  EnableMenuItem(CurrentMenu, static_cast<UINT>(id), MF_BYCOMMAND | static_cast<UINT>(flags));
  RedrawMenuBar();
}

void StmtCheckMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t id = ReadIntParam(state, ',');
  const int32_t checked = ReadIntParam(state, TermRest);
  if (!CurrentMenu) return;
  CheckMenuItem(CurrentMenu, static_cast<UINT>(id),
                MF_BYCOMMAND | (checked != 0 ? MF_CHECKED : MF_UNCHECKED));
  RedrawMenuBar();
}

void StmtTrackMenu(TInterpretState& state) {
  StatementHandled = true;
  const int32_t x = ReadIntParam(state, ',');
  const int32_t y = ReadIntParam(state, TermRest);
  POINT point = {x, y};
  ClientToScreen(MainWindow, &point);
  TrackPopupMenuAt(point, false);
}

void StmtSetMenuItem(TInterpretState& state) {
  StatementHandled = true;
  LastMenuItem = static_cast<int16_t>(ReadIntParam(state, TermRest));
}

void StmtUseExtMenu(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) {
    StatementArgs.clear();
    return;
  }
  const int64_t module = ReadHandleParam(state, ',');
  const std::string name = ReadTextParam(state, TermRest);
  // A module loaded by the program may lie above 4 GiB: the handle keeps its
  // 64 bits.
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(module));
  int32_t number;
  if (ReadInt32Text(name, number)) {
    CurrentMenu = LoadMenuA(instance, MAKEINTRESOURCEA(number));
  } else {
    CurrentMenu = LoadMenuA(instance, name.c_str());
  }
  if (!CurrentMenu) RaiseError(Err::MenuNotLoadable, name);
  SetMenu(MainWindow, CurrentMenu);
}
