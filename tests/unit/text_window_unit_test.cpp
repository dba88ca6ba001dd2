// Unit test of the text window's start-up: it binds the text streams and
// registers the class "DIALOG" but makes no window, so a program that only
// computes never shows one.
#include "gui/text_window_unit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "gui/main_window.h"
#include "gui/text_device.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Runs in a process of its own, where no other test has made the window.
TEST(TextWindowUnitDeathTest, StartUpMakesNoWindow) {
  EXPECT_EXIT(
      {
        InitTextWindowUnit();
        int windows = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
        WNDCLASSA dialogClass;
        const bool registered = GetClassInfoA(GetModuleHandleA(nullptr), "DIALOG", &dialogClass);
        const bool ok = !MainWindowCreated && !MainWindow && !DrawDC && windows == 0 && registered &&
                        MainWindowStyle == 0xCF0000 && (Output.flags() & std::ios::unitbuf);
        ExitProcess(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
