// Unit tests of system variables, DEF constants and number constants in
// compiled code, and of the values in which the runtime differs from the
// interpreter.
#include <gtest/gtest.h>

#include <windows.h>

#include "code_eval_fixture.h"
#include "core/message_table.h"
#include "gui/subclass_state.h"
#include "gui/window_capture.h"
#include "runtime/code_sysvars.h"

namespace {

TEST_F(CodeEvalTest, NumberConstants) {
  const struct {
    const char* Operand;
    int64_t Value;
    const char* Text;
  } cases[] = {
      {"&17", 15, "15"},
      {"%101", 5, "5"},
      {"$FF", 255, "255"},
      {"$ff + 1", 256, "256"},
  };
  for (const auto& c : cases) {
    const TRPar& r = Eval(c.Operand);
    EXPECT_EQ(ErrorNumber, 0) << c.Operand;
    EXPECT_EQ(r.ValueType, VT_INT64) << c.Operand;
    EXPECT_EQ(r.Int64Value, c.Value) << c.Operand;
    EXPECT_EQ(r.Text, c.Text) << c.Operand;
  }
  Eval("%102");
  EXPECT_EQ(ErrorNumber, Err::UnknownSystemVar);
  EXPECT_EQ(ErrorText, "");
}

TEST_F(CodeEvalTest, DefConstants) {
  const char program[] =
      "DEF %HEX $FF\r\n"
      "DEF !PI 3.14\r\n"
      "DEF $TXT \"a\\tb\"";
  const TRPar& hex = Eval("%HEX", program);
  EXPECT_EQ(hex.IntValue, 255);
  EXPECT_EQ(hex.ValueType, VT_INT);
  const TRPar& pi = Eval("!PI", program);
  EXPECT_DOUBLE_EQ(pi.FloatValue, 3.14);
  EXPECT_EQ(pi.IntValue, 3);
  Settings.Escape = 1;
  EXPECT_EQ(Eval("$TXT", program).Text, "a\tb");
  Settings.Escape = 0;
  EXPECT_EQ(Eval("$TXT", program).Text, "a\\tb");
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(CodeEvalTest, SystemVariablesByCode) {
  Coded("1");
  CodeEndPosition = 1234;
  EXPECT_EQ(EvalCoded("%\xD3").IntValue, 1234);  // %PROGEND

  // %UMESSAGE: the last user message when none is current; the queue stays.
  UserMsgMessage = 0;
  LastUserMessage = 0x402;
  const TRPar& message = EvalCoded("%\xD8");
  EXPECT_EQ(message.IntValue, 0x402);
  EXPECT_EQ(UserMsgMessage, 0);

  // &LASTFOCUS and &SCPROC as 32-bit values of type 3.
  LastWaitFocus = -77;
  const TRPar& focus = EvalCoded("&\xF2");
  EXPECT_EQ(focus.ValueType, VT_LONG);
  EXPECT_EQ(focus.IntValue, -77);
  EXPECT_EQ(focus.Int64Value, -77);
  LastWaitFocus = 0;
  SubclassWndProcAddress = 0x401000;
  const TRPar& proc = EvalCoded("&\x71");
  EXPECT_EQ(proc.ValueType, VT_LONG);
  EXPECT_EQ(proc.IntValue, 0x401000);

  // %WINERROR leaves the last error as it is.
  SetLastError(87);
  EXPECT_EQ(EvalCoded("%\xFB").IntValue, 87);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(ErrorNumber, 0);

  // %HWND and &HWND share the code and give a 64-bit value.
  EXPECT_EQ(EvalCoded("%\x92").ValueType, VT_INT64);
  EXPECT_EQ(EvalCoded("&\x92").ValueType, VT_INT64);
}

}  // namespace
