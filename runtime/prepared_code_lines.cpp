// Prepared lines: each line is looked at once, on its first run, and either
// read into a prepared form of a hot shape or marked to run the general
// way. The prepared forms do what the general handlers do with the coded
// text, through the same shared operations, in the same order.
#include "runtime/prepared_code_lines.h"

#include <memory>

#include "core/activation.h"
#include "core/assignment.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/evaluator.h"
#include "core/prepared_expression.h"
#include "core/program_lines.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/values.h"
#include "core/variables.h"
#include "runtime/code_program.h"
#include "runtime/code_statements.h"
#include "runtime/coded_syntax.h"

std::vector<TPreparedCodeLine*> CodeLineForms;
TPreparedCodeLine GeneralCodeLine;

namespace {

std::vector<std::unique_ptr<TPreparedCodeLine>> Prepared;
TPreparedCodeLine* const GeneralLine = &GeneralCodeLine;

// "target=expression": the target ends at the "=" the general LET finds.
bool PrepareNumberLet(const std::string& args, TPreparedCodeLine& p) {
  p.Shape = LineShape::NumberLet;
  PrepareLet(p.Let, args, FindAssignmentEquals(args), CodedSyntax);
  return p.Let.Usable;
}

// The line target at the front of args, when it names a program line: else
// the general path stops the program as damaged when the line runs.
bool PrepareTarget(const std::string& args, TPreparedCodeLine& p) {
  if (args.size() < 4) return false;
  const uint32_t target = DecodeTarget(args, 0);
  if (!IsProgramLine(target)) return false;
  p.Target = int32_t(target);
  return true;
}

bool PrepareCondition(const std::string& args, LineShape shape, TPreparedCodeLine& p) {
  p.Shape = shape;
  if (!PrepareTarget(args, p)) return false;
  PrepareExpression(p.Expression, args.substr(4), CodedSyntax);
  return p.Expression.Usable;
}

// A block end that reads no argument text.
bool PrepareBlockEnd(const std::string& text, LineShape shape, TPreparedCodeLine& p) {
  p.Shape = shape;
  return text.size() == 1;
}

bool PrepareLine(const std::string& text, TPreparedCodeLine& p) {
  if (text.empty()) return false;
  p.Code = static_cast<uint8_t>(text[0]);
  const std::string args = text.substr(1);
  switch (static_cast<uint8_t>(text[0])) {
    case STMT_ENDFOR: return PrepareBlockEnd(text, LineShape::EndFor, p);
    case STMT_WEND: return PrepareBlockEnd(text, LineShape::Wend, p);
    case STMT_ENDIF: return PrepareBlockEnd(text, LineShape::EndIf, p);
    case STMT_LET: return PrepareNumberLet(args, p);
    case STMT_IF: return PrepareCondition(args, LineShape::If, p);
    case STMT_IFNOT: return PrepareCondition(args, LineShape::IfNot, p);
    case STMT_ELSEIF: return PrepareCondition(args, LineShape::ElseIf, p);
    case STMT_WHILE: return PrepareCondition(args, LineShape::While, p);
    case STMT_WHILENOT: return PrepareCondition(args, LineShape::WhileNot, p);
    case STMT_RETURN:
      p.Shape = LineShape::Return;
      if (args.compare(" ") <= 0) return false;
      PrepareExpression(p.Expression, args, CodedSyntax);
      return p.Expression.Usable;
    case STMT_PARAMETERS:
      p.Shape = LineShape::Parameters;
      PrepareParameters(p.Parameters, args);
      return p.Parameters.Usable;
    case STMT_FOR:
      p.Shape = LineShape::For;
      if (!PrepareTarget(args, p)) return false;
      p.Rest = args.substr(4);
      return true;
    default: return false;
  }
}

}  // namespace

TPreparedCodeLine* PreparedCodeLineFor(int32_t line, const std::string& text) {
  if (CodeLineForms.size() != ProgramLines.size()) {
    ForgetPreparedCodeLines();
    CodeLineForms.assign(ProgramLines.size(), nullptr);
  }
  TPreparedCodeLine*& form = CodeLineForms[size_t(line)];
  if (!form) {
    // Switched off, every line runs the general way.
    if (PreparedFormsEnabled()) {
      auto p = std::make_unique<TPreparedCodeLine>();
      if (!PrepareLine(text, *p)) {
        // Any other line runs the general way; the items of its argument
        // text are prepared as its handler reads them.
        *p = TPreparedCodeLine{};
        p->Shape = LineShape::General;
        p->Code = text.empty() ? STMT_NO_ACTION : static_cast<uint8_t>(text[0]);
        p->HasItems = text.size() > 1;
        if (p->HasItems) p->Items.Reset(text.substr(1), CodedSyntax);
      }
      form = p.get();
      Prepared.push_back(std::move(p));
    } else {
      form = GeneralLine;
    }
  }
  return form == GeneralLine ? nullptr : form;
}

bool RunPreparedCodeLine(TPreparedCodeLine& line, TInterpretState& state) {
  switch (line.Shape) {
    case LineShape::NumberLet: return RunPreparedLet(line.Let, state.Params);
    case LineShape::For: CodeForPrepared(state, line.Target, &line.Rest); return true;
    case LineShape::EndFor: StatementArgs.clear(); CodeEndFor(state); return true;
    case LineShape::Wend: StatementArgs.clear(); CodeWend(state); return true;
    case LineShape::EndIf: StatementArgs.clear(); CodeEndIf(state); return true;
    case LineShape::Parameters:
      // As the general run: the texts written, the handler's keyword.
      WritePendingResultTexts();
      if (StatementKeyword != "PARAMETERS") StatementKeyword.assign("PARAMETERS");
      RunPreparedParameters(line.Parameters, state.Params);
      return true;
    case LineShape::General: return false;
    case LineShape::Return:
      if (!PreparedExpressionReady(line.Expression)) return false;
      StatementPrepared = &line.Expression;
      CodeReturnPrepared(state);
      StatementPrepared = nullptr;
      return true;
    default: break;
  }
  // A condition: the statement runs once its variables are found.
  if (!PreparedExpressionReady(line.Expression)) return false;
  StatementArgs.clear();
  switch (line.Shape) {
    case LineShape::If: CodeIfPrepared(state, true, line.Target, line.Expression); break;
    case LineShape::IfNot: CodeIfPrepared(state, false, line.Target, line.Expression); break;
    case LineShape::ElseIf: CodeElseIfPrepared(state, line.Target, &line.Expression); break;
    case LineShape::While: CodeWhilePrepared(state, true, line.Target, line.Expression); break;
    case LineShape::WhileNot: CodeWhilePrepared(state, false, line.Target, line.Expression); break;
    default: break;
  }
  return true;
}

void ForgetPreparedCodeLines() {
  CodeLineForms.clear();
  Prepared.clear();
}
