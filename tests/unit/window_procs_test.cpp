// Unit tests of the fixed window procedures: capture of messages, user
// messages with their answers, tray callbacks, commands from menus and
// controls, the dialog-style keys, notifications, child clicks and scroll
// bars.
#include "gui/window_procs.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "gui/key_events.h"
#include "gui/window_capture.h"
#include "text_window_env.h"

using namespace testenv;

namespace {

// Sends window messages to the main window and to windows created for a test, then compares the
// global variables the window procedures fill in. SendMessageA to a window of the same thread
// returns only after its procedure has run, so the results can be checked on the next line. Those
// globals outlive a test, so SetUp resets them before each one and TearDown puts back the message
// table count and the message mode.
class WindowProcs : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestWindow();
    KeyBufferCount = 0;
    LastKeyChar = LastKeyDown = 0;
    LastMenuItem = 0;
    LastCommandId = NotifyClickId = 0;
    NotifyFlag = TrayEventFlag = false;
    LeftButtonDown = RightButtonDown = ChildLeftClicked = ChildRightClicked = false;
    MouseX = MouseY = 0;
    UserMessageCount = 0;
    Settings.MessageMode = 1;
    UserMsgMessage = 0;
    // FetchUserMessage returns true on an empty queue too, so the count ends the loop. The fetch
    // comes first: with two entries left, the first pass leaves one and the second pass empties
    // the queue and stops.
    while (FetchUserMessage() && UserMessageQueue->Count() > 0) {
    }
    // Draining copied the last queued message into this variable, so it is zeroed again.
    UserMsgMessage = 0;
  }
  void TearDown() override {
    // DestroyWindow sends messages of its own. With a count of 0 they can no longer match table
    // entries a test has left behind.
    UserMessageCount = 0;
    Settings.MessageMode = 1;
    for (HWND w : windows_) DestroyWindow(w);
  }
  // For a child window the menu argument carries the control id. Parents are created before their
  // children and every window gets its row from the number of top-level windows so far.
  HWND Make(const char* cls, DWORD style, HWND parent, int id = 0) {
    HWND w = CreateWindowExA(0, cls, "", style, 10, 10 + 30 * static_cast<int>(windows_.size()), 80,
                             24, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    // Only top-level windows are remembered, since destroying one destroys its children. A child
    // of MainWindow outlives the test unless the test destroys it.
    if (!parent) windows_.push_back(w);
    return w;
  }
  // The length comes from the count and not from a terminator, so a comparison covers the whole
  // buffer: an extra event fails it as well as a missing one.
  std::string Events() const {
    return std::string(reinterpret_cast<const char*>(KeyBuffer), KeyBufferCount);
  }
  std::vector<HWND> windows_;
};

TEST_F(WindowProcs, EveryMessageIsCaptured) {
  SendMessageA(MainWindow, WM_USER + 9, 11, 22);
  EXPECT_EQ(MsgWindow, MainWindow);
  EXPECT_EQ(MsgCode, WM_USER + 9);
  EXPECT_EQ(MsgWParam, 11);
  EXPECT_EQ(MsgLParam, 22);
}

TEST_F(WindowProcs, UserMessagesAreAnsweredAndQueuedEvenWmClose) {
  // Entries are filled from index 1, so a count of 2 covers indexes 1 and 2.
  UserMessageTable[1] = {WM_USER + 5, 77};
  UserMessageTable[2] = {WM_CLOSE, 5};
  UserMessageCount = 2;
  EXPECT_EQ(SendMessageA(MainWindow, WM_USER + 5, 1, 2), 77);
  // The table answer replaces the default handling of WM_CLOSE, which would destroy the window.
  EXPECT_EQ(SendMessageA(MainWindow, WM_CLOSE, 0, 0), 5);
  EXPECT_TRUE(IsWindow(MainWindow));
  EXPECT_EQ(LastUserMessage, WM_CLOSE);
  // Messages come out oldest first, while LastUserMessage already holds the newest one sent.
  ASSERT_TRUE(FetchUserMessage());
  EXPECT_EQ(UserMsgMessage, WM_USER + 5);
  EXPECT_EQ(UserMsgWParam, 1);
  EXPECT_EQ(UserMsgLParam, 2);
  EXPECT_EQ(UserMsgWindow, MainWindow);
  ASSERT_TRUE(FetchUserMessage());
  EXPECT_EQ(UserMsgMessage, WM_CLOSE);
  EXPECT_TRUE(FetchUserMessage());  // empty queue: the last one stays
  EXPECT_EQ(UserMsgMessage, WM_CLOSE);
}

