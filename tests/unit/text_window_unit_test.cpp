// Unit test of the text window's start-up: it binds the text streams but
// makes no window and registers no window class, so a program that only
// computes never touches the display; the window classes are made ready on
// first need.
#include "gui/text_window_unit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "gui/common_controls.h"
#include "gui/main_window.h"
#include "gui/text_device.h"

namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

bool DialogClassRegistered() {
  WNDCLASSA dialogClass;
  return GetClassInfoA(GetModuleHandleA(nullptr), "DIALOG", &dialogClass);
}

// Runs in a process of its own, where no other test has made the window or
// the classes.
TEST(TextWindowUnitDeathTest, StartUpMakesNoWindowAndTheClassesComeOnFirstNeed) {
  EXPECT_EXIT(
      {
        InitTextWindowUnit();
        int windows = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
        const bool started = !MainWindowCreated && !MainWindow && !DrawDC && windows == 0 &&
                             !DialogClassRegistered() && MainWindowStyle == 0xCF0000 &&
                             (Output.flags() & std::ios::unitbuf);
        PrepareWindowClasses();
        PrepareWindowClasses();
        const bool prepared = DialogClassRegistered();
        ExitProcess(started && prepared ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
