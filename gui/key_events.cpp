// The key event buffer and the line reader of the text screen.
#include "gui/key_events.h"

#include <cstring>

#include "gui/message_pump.h"
#include "gui/text_screen.h"
#include "gui/window_capture.h"

// Queues input codes in a fixed array with the oldest at index 0, so taking one shifts the rest
// down. ReadKeyChar pumps messages while the queue is empty, because the handlers run by the pump
// are what call StoreKeyEvent. ReadTextLine builds an echoed, editable line from these codes.
uint8_t KeyBuffer[KeyBufferSize] = {};
int16_t KeyBufferCount = 0;
uint8_t LastKeyChar = 0;
uint8_t LastKeyDown = 0;
bool HelpKeyPressed = false;
bool CheckEofChar = false;

namespace {
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyCtrlZ = 26;
constexpr uint8_t KeyHelpEvent = 5;
}  // namespace

void StoreKeyEvent(int32_t code) {
  // Just the low byte is kept, so 256 is stored as 1, as 0 is. LastKeyChar changes even when a
  // full queue drops the code.
  LastKeyChar = static_cast<uint8_t>(code) == 0 ? 1 : static_cast<uint8_t>(code);
  HelpKeyPressed = code == KeyHelpEvent && WaitingForInput;
  if (KeyBufferCount < KeyBufferSize) KeyBuffer[KeyBufferCount++] = LastKeyChar;
}

bool KeyAvailable() { return KeyBufferCount > 0; }
bool CharWasTyped() { return LastKeyChar != 0; }
bool KeyDownWasSeen() { return LastKeyDown != 0; }

void ResetKeyBuffer() {
  KeyBufferCount = 0;
  KeyBuffer[0] = KeyCtrlZ;
  CheckEofChar = true;
}

uint8_t ReadKeyChar() {
  if (KeyBufferCount == 0) {
    // Focus is sampled once, so the hide matches the show even if the focus moves while messages
    // are pumped.
    const bool caret = MainWindowHasFocus;
    if (caret) ShowTextCaret();
    while (KeyBufferCount == 0) PumpMessages();
    if (caret) HideTextCaret();
  }
  const uint8_t code = KeyBuffer[0];
  --KeyBufferCount;
  std::memmove(KeyBuffer, KeyBuffer + 1, KeyBufferCount);
  return code;
}

int32_t ReadTextLine(char* buffer, int32_t size) {
  int32_t i = 0;
  uint8_t c;
  do {
    c = ReadKeyChar();
    if (c == KeyBackspace) {
      if (i > 0) {
        WriteTextChar(static_cast<char>(KeyBackspace));
        --i;
      }
    } else if (c >= 32 && i < size - 2) {
      buffer[i++] = static_cast<char>(c);
      WriteTextChar(static_cast<char>(c));
    }
  } while (c != KeyEnter && !(c == KeyCtrlZ && CheckEofChar));
  // The loop stops storing at size - 2, which leaves room for 13 10: with size 10, eight
  // characters fit and further ones are neither stored nor echoed.
  buffer[i++] = static_cast<char>(c);
  if (c == KeyEnter) {
    buffer[i++] = '\n';
    WriteTextChar(static_cast<char>(KeyEnter));
  }
  return i;
}
