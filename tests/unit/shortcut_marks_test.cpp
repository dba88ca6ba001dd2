// The marks a prepared form's run keys on, read off forms made with the
// shortcut switch on and off: with it off no mark lets a run take a
// shortcut, and with it on each mark says what the form holds (operands
// read shared next to a comparison and at the front of a compared join, the
// first argument from which a call runs no code, plain texts, pairs of
// whole numbers, member sites).
#include <string>

#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/shortcut_switch.h"
#include "eval_fixture.h"

namespace {

class ShortcutMarksTest : public EvalTest {
 protected:
  void TearDown() override {
    TakeShortcuts = savedSwitch_;
    EvalTest::TearDown();
  }
  // The form of text read with the switch as given.
  TPreparedExpression Read(const std::string& text, bool shortcuts) {
    TakeShortcuts = shortcuts;
    TPreparedExpression e;
    PrepareExpression(e, text);
    TakeShortcuts = savedSwitch_;
    EXPECT_TRUE(e.Usable) << text;
    return e;
  }
  // The operands' ReadShared marks as "1" and "0".
  static std::string SharedMarks(const TPreparedExpression& e) {
    std::string marks;
    for (const TPreparedOperand& op : e.Operands) marks += op.ReadShared ? '1' : '0';
    return marks;
  }
  const bool savedSwitch_ = TakeShortcuts;
};

TEST_F(ShortcutMarksTest, OperandsReadSharedWhereAComparisonReadsThemInPlace) {
  const struct {
    const char* Text;
    const char* Shared;
  } cases[] = {
      {"a$ = b$", "11"},
      {"a$ + \"x\" = b$", "101"},      // a join on the left: its first operand
      {"a$ $ b$ + \"x\" <> c$", "1001"},
      {"b$ = a$ + \"x\"", "110"},      // on the right: the operand next to it
      {"\"x\" + a$ = b$", "011"},
      {"a$ + \"x\"", "00"},            // no comparison
      {"a$ + \"x\" + b$", "000"},
      {"n% + 1 = a$", "001"},
      {"a$[1] + \"x\" = b$[2]", "101"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharedMarks(Read(c.Text, true)), c.Shared) << c.Text;
    EXPECT_EQ(SharedMarks(Read(c.Text, false)), std::string(std::string(c.Shared).size(), '0'))
        << c.Text;
  }
}

TEST_F(ShortcutMarksTest, CallsMarkTheFirstArgumentFromWhichNoCodeRuns) {
  const struct {
    const char* Text;
    int QuietFrom;
  } cases[] = {
      {"LEFT$(a$, 2)", 0},
      {"LEFT$(a$, n% + 1)", 0},
      {"LEFT$(a$, F%(1))", 2},
      {"MID$(a$, F%(1), 3)", 2},
      {"MID$(a$, 1, LEN(b$))", 3},
      {"INSTR(a$, b$)", 0},
      {"INSTR(\"Z\", a$, v%[1])", 3},  // an element read may raise an error
      {"INSTR(a$, F$(1), 2)", 2},
  };
  for (const auto& c : cases) {
    const TPreparedExpression on = Read(c.Text, true);
    const TPreparedOperand& call = on.Operands[0];
    ASSERT_EQ(call.Kind, PreparedOperandKind::Call) << c.Text;
    EXPECT_TRUE(call.ArgumentsPrepared) << c.Text;
    EXPECT_EQ(call.QuietArgumentsFrom, c.QuietFrom) << c.Text;
    // Switched off, the call is handed its argument text.
    const TPreparedExpression off = Read(c.Text, false);
    EXPECT_FALSE(off.Operands[0].ArgumentsPrepared) << c.Text;
    EXPECT_TRUE(off.Operands[0].Arguments.empty()) << c.Text;
  }
}

TEST_F(ShortcutMarksTest, SwitchedOffNoShortcutIsMarked) {
  const struct {
    const char* Text;
    bool WholePair;
    uint8_t Shape;
  } cases[] = {
      {"a% + b%", true, TextShapeNone},
      {"a% * 2 + 1", false, TextShapeNone},
      {"a$ = b$", false, TextShapeCompare},
      {"a$ + \"-\" + b$", false, TextShapeJoin},
      {"a$ + \"-\" = b$", false, TextShapeNone},
  };
  for (const auto& c : cases) {
    const TPreparedExpression on = Read(c.Text, true);
    EXPECT_TRUE(on.TakesShortcuts) << c.Text;
    EXPECT_EQ(on.MayBeWholePair, c.WholePair) << c.Text;
    EXPECT_EQ(on.TextShape, c.Shape) << c.Text;
    const TPreparedExpression off = Read(c.Text, false);
    EXPECT_FALSE(off.TakesShortcuts) << c.Text;
    EXPECT_FALSE(off.MayBeWholePair) << c.Text;
    EXPECT_EQ(off.TextShape, TextShapeNone) << c.Text;
  }
  // Parts carry the marks too; members are found by the executors' steps.
  EXPECT_TRUE(Read("v%[(a% + 1)]", true).Operands[0].Parts[0].TakesShortcuts);
  EXPECT_FALSE(Read("v%[(a% + 1)]", false).Operands[0].Parts[0].TakesShortcuts);
  EXPECT_NE(Read("p#.x% + 1", true).Operands[0].PlainMember, nullptr);
  EXPECT_EQ(Read("p#.x% + 1", false).Operands[0].PlainMember, nullptr);
}

}  // namespace
