// Unit tests of the tray-icon record (tip cut to 63 characters, first
// layout) and of TRACKMENU's popup: the choice returned and reported as menu
// item, Escape, the menu destroyed and the menu bar put back, and a second
// call without a new menu or with none built at all.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gui/main_window.h"
#include "gui/popup_menu.h"
#include "gui/tray_icons.h"
#include "gui/window_capture.h"
#include "text_window_env.h"

using namespace testenv;

namespace {

TEST(TrayIconData, FirstLayoutWithTheTipCutTo63Characters) {
  HWND window = reinterpret_cast<HWND>(intptr_t(0x1234));
  const NOTIFYICONDATAA data = MakeTrayIconData(window, 7, NIF_TIP | NIF_ICON | NIF_MESSAGE,
                                                nullptr, std::string(100, 'x'));
  EXPECT_EQ(data.cbSize, NOTIFYICONDATAA_V1_SIZE);
  EXPECT_EQ(data.hWnd, window);
  EXPECT_EQ(data.uID, 7u);
  EXPECT_EQ(data.uFlags, UINT(NIF_TIP | NIF_ICON | NIF_MESSAGE));
  EXPECT_EQ(data.uCallbackMessage, 65535u);
  EXPECT_EQ(std::string(data.szTip), std::string(63, 'x'));
  EXPECT_EQ(std::string(MakeTrayIconData(window, 1, NIF_TIP, nullptr, "kurz").szTip), "kurz");
}

class TrackMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestWindow();
    PumpMessages();
    SavedMenuBar = CreateMenu();
    CurrentMenu = nullptr;
    PopupMenu = CreatePopupMenu();
    AppendMenuA(PopupMenu, MF_STRING, 100, "Hundert");
    AppendMenuA(PopupMenu, MF_STRING, 101, "Hunderteins");
    LastMenuItem = 0;
  }
  void TearDown() override {
    DestroyMenu(SavedMenuBar);
    SavedMenuBar = CurrentMenu = nullptr;
    PopupMenu = nullptr;
  }
  // Keys that the menu's own loop takes off the queue once it runs.
  static void QueueKeys(std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) {
      PostMessageA(MainWindow, WM_KEYDOWN, key, 1);
      PostMessageA(MainWindow, WM_KEYUP, key, 0xC0000001);
    }
  }
};

TEST_F(TrackMenu, ReturnsTheChosenItemAndPutsTheMenuBarBack) {
  HMENU shown = PopupMenu;
  QueueKeys({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(TrackPopupMenuAt(POINT{60, 60}, true), 101);
  EXPECT_EQ(LastMenuItem, 101);
  EXPECT_FALSE(IsMenu(shown));
  EXPECT_EQ(CurrentMenu, SavedMenuBar);
  EXPECT_FALSE(WaitingForInput);
  // No new menu: nothing is shown and the answer is 0.
  EXPECT_EQ(TrackPopupMenuAt(POINT{60, 60}, true), 0);
  EXPECT_EQ(LastMenuItem, 0);
}

TEST_F(TrackMenu, NoMenuBuiltShowsNothingAndKeepsTheMenuBar) {
  DestroyMenu(PopupMenu);
  PopupMenu = nullptr;
  HMENU bar = CreateMenu();
  CurrentMenu = bar;
  LastMenuItem = 7;
  EXPECT_EQ(TrackPopupMenuAt(POINT{60, 60}, true), 0);
  EXPECT_EQ(CurrentMenu, bar);
  EXPECT_EQ(LastMenuItem, 0);
  DestroyMenu(bar);
}

TEST_F(TrackMenu, EscapeGivesZero) {
  QueueKeys({VK_DOWN, VK_ESCAPE});
  EXPECT_EQ(TrackPopupMenuAt(POINT{60, 60}, true), 0);
  EXPECT_EQ(LastMenuItem, 0);
}

}  // namespace