TEST_F(WindowProcs, TrayCallbackIgnoresMouseMoves) {
  SendMessageA(MainWindow, 65535, 3, WM_MOUSEMOVE);
  EXPECT_FALSE(TrayEventFlag);
  SendMessageA(MainWindow, 65535, 3, WM_LBUTTONDOWN);
  EXPECT_TRUE(TrayEventFlag);
  EXPECT_EQ(TrayEventId, 3);
  EXPECT_EQ(TrayEventMouseMsg, WM_LBUTTONDOWN);
}

TEST_F(WindowProcs, MenuAndControlCommands) {
  // 32767 is 0x7FFF and arrives as 255, its low byte; 40 arrives unchanged.
  SendMessageA(MainWindow, WM_COMMAND, 32767, 0);
  EXPECT_EQ(LastMenuItem, 255);
  SendMessageA(MainWindow, WM_COMMAND, 40, 0);
  EXPECT_EQ(LastMenuItem, 40);

  HWND button = Make("BUTTON", WS_CHILD, MainWindow, 1234);
  EXPECT_EQ(ControlClicked(button), 0);
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(1234, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // A control's id is reported negated, which keeps it apart from the positive menu ids.
  EXPECT_EQ(LastMenuItem, -1234);
  EXPECT_EQ(LastCommandId, 1234);
  EXPECT_EQ(ControlClicked(button), 1);
  EXPECT_EQ(ControlItemId(button), 1234);
  SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(1234, 2), reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(Events(), "\x03");  // a double click
  DestroyWindow(button);
}

TEST_F(WindowProcs, KeysMouseSizeAndTimerOfTheMainWindow) {
  // Only the low byte of the key code is kept: 0x141 becomes 0x41.
  SendMessageA(MainWindow, WM_KEYDOWN, 0x141, 0);
  EXPECT_EQ(LastKeyDown, 0x41);
  SendMessageA(MainWindow, WM_CHAR, 'x', 0);
  SendMessageA(MainWindow, WM_CHAR, 0, 0);  // stored as 1
  SendMessageA(MainWindow, WM_SIZE, 0, MAKELPARAM(100, 100));
  EXPECT_EQ(Events(), std::string("x\x01\x04"));
  SendMessageA(MainWindow, WM_RBUTTONDOWN, 0, MAKELPARAM(7, 9));
  EXPECT_TRUE(RightButtonDown);
  EXPECT_EQ(MouseX, 7);
  EXPECT_EQ(MouseY, 9);
  SendMessageA(MainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(8, 9));
  EXPECT_TRUE(LeftButtonDown);
  EXPECT_FALSE(RightButtonDown);
  SendMessageA(MainWindow, WM_LBUTTONUP, 0, MAKELPARAM(8, 9));
  EXPECT_FALSE(LeftButtonDown);
  // SetUp leaves this flag alone, so it is cleared here before timer 3, which must not raise it,
  // and timer 2, which must.
  TimerFired = false;
  SendMessageA(MainWindow, WM_TIMER, 3, 0);
  EXPECT_FALSE(TimerFired);
  SendMessageA(MainWindow, WM_TIMER, 2, 0);
  EXPECT_TRUE(TimerFired);
}

TEST_F(WindowProcs, DialogClassEnterMovesFocusAndEscapeClearsIt) {
  HWND dialog = Make("DIALOG", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  HWND first = Make("EDIT", WS_CHILD | WS_VISIBLE, dialog, 1001);
  HWND second = Make("EDIT", WS_CHILD | WS_VISIBLE, dialog, 1002);
  SetFocus(first);
  KeyBufferCount = 0;  // creation stored the resize event 4
  SendMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(CurrentDialogWindow, dialog);
  SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(GetFocus(), nullptr);
  // A menu id whose low byte is 1 counts as Enter as well.
  SendMessageA(dialog, WM_COMMAND, 257, 0);
  // Enter stores 13 and Escape stores 2. The last 13 comes from 257, which is 0x101.
  EXPECT_EQ(Events(), std::string("\x0D\x02\x0D"));
  EXPECT_EQ(LastMenuItem, -257);  // MESSAGEMODE 1 reports every command
}

TEST_F(WindowProcs, DialogClassClickStoresEventWithoutCommand) {
  HWND dialog = Make("DIALOG", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  HWND button = Make("BUTTON", WS_CHILD | WS_VISIBLE, dialog, 1003);
  // TearDown sets the mode back to 1 for the tests that follow.
  Settings.MessageMode = 0;
  KeyBufferCount = 0;  // creation stored the resize event 4
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(Events(), "\xFF");
  EXPECT_EQ(LastCommandId, 0);
  // The test never calls SetFocus: handling the command moves the focus to the clicked button.
  EXPECT_EQ(GetFocus(), button);
  SendMessageA(dialog, WM_SIZE, 0, 0);
  EXPECT_EQ(Events(), "\xFF\x04");
}

TEST_F(WindowProcs, ProgramDialogProcAnswersFalseAndReportsClicks) {
  // Without WS_VISIBLE the dialog stores no resize event on creation, so the buffer needs no reset
  // before the click.
  HWND dialog = Make("DIALOG", WS_OVERLAPPEDWINDOW, nullptr);
  HWND button = Make("BUTTON", WS_CHILD, dialog, 1004);
  UserMessageTable[1] = {WM_USER + 1, 9};
  UserMessageCount = 1;
  // FALSE tells the dialog manager that the message was not handled. The table's answer 9 is not
  // returned, yet the message is still queued.
  EXPECT_EQ(ProgramDialogProc(dialog, WM_USER + 1, 0, 0), FALSE);
  EXPECT_EQ(UserMessageQueue->Count(), 1);
  EXPECT_EQ(ProgramDialogProc(dialog, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED),
                              reinterpret_cast<LPARAM>(button)),
            FALSE);
  EXPECT_EQ(LastMenuItem, -1004);  // reported again by the command handling
  EXPECT_EQ(Events(), "\xFF");
}

TEST_F(WindowProcs, NotificationFlagDependsOnCodeAndMessageMode) {
  struct Case {
    int code;
    int messageMode;
    bool flag;
  } cases[] = {{-551, 0, true}, {-100, 1, false}, {-100, 2, true}, {-10, 1, true}, {-11, 1, false}};
  for (const Case& c : cases) {
    // Cleared for each case, or a flag raised by one case would carry over into the next. Code
    // -100 appears twice to show that the mode alone can decide.
    NotifyFlag = false;
    Settings.MessageMode = c.messageMode;
    NMHDR header = {};
    header.code = static_cast<UINT>(c.code);
    SendMessageA(MainWindow, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(NotifyFlag, c.flag) << c.code << " mode " << c.messageMode;
    // The code is recorded even when the flag stays down.
    EXPECT_EQ(NotifyCode, c.code);
  }
  NMHDR click = {};
  click.code = static_cast<UINT>(NM_RCLICK);
  SendMessageA(MainWindow, WM_NOTIFY, 1500, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(NotifyClickId, 1500);
}

TEST_F(WindowProcs, ChildClicks) {
  SendMessageA(MainWindow, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(3, 4));
  EXPECT_TRUE(ChildLeftClicked);
  EXPECT_TRUE(LeftButtonDown);
  EXPECT_EQ(ParentNotifyEvent, WM_LBUTTONDOWN);
  EXPECT_EQ(MouseX, 3);

  HWND dialog = Make("DIALOG", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
  HWND edit = Make("EDIT", WS_CHILD | WS_VISIBLE, dialog, 1005);
  HWND bar = Make("SCROLLBAR", WS_CHILD | WS_VISIBLE | WS_TABSTOP, dialog, 1006);
  ChildLeftClicked = LeftButtonDown = false;
  SetFocus(edit);
  SendMessageA(dialog, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(30, 40));
  EXPECT_EQ(MouseX, 3);  // the focus is no "S..." window: nothing recorded
  SetFocus(bar);
  ASSERT_EQ(GetFocus(), bar);
  SendMessageA(dialog, WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(30, 40));
  EXPECT_EQ(MouseX, 30);
  // On a dialog a left click records the position but raises neither left flag; the right click
  // below raises both of its flags and also drops the focus.
  EXPECT_FALSE(ChildLeftClicked);
  EXPECT_FALSE(LeftButtonDown);
  SendMessageA(dialog, WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(50, 60));
  EXPECT_TRUE(ChildRightClicked);
  EXPECT_TRUE(RightButtonDown);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowProcs, ScrollBarControlsStepWithinTheirRange) {
  HWND bar = Make("SCROLLBAR", WS_CHILD | SBS_VERT, MainWindow, 1007);
  SetScrollRange(bar, SB_CTL, 0, 99, FALSE);
  // The steps build on each other, so their order matters. A line moves by 1 and a page by 10,
  // held within 0 to 99: 0, 10, 11, 10, 99, where two more steps down change nothing.
  // SB_THUMBTRACK takes its position, 42, from the high word of wParam.
  struct Step {
    int code, position, expected;
  } steps[] = {{SB_PAGEDOWN, 0, 10}, {SB_LINEDOWN, 0, 11}, {SB_LINEUP, 0, 10}, {SB_BOTTOM, 0, 99},
               {SB_LINEDOWN, 0, 99}, {SB_PAGEDOWN, 0, 99}, {SB_THUMBTRACK, 42, 42}, {SB_TOP, 0, 0},
               {SB_LINEUP, 0, 0}, {SB_PAGEUP, 0, 0}};
  SetScrollPos(bar, SB_CTL, 0, FALSE);
  for (const Step& s : steps) {
    SendMessageA(MainWindow, WM_VSCROLL, MAKEWPARAM(s.code, s.position), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), s.expected) << s.code;
  }
  // Ten steps give ten events, including those that could not move the bar.
  EXPECT_EQ(KeyBufferCount, 10);
  EXPECT_EQ(KeyBuffer[0], 255);
  SendMessageA(MainWindow, WM_HSCROLL, SB_LINEDOWN, 0);  // window scroll bar: event only
  EXPECT_EQ(KeyBufferCount, 11);
  DestroyWindow(bar);
}

TEST_F(WindowProcs, AnotherFensterWindowLeavesTheTextScreenAlone) {
  SetTextCursor(0, 0);
  Write("keep");
  HWND other = CreateWindowExA(0, MainWindowClassName, "other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(other);
  EXPECT_EQ(MainWindow, other);  // the window of the last message
  EXPECT_EQ(RowText(0).substr(0, 4), "keep");
  // Destroyed here and not in TearDown, because the checks below are about the state afterwards:
  // MainWindow returns to the first window and its text is untouched.
  DestroyWindow(other);
  EXPECT_TRUE(MainWindowCreated);
  EXPECT_EQ(MainWindow, MainWindowAtCreation);
  EXPECT_EQ(RowText(0).substr(0, 4), "keep");
  MSG quit;
  // A WM_QUIT in the queue would end a message loop, so closing the second window must not post
  // one.
  EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

}  // namespace
