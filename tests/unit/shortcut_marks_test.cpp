// The marks a prepared form's run keys on, read off forms made with the
// shortcut switch on and off: with it off no mark lets a run take a
// shortcut, and with it on each mark says what the form holds (operands
// a comparison reads where they stand, the pieces of a join on its left, the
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
  // An operand mark of each operand as "1" and "0".
  static std::string Marks(const TPreparedExpression& e, bool TPreparedOperand::*mark) {
    std::string marks;
    for (const TPreparedOperand& op : e.Operands) marks += op.*mark ? '1' : '0';
    return marks;
  }
  const bool savedSwitch_ = TakeShortcuts;
};

// The operands a comparison reads where they stand, by the tree the
// precedences make ("+" and "$" bind tighter than the comparisons, "<>"
// looser than "="): read shared, joined to the waiting pieces of a join on
// the left, and read in place where the address was taken when nothing
// after them up to the comparison's end runs code.
TEST_F(ShortcutMarksTest, OperandsReadSharedWhereAComparisonReadsThemInPlace) {
  const struct {
    const char* Text;
    const char* Shared;
    const char* Joined;
    const char* Pinned;
  } cases[] = {
      {"a$ = b$", "11", "00", "11"},
      {"a$ + \"x\" = b$", "101", "010", "101"},  // a join on the left
      {"\"x\" + a$ = b$", "011", "010", "011"},
      {"a$ + b$ = c$", "111", "010", "111"},
      {"a$ $ b$ + \"x\" <> c$", "1101", "0110", "1101"},
      {"a$[1] + h$[\"k\"] + \"x\" = b$", "1101", "0110", "0101"},  // an element may raise
      {"a$ + F$(1) = b$", "101", "010", "001"},   // a call after it
      {"a$ + b$ = F$(1)", "110", "010", "000"},
      {"a$ + b$ = c$ + F$(1)", "1110", "0100", "0000"},
      {"b$ = a$ + \"x\"", "110", "000", "110"},  // on the right: its first operand
      {"n% <> a$ + b$ = c$", "0111", "0010", "0111"},
      {"n% * a$ + b$ = c$", "0001", "0000", "0001"},  // the join's first piece is n% * a$
      {"n% = a$ + b$ = c$", "0101", "0000", "0101"},  // (n% = a$ + b$) = c$
      {"a$ + \"x\"", "00", "00", "00"},            // no comparison
      {"a$ + \"x\" + b$", "000", "000", "000"},
      {"n% + 1 = a$", "001", "010", "001"},
      {"a$ = b$ / n%", "110", "000", "000"},  // a division may raise an error
      {"a$ = b$ AND n%", "110", "000", "000"},
  };
  for (const auto& c : cases) {
    const TPreparedExpression on = Read(c.Text, true);
    EXPECT_EQ(Marks(on, &TPreparedOperand::ReadShared), c.Shared) << c.Text;
    EXPECT_EQ(Marks(on, &TPreparedOperand::JoinedInPlace), c.Joined) << c.Text;
    EXPECT_EQ(Marks(on, &TPreparedOperand::PinnedInPlace), c.Pinned) << c.Text;
    const TPreparedExpression off = Read(c.Text, false);
    const std::string none(on.Operands.size(), '0');
    EXPECT_EQ(Marks(off, &TPreparedOperand::ReadShared), none) << c.Text;
    EXPECT_EQ(Marks(off, &TPreparedOperand::JoinedInPlace), none) << c.Text;
    EXPECT_EQ(Marks(off, &TPreparedOperand::PinnedInPlace), none) << c.Text;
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
