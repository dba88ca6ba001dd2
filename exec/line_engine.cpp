// The line engine: the shape of a line from the list of prepared lines, its
// form read once, and the run of its statement from the form, for both
// executors.
#include "exec/line_engine.h"

#include <array>

#include "core/activation.h"
#include "core/assignment.h"
#include "core/codes/code_names.h"
#include "core/short_text_copy.h"
#include "core/shortcut_switch.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "exec/loop_stack.h"

namespace {

// Whether compiled code writes a line target before a listed statement's
// arguments.
enum class LineTarget : uint8_t { NoTarget, Target };

struct TListedLine {
  LineShape Shape = LineShape::General;
  LineTarget Target = LineTarget::NoTarget;
};

using TListedLines = std::array<TListedLine, 256>;

constexpr TListedLines MakeListedLines() {
  TListedLines t{};
#define PREPARED_LINE(id, shape, target) \
  t[STMT_##id] = TListedLine{LineShape::shape, LineTarget::target};
#include "core/codes/prepared_lines.def"
  return t;
}
constexpr TListedLines ListedLines = MakeListedLines();

// The form of the shape from the argument text after any line target; false
// when it cannot be made.
bool MakeForm(TPreparedStatement& p, LineShape shape, const std::string& args,
              const TExpressionSyntax& syntax) {
  switch (shape) {
    case LineShape::Assignment:
      PrepareLet(p.Let, args, FindAssignmentEquals(args), syntax);
      return p.Let.Usable;
    case LineShape::Change:
      PrepareChange(p.Change, p.Expression, args, p.Code == STMT_DEC ? -1 : 1, syntax);
      return p.Change.Usable;
    case LineShape::Declarations:
      PrepareDeclarations(p.Declarations, args, NoItemLimit);
      return p.Declarations.Usable;
    case LineShape::Parameters:
      PrepareDeclarations(p.Declarations, args, ParameterItemLimit);
      return p.Declarations.Usable;
    case LineShape::Var:
      PrepareVar(p.Declarations, p.Expression, args, syntax);
      return p.Declarations.Usable;
    case LineShape::Value:
      // RETURN without a value runs as any other line.
      if (args.compare(" ") <= 0) return false;
      [[fallthrough]];
    case LineShape::Condition:
      PrepareExpression(p.Expression, args, syntax);
      return p.Expression.Usable;
    case LineShape::LoopHead:
    case LineShape::BlockEnd:
    case LineShape::LoopEnd:
      return true;
    case LineShape::General:
      break;
  }
  return false;
}

// The line's form when its code is listed: its shape, and for compiled code
// the line target taken off its arguments.
void MakeListedForm(TPreparedStatement& p, const TListedLine& listed,
                    const TLineSpelling& spelling) {
  if (listed.Shape == LineShape::General) return;
  if (listed.Target == LineTarget::Target && spelling.ReadTarget) {
    const int32_t target = spelling.ReadTarget(p.Args);
    if (target < 0) return;
    const std::string rest = p.Args.substr(4);
    if (!MakeForm(p, listed.Shape, rest, spelling.Syntax)) return;
    p.Target = target;
    p.Args = rest;
  } else if (!MakeForm(p, listed.Shape, p.Args, spelling.Syntax)) {
    return;
  }
  p.Shape = listed.Shape;
}

}  // namespace

void PrepareTextLine(TPreparedStatement& p) {
  p.Shape = LineShape::General;
  p.Target = -1;
  p.Let.Usable = false;
  p.Expression.Usable = false;
  p.Change.Usable = false;
  p.Declarations.Usable = false;
  p.HasItems = false;
}

void PrepareLineForm(TPreparedStatement& p, uint8_t code, const TLineSpelling& spelling) {
  PrepareTextLine(p);
  p.Code = code;
  if (!PreparedFormsEnabled()) return;
  // A listed line runs from its form without its handler: a shortcut.
  if (ShortcutsEnabled()) MakeListedForm(p, ListedLines[code], spelling);
  p.HasItems = !p.Args.empty();
  if (p.HasItems) p.Items.Reset(p.Args, spelling.Syntax);
}

void PutLineTexts(const TPreparedStatement& p) {
  CopyShortText(StatementArgs, p.Args);
  CopyShortText(StatementKeyword, p.Keyword);
}

void RunLineWithTexts(const TPreparedStatement& p, TInterpretState& state, TStatementHandler run) {
  PutLineTexts(p);
  StatementLineTarget = p.Target;
  BeginStatementItems(p.HasItems ? &p.Items : nullptr);
  WritePendingResultTexts();
  if (run) run(state);
}

void RunLetByHandler(TInterpretState& state, TStatementHandler run) {
  WritePendingResultTexts();
  TakeStatementTexts();
  if (run) run(state);
}

void RunLoopEnd(TInterpretState& state, TStatementHandler run) {
  if (PassCountingLoopOn()) {
    StatementHandled = true;
    return;
  }
  const int32_t line = CurrentLine;
  run(state);
  if (CurrentLine != line) RunCountingHeadAtOnce();
}

void RunFormWithoutHandler(const TPreparedStatement& p, TInterpretState& state) {
  switch (p.Shape) {
    case LineShape::Change:
      RunPreparedChange(p.Change, p.Expression, state.Params);
      break;
    // A declaration list reads nothing of the last result, whose texts may
    // wait on (the first line of a function called from an expression
    // leaves the last argument's texts unwritten).
    case LineShape::Declarations:
      RunPreparedDeclarations(p.Declarations, nullptr);
      break;
    case LineShape::Parameters:
      RunPreparedDeclarations(p.Declarations, &state.Params);
      break;
    case LineShape::Var:
      RunPreparedVar(p.Declarations, p.Expression, state.Params);
      break;
    default:
      break;
  }
}
