// The entry points of the prepared form (core/expr/form.h): reading an
// expression, a list item or a subscript once, and running what was read,
// for the executors, the statement handlers and the evaluator. Both
// executors keep their forms beside their lines (core/expr/statement_forms.h).
#pragma once
#include <cstdint>
#include <string>

#include "core/evaluator.h"
#include "core/expr/form.h"
#include "core/expr/syntax.h"
#include "core/stack_room.h"
#include "core/values.h"

// Whether the executors keep prepared forms. A test switch: with
// TOLMIC_PREPARED=0 in the environment at start-up no form is kept (no
// prepared line, item or argument): every expression is read again each
// time it is evaluated and run by the same engine, so that
// tests/run_programs.py --differential can show that what is kept stands
// for what is read. Read once, at start-up.
extern const bool KeepPreparedForms;
inline bool PreparedFormsEnabled() { return KeepPreparedForms; }

// A parameter slot's number written as one or two digits, below the number
// of slots.
bool ReadSlotDigits(const std::string& digits, int32_t& slot);

// --- Reading
// Whether name is a simple variable's name of the type character given:
// ASCII letters, digits and "_", not beginning with a digit.
bool IsNameOfType(const std::string& name, char type);

// Whether op reads as a number operand, its forms into v. EvalResult, which
// the reading writes, is left as it was.
bool ReadNumberForms(const std::string& op, TRPar& v);

// Reads text (the rest of a statement after any target) as a prepared
// expression; Usable stays false when it holds anything else.
void PrepareExpression(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax = SourceSyntax);

// Reads the subscripts of an array name written with them ("name[...]"),
// each as an expression of its own, into op's parts, as ParseIndex reads
// them: the text between the first "[" and the last character, trimmed
// where blanks are insignificant. False when one is of a form left to the
// text path, may run program code, or is missing (an empty subscript or
// list item: EvalParam's reading reports it).
bool PrepareSubscripts(TPreparedOperand& op, const std::string& written,
                       const TExpressionSyntax& syntax);

// Whether a handler's terminator also ends an item at its own character,
// besides "," and ";": the "-" and ">" between the corners of the
// coordinate forms, the "=" of area writes and INI entries, and ";".
inline bool IsItemStop(char t) { return t == '-' || t == '>' || t == '=' || t == ';'; }

// The character an item read for terminator t is read up to besides ","
// and ";": the terminator itself for ")" and the stop characters,
// TermListItem (none) for the others.
inline char ItemStop(char t) { return t == ')' || IsItemStop(t) ? t : TermListItem; }

// Reads one item of a statement's list off the front of text for an
// evaluation asked for terminator t: up to a top-level "," or ";", the
// stop character (ItemStop) or the end; how many characters it took (the
// separator is not among them). With ")" it reads an argument of a list: up
// to a top-level ",", ";" or ")" or the end. An item may also end before a
// text that is no operator (EndsBeforeText); with TermOneOperand it is one
// operand. Whatever stands in the text is read: an operand missing or empty
// is of kind Nothing, one not taken apart is read from its text when the run
// reaches it. A shallow reading also leaves every operand that nests
// evaluations (brackets, elements, parameter slots) to its text, so that
// the run nests evaluations as the text's own step does, each checked for
// room as it starts.
size_t PrepareListItem(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax, char terminator, bool shallow = false);

// --- Running
// ParseIndex's evaluation of the subscripts of name into info from their
// prepared form (see PrepareSubscripts): each value added with
// AddSubscriptValue, EvalResult left with the last and its delimiter as it
// was, the name cut back to the array's. False, having done nothing, when a
// name is not found now or the room is lacking.
bool EvalPreparedSubscripts(const TPreparedOperand& op, const TParStack& params,
                            std::string& name, TArrInfo& info);

// The subscripts of an element of an array that is no hash array, from
// their prepared form (see PrepareSubscripts), as ParseIndex evaluates
// them, but a number's texts waiting (EvalResultTextsPending) and no key
// made: EvalResult left with the last one's value and its delimiter as it
// was. False, having done nothing, when a name is not found now or the
// room is lacking.
bool EvalPreparedIndexes(const TPreparedOperand& op, const TParStack& params, TArrInfo& info);

// The member of an array's element that a member step reads now, whose
// subscripts are prepared (its parts); null otherwise.
extern const TPreparedOperand* MemberSubscripts;

// ParseIndex(params, name, info) for the element whose member the step
// reads, from the prepared subscripts (see EvalPreparedSubscripts). False,
// having done nothing, when there are none for that name.
bool EvalMemberSubscripts(const TParStack& params, std::string& name, TArrInfo& info);

// Evaluates the expression into EvalResult, as EvalParam's reading of
// the rest of the statement would leave it; params is the parameter block
// the parameter functions read. False, having done nothing, when
// a name is not a declared variable or array of a number type now or the
// evaluation could not nest: the caller then takes EvalParam's reading.
bool EvalPreparedExpression(const TPreparedExpression& e, const TParStack& params);

