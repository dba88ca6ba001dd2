// The expression evaluator's entry and state. EvalParam takes one
// expression off the front of StatementArgs, runs its prepared form (kept
// for the statement or the call, or read now; see core/expr/) with the
// operators applied by precedence on the operator stack, and leaves the
// value in EvalResult in all representations.
#pragma once
#include <cstdint>
#include <string>

#include "core/operand_name.h"
#include "core/values.h"

// Expected types of EvalParam.
namespace EvalMode {
constexpr int Any = 0;
constexpr int String = 1;        // the value must be a string or wide string
constexpr int RawString = 9;     // as String; a leading literal keeps its escapes
constexpr int Reference = 11;    // a simple "%" or "&" variable: its cell address
constexpr int WholeArray = 20;   // an array name followed by "[]"
}  // namespace EvalMode

// Terminators besides "," ")" and other single characters: the rest of the
// statement, one item of a list, and exactly one operand.
constexpr char TermRest = ' ';
constexpr char TermListItem = 'p';
constexpr char TermOneOperand = 'o';

// The character that ends an operand's text for a terminator: none (0) for
// the rest of the statement, one list item or one operand, which end at the
// operand's own end; the terminator itself for every other.
inline char OperandEndStop(char terminator) {
  return (terminator == TermListItem || terminator == TermOneOperand || terminator == TermRest)
             ? 0
             : terminator;
}

// A parsed subscript.
struct TArrInfo {
  int32_t Index1 = 0;    // -1 for name[] (the whole array)
  int32_t Index2 = 0;
  int32_t Index3 = 0;
  std::string HashKey;   // the text forms of all subscripts joined by HASHDEL
  bool NoIndex = false;  // the brackets were empty
  int32_t IndexCount = 0;
};

// The trimmed text of the last operand read as a literal, number, system
// variable or variable (the detail of error 216).
extern TOperandName OperandName;

// Nesting of evaluations now running, and its limit: deeper nesting is error
// 114 and abandons the expression.
extern int32_t EvalNesting;
constexpr int32_t MaxEvalNesting = 5000;

// An expression is abandoned (operator stack full, nesting too deep) by
// marking every evaluation now running at or below the current level, when
// the syntax abandons the enclosing evaluations: each of them drops its
// waiting operators and its text when control comes back to it. The mark is
// the highest level abandoned; evaluations started later, at any level, run
// normally.
extern int32_t AbandonedUpTo;

// One level of evaluation as EvalParam enters it, for the length of its
// life: the nesting one deeper, and the marks of abandoned evaluations at
// this level and above forgotten.
class TEvalLevel {
 public:
  TEvalLevel();
  ~TEvalLevel();
  TEvalLevel(const TEvalLevel&) = delete;
  TEvalLevel& operator=(const TEvalLevel&) = delete;
};

// Whether the statement keyword is one of the declarations, in which a name
// not declared yet is no error.
bool IsDeclarationKeyword(const std::string& keyword);

// Whether an evaluation run meanwhile (a function it called) abandoned the
// current level too: the expression at this level is then dropped.
bool EvaluationAbandoned();
// Abandons the evaluation now running, as a full operator stack or too deep
// a nesting does: its waiting operators, value and text dropped, and the
// evaluations it is nested in marked where the executor's syntax abandons
// them too.
void AbandonEvaluation();

// Evaluates one expression off the front of StatementArgs into EvalResult
// and takes the terminator after it off too. Returns true when the first
// operand was a string literal.
bool EvalParam(const TParStack& params, char terminator, int mode);
// The same, leaving the texts of a number value waiting where its form
// leaves them (EvalResultTextsPending): for a reader that stores the number
// forms alone, as the argument reader of a procedure call does.
bool EvalParamLeavingTexts(const TParStack& params, char terminator, int mode);

// Whether a value of the type may stand where the mode asks (after RawString
// became String): a string or wide string for String, a reference for
// Reference, a whole array for WholeArray; for any other mode any value but
// a reference or other address form (types 11 to 19).
bool ResultFitsMode(uint8_t type, int mode);

// The missing argument as both evaluators find it before an operand (never
// for a list item): the text is empty, or begins with the terminator (not
// for a single operand). Then error 212, the terminator is taken off and
// becomes EvalResult's delimiter, and the result is true.
bool TakeMissingArgument(char terminator);

// The end of an expression in both evaluators: the operators still waiting
// above the operator-stack base are applied with applyOperator, a closing
// ")" or "()" left over is dropped, and a list item that used up the text
// sets LastItemFlag (its delimiter " " unless it was "," or ";").
void FinishExpression(char terminator, void (*applyOperator)());

// Evaluates text as an expression of its own (operators of the caller stay
// pending), keeping StatementArgs and the operator-stack base.
bool EvalBracket(const TParStack& params, const std::string& text, int mode, char terminator);

// 1-based position of the character that ends the first operand of text;
// its length plus 1 when the operand runs to the end.
int FindOperandEnd(const std::string& text, char terminator);

// Evaluates the subscript of name (which must hold "[") into info and cuts
// name back to the trimmed part before "[".
void ParseIndex(const TParStack& params, std::string& name, TArrInfo& info);

// The two steps of reading a subscript that both evaluators share: info
// emptied for a new subscript (no indexes, no key, brackets not empty), and
// the value in EvalResult taken as its next index: the first three fill
// Index1..Index3, every one joins the hash key, after HASHDEL from the second
// on.
void ResetArrayInfo(TArrInfo& info);
void AddSubscriptValue(TArrInfo& info);

// Drops StatementArgs up to and including the next top-level delimiter,
// evaluating nothing.
void SkipPastDelimiter(char delimiter);

// "," when the first top-level "," of text comes before its first top-level
// ")", else ")".
char FirstArgDelimiter(const std::string& text);
