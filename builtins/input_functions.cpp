// The tests of the last key, menu command and mouse position that the window
// procedures recorded (SCANKEY, MENUITEM, MOUSE, TMOUSE, KEYIN), and reading
// a key: GETKEY$ waits for one, INKEY$ takes the last one typed.
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/key_events.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"

namespace {

// Cell size of the main text window's grid.
constexpr int32_t CellWidth = 8, CellHeight = 13;

struct Range {
  int32_t Low1, Low2, High1, High2;
};

// (a1, a2 - b1, b2): the second argument is ended by "-".
Range ReadRange(TFunctionCall& call) {
  Range r{};
  r.Low1 = ReadIntArg(call, ',');
  r.Low2 = ReadIntArg(call, '-');
  r.High1 = ReadIntArg(call, ',');
  r.High2 = ReadIntArg(call, ')');
  return r;
}

bool Between(int32_t low, int32_t value, int32_t high) { return low <= value && value <= high; }

bool KeyOrCharArrived() { return CharWasTyped() || KeyDownWasSeen(); }

}  // namespace

void FnScanKey(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ReadIntArg(call, ')') == LastKeyDown ? 1 : 0);
}

void FnMenuItem(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ReadIntArg(call, ')') == LastMenuItem ? 1 : 0);
}

void FnMouse(TFunctionCall& call) {
  call.FunctionFound = true;
  const Range r = ReadRange(call);
  SetIntResult(Between(r.Low1, MouseX, r.High1) && Between(r.Low2, MouseY, r.High2) ? 1 : 0);
}

void FnTMouse(TFunctionCall& call) {
  call.FunctionFound = true;
  const Range r = ReadRange(call);
  const int32_t row = MouseY / CellHeight + 1;
  const int32_t column = MouseX / CellWidth + 1;
  SetIntResult(Between(r.Low1, row, r.High1) && Between(r.Low2, column, r.High2) ? 1 : 0);
}

void FnKeyIn(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string chars = ReadStringArg(call, ')');
  const uint8_t key = static_cast<uint8_t>(WaitKeyResult);
  SetIntResult(key != 0 && chars.find(static_cast<char>(key)) != std::string::npos ? 1 : 0);
}

void FnGetKey(TFunctionCall& call) {
  call.FunctionFound = true;
  LastKeyChar = 0;
  LastKeyDown = 0;
  PumpMessagesUntil(KeyOrCharArrived);
  WaitKeyResult = LastKeyChar;
  const std::string key(1, static_cast<char>(LastKeyChar));
  ResetKeyBuffer();
  SetTextResult(key);
}

void FnInKey(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint8_t key = LastKeyChar;
  LastKeyChar = 0;
  SetTextResult(key ? std::string(1, static_cast<char>(key)) : std::string());
}