// The same with the type expected of the value (an EvalMode), each operand
// checked as it is read, a bracket's own operands too.
// abandoned, when given, tells whether the evaluation was abandoned
// meanwhile (its value and text dropped).
bool EvalPreparedExpressionInMode(const TPreparedExpression& e, const TParStack& params, int mode,
                                  bool* abandoned = nullptr);

// The same for a form read shallow (PushesChecked), which runs wherever the
// evaluation's own checks let one start: its names found, the nesting and
// native stack checked by the caller; waiting entries of an enclosing
// evaluation stay below its own.
void EvalShallowExpression(const TPreparedExpression& e, const TParStack& params, int mode,
                           bool* abandoned);

// The two steps of EvalPreparedExpression, for a caller with work to do
// between them that runs no program code: whether the expression can run now
// (its names found), and its evaluation once it can.
bool PreparedExpressionReady(const TPreparedExpression& e);
void EvalReadyExpression(const TPreparedExpression& e, const TParStack& params);

// Evaluates the argument of a prepared call of a built-in function that
// StatementArgs begins with, argument next or a later one (a handler may
// skip one, as IF does), which the handler reads with the terminator and
// mode given, as EvalParam's reading reads it off StatementArgs: EvalResult
// (texts written), the delimiter and StatementArgs after it; next then
// follows it. False, having done nothing, when the prepared form cannot
// stand for the text: StatementArgs not beginning where an argument does,
// another terminator than the text would give, a mode other than any value
// or a text (a text only of a single operand, whose type EvalParam's reading
// checks operand by operand), or names not found.
// numberWanted: the handler takes only the number forms of the value at
// once, so the texts of a number may wait (see WritePendingResultTexts);
// formatting a float for nothing costs more than the rest of a call.
// EvalPreparedArgument of argument i, once it is known to be the one the
// handler reads next: StatementArgs is left as it is.
bool EvalPreparedArgumentAt(const TPreparedOperand& call, size_t i, const TParStack& params,
                            char terminator, int mode, bool numberWanted);
bool EvalPreparedArgument(const TPreparedOperand& call, size_t& next, const TParStack& params,
                          char terminator, int mode, bool numberWanted = false);

// The prepared form of the current statement's whole argument text, when
// the executor has one: a condition statement evaluates it in place of its
// text. Set by the executor before the statement's handler runs, cleared
// after it.
extern const TPreparedExpression* StatementPrepared;

// The statement's argument text and keyword, when the executor has not put
// them into StatementArgs and StatementKeyword, for a statement that runs
// from its prepared form; null otherwise. Set and cleared like
// StatementPrepared.
extern const std::string* StatementPreparedArgs;
extern const std::string* StatementPreparedKeyword;

// Puts the statement's prepared form and texts aside while code in between
// runs, which starts with none of them, and gives them back when it ends,
// also when an exception leaves it.
class TStatementFormsAside {
 public:
  TStatementFormsAside()
      : prepared_(StatementPrepared), args_(StatementPreparedArgs),
        keyword_(StatementPreparedKeyword) {
    StatementPrepared = nullptr;
    StatementPreparedArgs = nullptr;
    StatementPreparedKeyword = nullptr;
  }
  ~TStatementFormsAside() {
    StatementPrepared = prepared_;
    StatementPreparedArgs = args_;
    StatementPreparedKeyword = keyword_;
  }
  TStatementFormsAside(const TStatementFormsAside&) = delete;
  TStatementFormsAside& operator=(const TStatementFormsAside&) = delete;

 private:
  const TPreparedExpression* const prepared_;
  const std::string* const args_;
  const std::string* const keyword_;
};

// Puts the statement's texts into StatementArgs and StatementKeyword where
// the executor left them out: EvalParam's reading and the trace read them there.
void TakeStatementTexts();

// Evaluates the statement's argument text as its condition, through
// StatementPrepared when it runs, else EvalParam's reading; true when the 32-bit
// form of the value is not 0.
bool EvalStatementCondition(const TParStack& params);

// Evaluates the statement's argument text as its value, through
// StatementPrepared when it runs, else EvalParam's reading.
void EvalStatementValue(const TParStack& params);

// The evaluator's checks on entering an evaluation with `depth` levels
// nested below it, without running one: the nesting it may reach, the room
// on the native stack, and the state an entered evaluation leaves behind
// (as entering and leaving one level would: evaluations marked abandoned
// above the current level are forgotten). False when an evaluation now
// would fail on its nesting.
inline bool EnterPreparedEvaluation(int32_t depth) {
  // The room a nested activation needs covers what an evaluation needs.
  if (EvalNesting + depth >= MaxEvalNesting || NativeStackNearlyFull()) return false;
  if (AbandonedUpTo > EvalNesting) AbandonedUpTo = EvalNesting;
  return true;
}
