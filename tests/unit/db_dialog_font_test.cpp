// The controls of the dBase dialogs take the dialog font that SETDIALOGFONT
// switches on, the system's GUI font before that, and the scroll bar none.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "gui/drawing_state.h"
#include "services/dbase/db_dialog_parts.h"

TEST(DbDialogFont, ControlsTakeTheDialogFontOnceSwitchedOn) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  HFONT font = CreateFontA(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // GDI handles count by their low 32 bits (programs keep them that way).
  auto fontOf = [](HWND control) {
    return static_cast<uint32_t>(SendMessageA(control, WM_GETFONT, 0, 0));
  };
  auto low = [](HGDIOBJ handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); };

  UseDialogFont = false;
  HWND before = CreateDbControl(parent, DbControl::Edit, "a", 0, 0, 50, 20);
  EXPECT_EQ(fontOf(before), low(GetStockObject(DEFAULT_GUI_FONT)));

  UseDialogFont = true;
  DialogFont = low(font);
  HWND edit = CreateDbControl(parent, DbControl::Edit, "b", 0, 30, 50, 20);
  HWND button = CreateDbControl(parent, DbControl::Button, "OK", 0, 60, 50, 20);
  HWND bar = CreateDbControl(parent, DbControl::ScrollBar, "", 60, 0, 16, 100);
  EXPECT_EQ(fontOf(edit), low(font));
  EXPECT_EQ(fontOf(button), low(font));
  EXPECT_NE(fontOf(bar), low(font));

  UseDialogFont = false;
  DialogFont = 0;
  DestroyWindow(parent);
  DeleteObject(font);
}
