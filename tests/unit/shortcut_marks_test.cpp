// The marks a prepared form's run keys on, read off forms made through the
// reading's entry points with the shortcut switch on and off: with it off
// every mark of every form inside equals its default, the general path (no
// member site, no prepared argument either), and a call form made without
// marking counts no argument as quiet; with it on each mark says what the
// form holds (operands a comparison reads where they stand, the pieces of a
// join on its left, those read in place where their address was taken, the
// arguments no code follows, plain texts, pairs of whole numbers, lone
// subscripts, elements read in place, values that may hold a shared text,
// member sites and what their subscripts allow).
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/assignment.h"
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/let.h"
#include "core/function_args.h"
#include "core/shortcut_switch.h"
#include "eval_fixture.h"

namespace {

// Where a form or a form inside it may take a shortcut: a mark other than
// its default, a member site or prepared arguments, each named by the path
// of operands to it.
void CollectShortcuts(const TPreparedExpression& e, const std::string& where,
                      std::vector<std::string>& found) {
  if (!(e.Marks == TExpressionMarks{})) found.push_back(where + ": its marks");
  for (const TPreparedOperand& op : e.Operands) {
    const std::string at = where + " / " + op.Written;
    if (!(op.Marks == TOperandMarks{})) found.push_back(at + ": its marks");
    if (op.PlainMember || op.ElementMember) found.push_back(at + ": a member site");
    if (op.ArgumentsPrepared || !op.Arguments.empty()) found.push_back(at + ": prepared arguments");
    for (const TPreparedExpression& part : op.Parts) CollectShortcuts(part, at, found);
    for (const TPreparedExpression& argument : op.Arguments) CollectShortcuts(argument, at, found);
  }
}

std::vector<std::string> ShortcutsOf(const TPreparedExpression& e) {
  std::vector<std::string> found;
  CollectShortcuts(e, "", found);
  return found;
}

std::vector<std::string> ShortcutsOf(const std::vector<TPreparedExpression>& parts) {
  std::vector<std::string> found;
  for (const TPreparedExpression& part : parts) CollectShortcuts(part, "[]", found);
  return found;
}

class ShortcutMarksTest : public EvalTest {
 protected:
  void TearDown() override {
    TakeShortcuts = savedSwitch_;
    EvalTest::TearDown();
  }
  // The form of text read whole with the switch as given.
  TPreparedExpression Read(const std::string& text, bool shortcuts) {
    TakeShortcuts = shortcuts;
    TPreparedExpression e;
    PrepareExpression(e, text);
    TakeShortcuts = savedSwitch_;
    EXPECT_TRUE(e.Usable) << text;
    return e;
  }
  // An operand mark of each operand as "1" and "0".
  static std::string Marks(const TPreparedExpression& e, bool TOperandMarks::*mark) {
    std::string marks;
    for (const TPreparedOperand& op : e.Operands) marks += op.Marks.*mark ? '1' : '0';
    return marks;
  }
  const bool savedSwitch_ = TakeShortcuts;
};

// Forms of every kind of operand and mark: numbers, comparisons and joins
// of plain texts, whole pairs, elements with lone and other subscripts,
// hash and text elements, members of "#" variables and of elements, calls
// of built-in functions and user procedures with quiet and other
// arguments, brackets, parameter slots, system variables.
const char* const Forms[] = {
    "a% + b%",
    "a% * 2 + 1",
    "-a%",
    "a$ = b$",
    "a$ + \"-\" + b$",
    "a$ + \"x\" = b$",
    "b$ = a$ + \"x\"",
    "v%[i%]",
    "v%[i%, j% + 1] * 2",
    "v%[-i%] + v%[(i% + 1)]",
    "a$[1] + \"x\" = b$[2]",
    "h&[\"k\" + a$] + 1",
    "p#.x% + 1",
    "r#[i%].x! * 2",
    "r#[i% + 1].x! + r#[1].y%",
    "LEFT$(a$, 2)",
    "LEFT$(a$, F%(1))",
    "MID$(a$, 1, LEN(b$)) = c$",
    "INSTR(\"Z\", a$, v%[1])",
    "F$(a$, v%[i%]) + G$()",
    "(a$ + \"x\") + b$",
    "LEN(a$) + $(1)",
    "$TIME + a$",
    "a$ + F$(b$) + c$",
};

TEST_F(ShortcutMarksTest, SwitchedOffEveryReadingLeavesEveryMarkAtItsDefault) {
  TakeShortcuts = false;
  for (const char* text : Forms) {
    TPreparedExpression whole;
    PrepareExpression(whole, text);
    EXPECT_TRUE(whole.Usable) << text;
    EXPECT_EQ(ShortcutsOf(whole), std::vector<std::string>{}) << text;
    for (const bool shallow : {false, true}) {
      TPreparedExpression item;
      EXPECT_GT(PrepareListItem(item, text, SourceSyntax, TermListItem, shallow), 0u) << text;
      EXPECT_EQ(ShortcutsOf(item), std::vector<std::string>{}) << text << " shallow " << shallow;
      // Read again with every name looked up where it stands.
      if (!shallow && PreparedEngine::ReadNamesWhereTheyStand(item, SourceSyntax))
        EXPECT_EQ(ShortcutsOf(item), std::vector<std::string>{}) << text << " late";
    }
  }
  // Subscripts read on their own, and the forms of an assignment.
  for (const char* name : {"v%[i%, j% + 1]", "h&[\"k\", a$ + \"x\"]"}) {
    TPreparedOperand subscripts;
    EXPECT_TRUE(PrepareSubscripts(subscripts, name, SourceSyntax)) << name;
    EXPECT_TRUE(subscripts.Marks == TOperandMarks{}) << name;
    EXPECT_EQ(ShortcutsOf(subscripts.Parts), std::vector<std::string>{}) << name;
  }
  for (const char* text : {"v%[i% + 1] = v%[i%] + 1", "r#[i%].x! = r#[i%].x! + a%",
                           "a$ = a$ + LEFT$(b$, 2)"}) {
    TPreparedLet let;
    PrepareLet(let, text);
    EXPECT_EQ(ShortcutsOf(let.Value), std::vector<std::string>{}) << text;
    EXPECT_EQ(ShortcutsOf(let.Indexes), std::vector<std::string>{}) << text;
    EXPECT_EQ(ShortcutsOf(let.ElementMember.Subscripts.Parts), std::vector<std::string>{}) << text;
    EXPECT_FALSE(let.ElementMember.Site.Subscripts.Quiet) << text;
  }
}

TEST_F(ShortcutMarksTest, SwitchedOnTheFormsCarryMarks) {
  // Not every form has a mark to carry; most do, at some depth.
  size_t marked = 0;
  for (const char* text : Forms) marked += ShortcutsOf(Read(text, true)).empty() ? 0 : 1;
  EXPECT_EQ(marked, std::size(Forms));

  const TPreparedExpression pair = Read("a% + b%", true);
  EXPECT_TRUE(pair.Marks.TakesShortcuts);
  EXPECT_TRUE(pair.Marks.MayBeWholePair);
  EXPECT_FALSE(pair.Marks.MayBeSharedText);  // numbers alone

  // An element's own mark, and its lone subscripts'.
  const TPreparedExpression element = Read("v%[i%, -j%, 2]", true);
  EXPECT_TRUE(element.Operands[0].Marks.ElementInPlace);
  const std::vector<TPreparedExpression>& parts = element.Operands[0].Parts;
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_TRUE(parts[0].Marks.LoneVariable);
  EXPECT_FALSE(parts[1].Marks.LoneVariable);
  EXPECT_FALSE(parts[2].Marks.LoneVariable);
  EXPECT_TRUE(parts[1].Marks.TakesShortcuts);

  // What a member site's subscripts allow is known where the site is made.
  const TPreparedExpression member = Read("r#[i% + 1].x! * 2", true);
  ASSERT_NE(member.Operands[0].ElementMember, nullptr);
  EXPECT_TRUE(member.Operands[0].ElementMember->Subscripts.Quiet);
  TPreparedLet let;
  TakeShortcuts = true;
  PrepareLet(let, "r#[i%].x! = 1");
  TakeShortcuts = savedSwitch_;
  EXPECT_TRUE(let.IsElementMember);
  EXPECT_TRUE(let.ElementMember.Site.Subscripts.Quiet);

  // A value that may hold a shared text: whole values, not a user
  // procedure's value.
  EXPECT_TRUE(Read("a$", true).Marks.MayBeSharedText);
  EXPECT_TRUE(Read("a$ + b$", true).Marks.MayBeSharedText);
  EXPECT_TRUE(Read("LEFT$(a$, 2)", true).Marks.MayBeSharedText);
  EXPECT_FALSE(Read("F$(a$)", true).Marks.MayBeSharedText);
  EXPECT_FALSE(Read("a% + 1", true).Marks.MayBeSharedText);
}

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
    EXPECT_EQ(Marks(on, &TOperandMarks::ReadShared), c.Shared) << c.Text;
    EXPECT_EQ(Marks(on, &TOperandMarks::JoinedInPlace), c.Joined) << c.Text;
    EXPECT_EQ(Marks(on, &TOperandMarks::PinnedInPlace), c.Pinned) << c.Text;
    const TPreparedExpression off = Read(c.Text, false);
    const std::string none(on.Operands.size(), '0');
    EXPECT_EQ(Marks(off, &TOperandMarks::ReadShared), none) << c.Text;
    EXPECT_EQ(Marks(off, &TOperandMarks::JoinedInPlace), none) << c.Text;
    EXPECT_EQ(Marks(off, &TOperandMarks::PinnedInPlace), none) << c.Text;
  }
}

