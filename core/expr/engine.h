// What the files of the prepared engine share among themselves: the steps
// of reading (core/expr/reading.cpp, core/expr/reading_operands.cpp,
// core/expr/member_reading.cpp), of finding the names a form reads
// (core/expr/names.cpp), of running numbers (core/expr/number_run.cpp) and
// whole values (core/expr/whole_run.cpp), and of entering a run
// (core/expr/entry_points.cpp). Nothing outside core/expr/ includes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/arrays.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/syntax.h"
#include "core/operators.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"

namespace PreparedEngine {

// The most operators of one expression waiting at once: each waits above
// those of lower precedence only, and precedences run from 1 to 5.
constexpr size_t MaxWaiting = 8;

// --- Reading
// A name of ASCII letters, digits and "_" with an optional numeric type
// character, and a simple string variable's name.
bool IsNumberName(const std::string& name);
bool IsTextName(const std::string& name);
// How an item of a statement's list is read: the terminator its evaluation
// was asked for, and whether operands that nest evaluations are read from
// their text (see PrepareListItem).
struct TItemReading {
  char Terminator;
  bool Shallow;
};
// Reads one expression off the front of rest, up to its end or, when the
// terminator is ",", up to a top-level comma, which it takes too; a list
// item (TermListItem) ends before a top-level "," or ";", and one read up
// to a stop character (IsItemStop) also before that character. An item of a
// statement's list (item) also ends before what is no operator where one
// may stand (EndsBeforeText), and reads whatever stands where an operand
// must: a missing or empty operand is one of kind Nothing, and an operand
// of a form not taken apart is read from its text when the run reaches it.
// The reading of an operand (core/expr/reading_operands.cpp) reads its parts
// with it: a bracket's content, a subscript, a call's argument.
bool ReadExpression(TPreparedExpression& e, std::string& rest, char terminator,
                    const TExpressionSyntax& syntax, int32_t depth,
                    const TItemReading* item = nullptr);
// Reads op.Written as an operand at the depth given; false when it is of a
// form the prepared reading leaves. Without readsParts an operand that nests
// evaluations (a bracket, an element, a parameter slot, a member of an
// element) is refused before any of it is read.
bool PrepareOperand(TPreparedOperand& op, const TExpressionSyntax& syntax, int32_t depth,
                    bool readsParts = true);
// The expression's list of names, made once its operands stay where they are.
void ListNames(TPreparedExpression& e);
// Whether the operand names a variable or array, itself or in its parts.
bool NamesAny(const TPreparedOperand& op);
// Whether the operand may run program code: a call, a system variable whose
// reading may, or a bracket or hash subscript holding one.
bool MayRunCode(const TPreparedOperand& op);
// Makes an operand named after a call in the same expression read what its
// names stand for where it is read, as the evaluator reads them: a simple
// variable is looked up again; an element has its subscripts read on their
// own (as a hash array's keys) with the names in them looked up again, and
// its array looked up after them; a bracket has the names in it looked up
// again, read as a bracket of whole values. False for anything else naming
// a variable or array, which is left to EvalParam's reading.
bool ReadLate(TPreparedOperand& op, const TExpressionSyntax& syntax);
// Whether op.Written is a member of a memory-area variable ("name#.member"),
// of an array's element ("name#[subscripts].member") or under WITH
// (".member"), read into op: NotOne when it is none, Refused when it is one
// of a form left to the text step (without readsParts, every member of an
// element), else whether its value is a number.
SystemVarReading ReadMemberForm(TPreparedOperand& op, const TExpressionSyntax& syntax,
                                bool readsParts = true);
// Makes every name of e read where it stands, in the type it has then, and
// one not declared reported there, as for a name after a call: for a form
// read for one evaluation whose names are not all declared variables and
// arrays of the types read now. False when a name stands where it cannot be
// read so.
bool ReadNamesWhereTheyStand(TPreparedExpression& e, const TExpressionSyntax& syntax);
// Sets the marks (TExpressionMarks, TOperandMarks) of e and of every form
// inside it from what was read of them and from the shortcut test switch
// (core/expr/shortcut_marks.cpp), among them which operands a comparison
// reads where they stand (ReadShared, JoinedInPlace, PinnedInPlace); with
// the shortcuts off every mark is {},
// members are left to the executors' steps and calls get their argument
// text. Each reading path calls it once, at its end, when the form is
// final (General, Usable, PushesChecked, AllNamesLate set); the steps of a
// reading leave the forms they read unmarked. Subscripts read on their own
// and an element assignment's target are marked subscript by subscript.
void MarkShortcuts(TPreparedExpression& e);
// PrepareSubscripts without the marks: a step of a reading.
bool ReadSubscripts(TPreparedOperand& op, const std::string& written,
                    const TExpressionSyntax& syntax);
// Whether e compares or joins plain texts, which RunPlainTexts runs.
PlainTextShape PlainTextShapeOf(const TPreparedExpression& e);

// The low 32 bits of a 64-bit value, as a 32-bit form is made of it.
inline int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// --- Finding the names
// Whether an array of the type character holds what an element operand of
// the kind reads: numbers, strings, or for subscripts read on their own
// any of them, a hash array's texts, wide texts or memory areas.
inline bool ArrayFits(PreparedOperandKind kind, char type) {
  switch (kind) {
    case PreparedOperandKind::Element: return IsNumberTypeChar(type);
    case PreparedOperandKind::TextElement: return type == TypeChar::String;
    default:
      return type == TypeChar::Hash || type == TypeChar::String || type == TypeChar::Wide ||
             type == TypeChar::Area || IsNumberTypeChar(type);
  }
}
// The newest array of the name when it holds what an element operand of the
// kind reads (or numbers), else 0.
inline int32_t FindElementArray(const std::string& upperName, TVarLookup& memo,
                                PreparedOperandKind kind) {
  const int32_t index = FindArrayRemembered(upperName, memo);
  return index != 0 && ArrayFits(kind, ArrayTable[size_t(index)].TypeChar) ? index : 0;
}
inline int32_t FindNumberArray(const std::string& upperName, TVarLookup& memo) {
  return FindElementArray(upperName, memo, PreparedOperandKind::Element);
}
// Finds every variable and array the expression names, before anything is
// evaluated. False when one is not declared or not of the type read now.
// While the tables keep their shape, what was found stays right.
bool FindNames(const TPreparedExpression& e);
inline bool Resolve(const TPreparedExpression& e) {
  return e.ResolvedShape == VarTableShape || FindNames(e);
}

// --- Running
// The expression's LastName kept for the whole run (KeptName), for
// OperandName: found once, and again after LastName is read anew (which
// forgets the one kept).
inline const std::string* KeptLastName(const TPreparedExpression& e) {
  const std::string* kept = e.LastNameKept;
  if (!kept) e.LastNameKept = kept = KeptName(e.LastName);
  return kept;
}

// The operand's Written kept for the whole run, for OperandName (Written
// does not change once the operand is read).
inline const std::string* KeptWritten(const TPreparedOperand& op) {
  if (!op.WrittenKept) op.WrittenKept = KeptName(op.Written);
  return op.WrittenKept;
}

// Which number forms an evaluation makes. A value that waits for an operator
// or serves as an index needs only its float and 64-bit forms (the 32-bit
// form of every value here is the low half of its 64-bit form).
enum class Forms : uint8_t { Operand, Full, FullWithText };

// The 64-bit form of an operand read with Forms::Operand. Inside an
// evaluation a float or single keeps only its float form (its 64-bit form
// is that truncated, see DoubleToInt64), which the operators read; the
// evaluation of a whole expression with Forms::Operand makes it.
inline int64_t OperandInt64(const TRPar& r) {
  return r.ValueType == VT_FLOAT || r.ValueType == VT_SINGLE ? DoubleToInt64(r.FloatValue)
                                                             : r.Int64Value;
}

// The parameter block of the running evaluation.
extern const TParStack* EvaluationParams;

// The value in EvalResult as the next subscript of an array that is no hash
// array: no key text is made.
void AddIndex(TArrInfo& info);
// A system variable or member read by the executor's own step, which is
// told the type expected of it.
void ReadByStep(const TPreparedOperand& op, int mode = EvalMode::Any);
// A simple number variable's value in EvalResult with the forms an operand
// needs, as ReadSimpleVariable reads it (a float's 64-bit form is left to
// whoever reads it: see OperandInt64).
inline void ReadNumberVariable(int32_t index) {
  const TVar& var = VarTable[size_t(index)];
  const TValueCell& cell = *var.Cell;
  TRPar& r = EvalResult;
  r.AreaSize = 0;
  switch (var.TypeChar) {
    case TypeChar::Float:
      r.ValueType = VT_FLOAT;
      r.FloatValue = cell.Float;
      break;
    case TypeChar::Quad:
      r.ValueType = VT_INT64;
      r.Int64Value = cell.Quad;
      r.FloatValue = static_cast<double>(cell.Quad);
      break;
    case TypeChar::Single:
      r.ValueType = VT_SINGLE;
      r.SingleValue = cell.Single;
      r.FloatValue = cell.Single;
      break;
    default:  // "%" and "&"
      r.ValueType = var.TypeChar == TypeChar::Int ? VT_INT : VT_LONG;
      r.IntValue = cell.Int;
      r.Int64Value = cell.Int;
      r.FloatValue = cell.Int;
      break;
  }
}
// The 64-bit form of a simple number variable's value, as reading it gives.
inline int64_t NumberVariableInt64(int32_t index) {
  const TVar& var = VarTable[size_t(index)];
  const TValueCell& cell = *var.Cell;
  switch (var.TypeChar) {
    case TypeChar::Float: return DoubleToInt64(cell.Float);
    case TypeChar::Quad: return cell.Quad;
    case TypeChar::Single: return DoubleToInt64(cell.Single);
    default: return cell.Int;  // "%" and "&"
  }
}
// The index a subscript of its names found gives, when it is a number or a
// variable written without a sign: read without EvalResult, which reading
// it would leave with its value; false for any other subscript.
inline bool ReadLoneIndex(const TPreparedExpression& e, int32_t& index) {
  if (e.Operands.size() != 1) return false;
  const TPreparedOperand& op = e.Operands[0];
  if (op.Negate) return false;
  if (op.Kind == PreparedOperandKind::Variable) index = Low32(NumberVariableInt64(op.Found));
  else if (op.Kind == PreparedOperandKind::Number) index = Low32(op.Int64Value);
  else return false;
  return true;
}
// An element operand's value in EvalResult: its subscripts, then the element.
void ReadElement(const TPreparedOperand& op);
// The operand's value in EvalResult, before its sign, with the number forms
// asked for (never the texts; with Forms::Operand a float's 64-bit form is
// left out, see OperandInt64).
void LoadOperand(const TPreparedOperand& op, Forms forms);
// A number expression's value in EvalResult with the forms asked for.
void Evaluate(const TPreparedExpression& e, Forms forms);
// A whole-value expression: false when it was abandoned meanwhile. With a
// text expected (EvalMode::String or RawString) each operand is checked as
// it is read, and with RawString the first one, a text literal, keeps its
// escapes.
bool EvaluateWhole(const TPreparedExpression& e, int mode = EvalMode::Any);

// EvaluateWhole of an expression that compares two plain texts (literals
// and string variables) or joins them with "+", run on the texts where they
// stand; false, with nothing done, for any other expression or when a
// variable is no string variable now or may be read shared.
// Most expressions are none: they are told apart here, before the call.
bool RunPlainTextsOf(const TPreparedExpression& e, int mode);
inline bool RunPlainTexts(const TPreparedExpression& e, int mode) {
  return e.Marks.TextShape != TextShapeNone && RunPlainTextsOf(e, mode);
}

// The content of a bracket of whole values or a subscript, evaluated on its
// own one level deeper, its texts written; false when abandoned.
bool EvaluateOnItsOwn(const TPreparedExpression& content, int mode = EvalMode::Any);
// Whether the expression can run now: the room it needs, its names found.
inline bool ReadyToEvaluate(const TPreparedExpression& e) {
  if (!e.Usable) return false;
  // An expression nested in another's waiting entries, or one that could
  // fill the operator stack, is not run from its form.
  if (OperatorTop != OperatorBase || OperatorTop + e.StackNeed > OperatorStackSize) return false;
  return Resolve(e) && EnterPreparedEvaluation(e.Depth);
}
// The expression's value into EvalResult at the top of an evaluation, its
// operands checked against the type expected (see EvaluateWhole).
// False when the evaluation was abandoned meanwhile.
bool EvaluateTop(const TPreparedExpression& e, const TParStack& params,
                 int mode = EvalMode::Any);

// EvalResult waits on the operator stack with op at the given precedence,
// as the evaluators push a value that is no text: its number forms only.
// The caller has made sure of the room.
inline void PushNumberResult(const TOperator* op, uint8_t precedence) {
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  e.FloatValue = EvalResult.FloatValue;
  e.Int64Value = EvalResult.Int64Value;
  e.ValueType = EvalResult.ValueType;
  e.Head.Reset();
  e.Operator = op;
  e.Precedence = precedence;
}

}  // namespace PreparedEngine
