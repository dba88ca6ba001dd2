// The subclassed-window procedure: the SUBCLASSPROC runs for a window's
// messages only while the program waits for input, sees the message in the
// system variables, decides with WINPROC whether the previous window
// procedure runs, and SUBCLASS with mode 0 puts the previous procedure back.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/function_dispatch.h"
#include "core/message_table.h"
#include "exec/source_reader.h"
#include "exec/subclass_proc.h"
#include "exec/upcall_setup.h"
#include "gui/subclass_state.h"
#include "exec_fixture.h"
#include "gui/window_capture.h"

namespace {

int OldProcCalls = 0;

LRESULT CALLBACK OldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    ++OldProcCalls;
    return 5;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class SubclassTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    InstallUpcalls();  // the system variables of the message
    WNDCLASSA wc{};
    wc.lpfnWndProc = OldProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TmSubclassTest";
    RegisterClassA(&wc);
    window_ = CreateWindowA("TmSubclassTest", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    OldProcCalls = 0;
    const std::string w = std::to_string(reinterpret_cast<intptr_t>(window_));
    // Line 5 is the SUBCLASSPROC head; the executor passes over its body.
    RunProgram({"DECLARE seen&, sum&, X%", "SUBCLASS " + w + ", 1", "SUBCLASS " + w + ", 1",
                "X% = 0", "SUBCLASSPROC", "  seen& = %SMESSAGE",
                "  sum& = &SWPARAM + &SLPARAM", "  IF seen& = 1029",
                "    X% = SET(\"WINPROC\", 0)", "    RETURN 77", "  ENDIF", "  RETURN 1",
                "ENDPROC"});
    SubclassProcLine = 5;
  }
  void TearDown() override {
    WaitingForInput = false;
    SubclassProcLine = 0;
    DestroyWindow(window_);
    ExecTest::TearDown();
  }
  HWND window_ = nullptr;
};

TEST_F(SubclassTest, ProcRunsWhileWaitingAndWinProcZeroSkipsTheOldProcedure) {
  ASSERT_EQ(ErrorNumber, 0);
  EXPECT_EQ(GetWindowLongPtrA(window_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&SubclassWndProc));
  Settings.FastMode = false;
  WaitingForInput = true;
  EXPECT_EQ(SendMessageA(window_, WM_USER + 5, 7, 9), 77);
  EXPECT_EQ(OldProcCalls, 0);
  EXPECT_EQ(Value("seen&"), "1029");
  EXPECT_EQ(Value("sum&"), "16");
  EXPECT_TRUE(SkipOldWndProc);
  // Without WINPROC 0 the previous procedure runs and its result counts;
  // SUBCLASS twice recorded the original procedure only once.
  EXPECT_EQ(SendMessageA(window_, WM_USER + 6, 1, 2), 5);
  EXPECT_EQ(OldProcCalls, 1);
  EXPECT_EQ(Value("seen&"), "1030");
  EXPECT_EQ(SubclassDepth, 0);
  EXPECT_FALSE(Settings.FastMode);
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(SubclassTest, NotWaitingBehavesAsNotSubclassedAndModeZeroRestores) {
  WaitingForInput = false;
  EXPECT_EQ(SendMessageA(window_, WM_USER + 5, 7, 9), 5);
  EXPECT_EQ(OldProcCalls, 1);
  EXPECT_EQ(Value("seen&"), "0");
  const std::string w = std::to_string(reinterpret_cast<intptr_t>(window_));
  RunProgram({"SUBCLASS " + w + ", 0"}, true);
  EXPECT_EQ(GetWindowLongPtrA(window_, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&OldProc));
}

TEST_F(SubclassTest, MissingSubclassProcIs151AndTheOldProcedureStillRuns) {
  SubclassProcLine = 0;
  WaitingForInput = true;
  EXPECT_EQ(SendMessageA(window_, WM_USER + 5, 0, 0), 5);
  EXPECT_EQ(OldProcCalls, 1);
  EXPECT_EQ(ErrorNumber, Err::SubclassProcMissing);
}

}  // namespace