// Which of a call's arguments no code follows, as a handler reading them
// by place asks (NextArgumentsQuiet): "1" for each that none follows.
std::string QuietArgumentsOf(const TPreparedOperand& call) {
  TFunctionCall running;
  running.Prepared = &call;
  std::string quiet;
  for (size_t i = 0; i < call.Arguments.size(); ++i) {
    running.NextArgument = i;
    quiet += NextArgumentsQuiet(running) ? '1' : '0';
  }
  return quiet;
}

TEST_F(ShortcutMarksTest, CallsMarkTheArgumentsNoCodeFollows) {
  const struct {
    const char* Text;
    const char* Quiet;
  } cases[] = {
      {"LEFT$(a$, 2)", "11"},
      {"LEFT$(a$, n% + 1)", "11"},
      {"LEFT$(a$, F%(1))", "01"},
      {"MID$(a$, F%(1), 3)", "011"},
      {"MID$(a$, 1, LEN(b$))", "001"},
      {"INSTR(a$, b$)", "11"},
      {"INSTR(\"Z\", a$, v%[1])", "001"},  // an element read may raise an error
      {"INSTR(a$, F$(1), 2)", "011"},
  };
  for (const auto& c : cases) {
    const TPreparedExpression on = Read(c.Text, true);
    const TPreparedOperand& call = on.Operands[0];
    ASSERT_EQ(call.Kind, PreparedOperandKind::Call) << c.Text;
    EXPECT_TRUE(call.ArgumentsPrepared) << c.Text;
    EXPECT_EQ(QuietArgumentsOf(call), c.Quiet) << c.Text;
    // Switched off, the call is handed its argument text.
    const TPreparedExpression off = Read(c.Text, false);
    EXPECT_FALSE(off.Operands[0].ArgumentsPrepared) << c.Text;
    EXPECT_TRUE(off.Operands[0].Arguments.empty()) << c.Text;
  }
}

