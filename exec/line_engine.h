// The line engine of both executors: a program line read once into its
// prepared form (core/expr/statement_forms.h), in the shape that the list of
// prepared lines (core/codes/prepared_lines.def) gives its statement code,
// and the run of the line's statement from that form. Each executor keeps
// the forms beside its lines and makes its own steps around the run (the
// trace, the error context, message pumping, the error procedure).
#pragma once
#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/expr/entry_points.h"
#include "core/expr/items.h"
#include "core/expr/statement_forms.h"
#include "core/statement_state.h"

// How an executor writes its lines.
struct TLineSpelling {
  const TExpressionSyntax& Syntax;
  // The line target at the front of a statement's argument text in compiled
  // code: the line it names, or -1 when it names none (a damaged file, which
  // the handler reports when the line runs). Null for source text, whose
  // lines carry no targets.
  int32_t (*ReadTarget)(const std::string& args);
};

// A line that runs from its texts alone: p.Keyword and p.Args as they
// stand, no prepared form and no items, the shape General.
void PrepareTextLine(TPreparedStatement& p);

// Reads p afresh for a statement of the given code whose keyword and
// argument text p.Keyword and p.Args hold: its shape from the list, its
// form read once in the executor's spelling, the items of its argument
// text. A listed line whose form cannot be made runs as any other line.
// With the prepared forms switched off (PreparedFormsEnabled) every line
// runs from its texts alone.
void PrepareLineForm(TPreparedStatement& p, uint8_t code, const TLineSpelling& spelling);

// Puts the line's keyword and argument text into StatementKeyword and
// StatementArgs.
void PutLineTexts(const TPreparedStatement& p);

// The parts of RunPreparedLine kept out of its short path. A General line:
// the line's texts in place, the pending texts of the last result written
// (its handler may read them), its statement run.
void RunLineWithTexts(const TPreparedStatement& p, TInterpretState& state, TStatementHandler run);
// An assignment its form did not take: the handler's pass on the text.
void RunLetByHandler(TInterpretState& state, TStatementHandler run);
// A line of a shape from Change on: INC or DEC, DECLARE, PARAMETERS or VAR
// run from its form.
void RunFormWithoutHandler(const TPreparedStatement& p, TInterpretState& state);
// A loop end of the shape LoopEnd (made only where the prepared forms are
// kept and the shortcuts taken): its counting loop's next pass made at once
// where it may be (PassCountingLoopOn), else its handler run and the head
// it went back to passed at once where it may be (RunCountingHeadAtOnce).
// A loop end run any other way runs the head as a statement.
void RunLoopEnd(TInterpretState& state, TStatementHandler run);

// Runs the line's statement from its form; run is the executor's runner of
// the line's code (null: nothing takes the statement, StatementHandled
// stays false for the executor's fall-backs). A General line begins with its
// texts in place and the pending texts of the last result written; the
// other shapes read no texts of it and have their texts put into
// StatementArgs and StatementKeyword only when they take them
// (TakeStatementTexts). A DECLARE or PARAMETERS list leaves StatementArgs
// as the handler's reading of its items would. A condition or value
// reaches the handler as StatementPrepared, a decoded line target as
// StatementLineTarget; an assignment, INC or DEC, a DECLARE, PARAMETERS or
// VAR runs without the handler while its form can, and a loop end passes
// its counting loop on at once where it may (RunLoopEnd).
// Inline: the executors run it for every line, and the lines of the shapes
// other than General take only this short path.
inline void RunPreparedLine(const TPreparedStatement& p, TInterpretState& state,
                            TStatementHandler run) {
  const LineShape shape = p.Shape;
  if (shape == LineShape::General) {
    RunLineWithTexts(p, state, run);
  } else {
    StatementArgs.clear();
    StatementPreparedArgs = &p.Args;
    StatementPreparedKeyword = &p.Keyword;
    StatementLineTarget = p.Target;
    BeginStatementItems(p.HasItems ? &p.Items : nullptr);
    if (shape == LineShape::Assignment) {
      if (!RunPreparedLet(p.Let, state.Params)) RunLetByHandler(state, run);
    } else if (shape == LineShape::Condition || shape == LineShape::Value) {
      StatementPrepared = &p.Expression;
      if (run) run(state);
      StatementPrepared = nullptr;
    } else if (shape >= LineShape::Change) {
      RunFormWithoutHandler(p, state);
    } else if (run) {
      if (shape == LineShape::LoopEnd) RunLoopEnd(state, run);
      else run(state);
    }
  }
  StatementPreparedArgs = nullptr;
  StatementPreparedKeyword = nullptr;
  StatementLineTarget = -1;
  StatementItems = nullptr;
}
