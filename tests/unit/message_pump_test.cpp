// Unit tests of the message pump: hot keys, input seen, system keys as
// commands, dialog keyboard handling in dialog mode, the close question, and
// the end of the process through WM_QUIT and the closed main window.
#include "gui/message_pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/process_state.h"
#include "gui/key_events.h"
#include "gui/window_capture.h"
#include "tests/unit/box_answerer.h"
#include "text_window_env.h"

using namespace testenv;

namespace {

// Posts or sends real window messages to a live main window, runs PumpMessages and reads the
// globals that the pump and window procedure leave behind. These globals are shared by all the
// tests, so SetUp resets the recorded input and TearDown the switches and close texts. Cases that
// end the process run as death tests.
class MessagePump : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestWindow();
    // Drains leftovers first; a message still queued could otherwise overwrite the values reset
    // below.
    PumpMessages();
    LastMenuItem = 0;
    LastKeyDown = 0;
    InputSeenFlag = false;
  }
  void TearDown() override {
    if (AccelTable) DestroyAcceleratorTable(AccelTable);
    AccelTable = nullptr;
    SysKeyAsCommand = SysCommandAsCommand = DialogModeFlag = false;
    CloseMsgText.clear();
    CloseMsgCaption.clear();
  }
};

TEST_F(MessagePump, HotKeyGivesItsCommandAndTheKeyIsStillDispatched) {
  // FVIRTKEY makes the entry match the virtual key code rather than a character.
  ACCEL hotKey = {FVIRTKEY, VK_F5, 4711};
  AccelTable = CreateAcceleratorTableA(&hotKey, 1);
  PostMessageA(MainWindow, WM_KEYDOWN, VK_F5, 0);
  PumpMessages();
  EXPECT_EQ(LastMenuItem, 4711);
  EXPECT_EQ(LastKeyDown, VK_F5);
  EXPECT_TRUE(InputSeenFlag);
}

TEST_F(MessagePump, SystemKeysBecomeCommandsWhenAsked) {
  // Only the low word becomes the command: 0x10123 gives 0x123 once the switch is on.
  PostMessageA(MainWindow, WM_SYSKEYDOWN, 0x10123, 0);
  PumpMessages();
  EXPECT_EQ(LastMenuItem, 0);
  SysKeyAsCommand = true;
  PostMessageA(MainWindow, WM_SYSKEYDOWN, 0x10123, 0);
  PumpMessages();
  EXPECT_EQ(LastMenuItem, 0x123);
}

TEST_F(MessagePump, DialogModeTabMovesTheFocusBetweenControls) {
  HWND first = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20,
                               MainWindow, reinterpret_cast<HMENU>(2001), nullptr, nullptr);
  HWND second = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 40, 80, 20,
                                MainWindow, reinterpret_cast<HMENU>(2002), nullptr, nullptr);
  DialogModeFlag = true;
  SetFocus(first);
  PostMessageA(first, WM_KEYDOWN, VK_TAB, 0);
  PumpMessages();
  EXPECT_EQ(GetFocus(), second);
  DestroyWindow(first);
  DestroyWindow(second);
}


TEST_F(MessagePump, CloseQuestionAnsweredNoKeepsTheWindow) {
  CloseMsgText = "Wirklich beenden?";
  CloseMsgCaption = "Ende";
  // Must exist before the close is sent, because SendMessageA does not return until the question
  // is answered.
  BoxAnswerer no(IDNO);
  EXPECT_EQ(SendMessageA(MainWindow, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(no.Text(), "Wirklich beenden?");
  EXPECT_TRUE(IsWindow(MainWindow));
  EXPECT_TRUE(MainWindowCreated);
}

using MessagePumpDeathTest = MessagePump;

// The exit code 7 comes from ProgramExitCode, not from the 0 passed to PostQuitMessage.
TEST_F(MessagePumpDeathTest, QuitEndsTheProcessWithTheExitCode) {
  EXPECT_EXIT(
      {
        ProgramExitCode = 7;
        PostQuitMessage(0);
        PumpMessages();
      },
      ::testing::ExitedWithCode(7), "");
}

TEST_F(MessagePumpDeathTest, ClosingTheMainWindowEndsTheProgram) {
  EXPECT_EXIT(
      {
        ProgramExitCode = 3;
        PostMessageA(MainWindow, WM_CLOSE, 0, 0);
        for (int i = 0; i < 1000; ++i) {
          // Pumps repeatedly because closing may take several rounds; if the process survives all
          // 1000, the death test fails.
          PumpMessages();
          Sleep(1);
        }
      },
      ::testing::ExitedWithCode(3), "");
}

// 300 is 256 + 44, so the process ends with 44.
TEST_F(MessagePumpDeathTest, CloseAndHaltUsesTheLowByteOfTheExitCode) {
  EXPECT_EXIT(
      {
        ProgramExitCode = 300;
        CloseMainWindowAndHalt();
      },
      ::testing::ExitedWithCode(44), "");
}

}  // namespace
