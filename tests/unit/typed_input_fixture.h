// Test fixture for INPUT typed at the keyboard: on top of a program-running
// fixture, the standard text streams bound to a blank main text window as at
// program start, an empty key buffer, and typing of keys ahead of the program.
#pragma once
#include <cstdint>
#include <string>

#include "builtins/io_result.h"
#include "gui/key_events.h"
#include "gui/text_device.h"
#include "gui/window_capture.h"
#include "text_window_env.h"

template <class Base>
class TypedInputTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    AssignTextDevice(Output);
    AssignTextDevice(Input);
    testenv::WipeTextScreen();
    SetTextCursor(0, 0);
    KeyBufferCount = 0;
    CheckEofChar = false;
  }
  void TearDown() override {
    KeyBufferCount = 0;
    PendingIoResult = 0;
    Base::TearDown();
  }
  static void Type(const std::string& keys) {
    for (char c : keys) StoreKeyEvent(static_cast<uint8_t>(c));
  }
};
