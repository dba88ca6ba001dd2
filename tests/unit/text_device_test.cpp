// Unit tests of the text device and the key event buffer: output streams
// drawn on the text screen, the line reader with its limits and special
// codes, and the buffer's capacity.
#include "gui/text_device.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/key_events.h"
#include "gui/window_capture.h"
#include "text_window_env.h"

using namespace testenv;

namespace {

class TextDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    WipeTextScreen();
    KeyBufferCount = 0;
    CheckEofChar = false;
    WaitingForInput = false;
  }
  void TearDown() override {
    KeyBufferCount = 0;
    CheckEofChar = false;
  }
  void Type(const std::string& keys) {
    for (char c : keys) StoreKeyEvent(static_cast<uint8_t>(c));
  }
  std::string ReadLine() {
    char buffer[256];
    const int n = ReadTextLine(buffer, sizeof buffer);
    return std::string(buffer, n);
  }
};

TEST_F(TextDevice, OutputStreamDrawsEachWriteAtOnce) {
  std::ostream out(nullptr);
  AssignTextDevice(out);
  SetTextCursor(0, 2);
  out << "Hallo" << 42;
  EXPECT_EQ(RowText(2).substr(0, 7), "Hallo42");  // flushed without endl
  out << "\nx";
  EXPECT_EQ(TextCursorY, 3);
  EXPECT_EQ(TextCursorX, 1);
  EXPECT_GT(InkInCell(MainBackingDC, 0, 2), 0);
}

TEST_F(TextDevice, LinesEndAtEnterWithCrLfAndEchoTheText) {
  SetTextCursor(0, 5);
  Type("\babc\t\x04\x05\b\xFF\r");
  EXPECT_EQ(ReadLine(), "ab\xFF\r\n");
  EXPECT_EQ(RowText(5).substr(0, 4), "ab\xFF ");
  EXPECT_EQ(TextCursorX, 3);  // the echoed Enter does not move the cursor
  EXPECT_EQ(TextCursorY, 5);
}

// Keys typed while the reader waits: a timer hands over the next few whenever
// the buffer is empty, as a typist would.
std::string PendingKeys;
void CALLBACK FeedKeys(HWND, UINT, UINT_PTR, DWORD) {
  if (KeyBufferCount > 0 || PendingKeys.empty()) return;
  const size_t n = std::min<size_t>(PendingKeys.size(), 50);
  for (size_t i = 0; i < n; ++i) StoreKeyEvent(static_cast<uint8_t>(PendingKeys[i]));
  PendingKeys.erase(0, n);
}

TEST_F(TextDevice, LongLinesKeepTheFirst254Characters) {
  SetTextCursor(0, 0);
  for (int i = 0; i < 5; ++i) PendingKeys += std::string(60, 'a' + i);
  PendingKeys += '\r';
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, FeedKeys);
  const std::string line = ReadLine();
  ASSERT_EQ(line.size(), 256u);
  EXPECT_EQ(line.substr(0, 60), std::string(60, 'a'));
  EXPECT_EQ(line.substr(240, 14), std::string(14, 'e'));
  EXPECT_EQ(line.substr(254), "\r\n");
  KillTimer(nullptr, timer);
  EXPECT_EQ(TextCursorY, 254 / TextColumns);  // 254 characters echoed, wrapped
  EXPECT_EQ(TextCursorX, 254 % TextColumns);
}

TEST_F(TextDevice, CtrlZEndsALineOnlyAfterTheBufferWasReset) {
  Type("ab\x1A" "c\r");
  EXPECT_EQ(ReadLine(), "abc\r\n");
  ResetKeyBuffer();
  Type("xy\x1A");
  EXPECT_EQ(ReadLine(), "xy\x1A");
}

TEST_F(TextDevice, InputStreamReadsTypedLines) {
  std::istream in(nullptr);
  AssignTextDevice(in);
  Type("12 Zeile\r");
  int number = 0;
  std::string rest;
  in >> number;
  std::getline(in, rest);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(rest, " Zeile\r");
}

TEST_F(TextDevice, KeyBufferHoldsSixtyFourCodes) {
  for (int i = 0; i < 70; ++i) StoreKeyEvent(i % 2 ? 'b' : 'a');
  EXPECT_EQ(KeyBufferCount, 64);
  EXPECT_EQ(LastKeyChar, 'b');
  EXPECT_EQ(ReadKeyChar(), 'a');
  EXPECT_EQ(ReadKeyChar(), 'b');
  EXPECT_EQ(KeyBufferCount, 62);
}

TEST_F(TextDevice, HelpKeyCountsOnlyWhileWaitingForInput) {
  StoreKeyEvent(5);
  EXPECT_FALSE(HelpKeyPressed);
  WaitingForInput = true;
  StoreKeyEvent(5);
  EXPECT_TRUE(HelpKeyPressed);
  StoreKeyEvent('x');
  EXPECT_FALSE(HelpKeyPressed);
  StoreKeyEvent(0);
  EXPECT_EQ(LastKeyChar, 1);
}

}  // namespace