TEST_F(ShortcutMarksTest, ACallFormMadeWithoutMarkingCountsNoArgumentQuiet) {
  // Its arguments read, but its marks never set: the default is that code
  // may follow every argument, the last one too.
  TPreparedOperand call;
  call.Kind = PreparedOperandKind::Call;
  call.ArgumentsPrepared = true;
  call.Arguments.resize(3);
  for (TPreparedExpression& argument : call.Arguments) {
    argument.Usable = true;
    argument.Operands.emplace_back();  // the number 0
  }
  EXPECT_EQ(QuietArgumentsOf(call), "000");
  // Marked with the shortcuts on, the same arguments are quiet.
  TakeShortcuts = true;
  TPreparedExpression e;
  e.Usable = true;
  e.Operands.push_back(std::move(call));
  PreparedEngine::MarkShortcuts(e);
  EXPECT_EQ(QuietArgumentsOf(e.Operands[0]), "111");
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
    EXPECT_TRUE(on.Marks.TakesShortcuts) << c.Text;
    EXPECT_EQ(on.Marks.MayBeWholePair, c.WholePair) << c.Text;
    EXPECT_EQ(on.Marks.TextShape, c.Shape) << c.Text;
    EXPECT_TRUE(Read(c.Text, false).Marks == TExpressionMarks{}) << c.Text;
  }
  // Parts carry the marks too; members are found by the executors' steps.
  EXPECT_TRUE(Read("v%[(a% + 1)]", true).Operands[0].Parts[0].Marks.TakesShortcuts);
  EXPECT_FALSE(Read("v%[(a% + 1)]", false).Operands[0].Parts[0].Marks.TakesShortcuts);
  EXPECT_NE(Read("p#.x% + 1", true).Operands[0].PlainMember, nullptr);
  EXPECT_EQ(Read("p#.x% + 1", false).Operands[0].PlainMember, nullptr);
}

}  // namespace
