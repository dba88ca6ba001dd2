// Prepared expressions: a number expression read from its text once and
// evaluated from that reading on every run, by the evaluator's own steps
// (variable and element reading, number forms, operator precedence and
// arithmetic) but without re-reading the text or writing the texts of
// intermediate values. One form serves both executors: the interpreter reads
// it from source text, the runtime from coded text (each through its own
// TExpressionSyntax), and both run it with the code here, so the two agree
// by construction.
//
// Operands are number literals, simple number variables, elements of number
// arrays (one to three index expressions), bracketed expressions, the
// number parameter functions %(n), &(n) and !(n) of a written slot, system
// variables whose value is a number and whose reading runs no program code,
// and number members of memory-area variables (name#.member), each with an
// optional sign; system variables and members are read by the executor's
// own step on every run. At the top level of an expression they may also be
// text literals, simple string variables, function calls (built-in and user
// functions, whose arguments are prepared expressions of their own) and the
// other system variables and members; such an expression runs every operand
// and operator with the text path's own steps on whole values. Anything else, and any run where a name is not
// a declared variable or array of the type it was read as, takes the text
// path, so behaviour stays that of the text path.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/element_member.h"
#include "core/evaluator.h"
#include "core/expression_syntax.h"
#include "core/member_access.h"
#include "core/operators.h"
#include "core/plain_member.h"
#include "core/values.h"
#include "core/variables.h"

// Whether the executors build and run prepared forms at all. A test switch:
// TOLMIC_PREPARED=0 in the environment at start-up sends every line of both
// executors down the text path, so that tests/run_programs.py --differential
// can compare the two paths. Read once.
bool PreparedFormsEnabled();

// A parameter slot's number written as one or two digits, below the number
// of slots.
bool ReadSlotDigits(const std::string& digits, int32_t& slot);

enum class PreparedOperandKind : uint8_t {
  Number, Variable, Element, Bracket, ParamSlot,
  // A system variable whose value is a number and whose reading runs no
  // program code; a number member of a memory-area variable.
  SystemNumber, MemberNumber,
  Text, TextVariable, Call,  // at the top level only
  TextElement,               // an element of a string array: at the top level only
  WholeBracket,              // a bracket holding whole values: at the top level only
  // An element whose subscripts hold whole values (a hash array's keys, or
  // texts and calls in any array's subscripts), each read on its own as the
  // evaluator reads a subscript: at the top level only.
  KeyedElement,
  SystemValue, MemberValue,  // the other system variables and members: at the top level only
  AreaVariable,              // a memory-area variable, its block's address: at the top level only
};

struct TPreparedExpression;

struct TPreparedOperand {
  PreparedOperandKind Kind = PreparedOperandKind::Number;
  bool Negate = false;            // written with a leading "-"
  std::string Written;            // the operand as the evaluator names it
  std::string Key;                // a variable: upper-cased and scrambled; an element: the array's upper-case name
  mutable TVarLookup Lookup;      // where the variable or array was found last
  mutable int32_t Found = 0;      // the variable or array the last run found
  std::vector<TPreparedExpression> Parts;  // an element: its indexes; a bracket: its content
  // A number: its forms; a parameter slot: the type read; a system
  // variable: the type its first character presets.
  uint8_t ValueType = VT_NONE;
  int32_t IntValue = 0;           // a parameter slot: its number
  int64_t Int64Value = 0;
  float SingleValue = 0;
  double FloatValue = 0;
  // A text literal: its text. A call: the argument text its evaluator hands
  // the call. A system variable or member: the text its evaluator hands the
  // step that reads it.
  std::string Text;
  // A text literal holding "\": its escapes are expanded by the setting in
  // force each time it is read.
  bool Escaped = false;
  // A system variable or member: the executor's step that reads it, and
  // whether reading it may run program code (as a call may).
  void (*ReadStep)(const TParStack& params, int mode) = nullptr;
  bool RunsCode = false;
  // A member of a "#" variable written without subscripts ("P#.X!", ".X!"):
  // the lookup both executors' steps come to, made ready (see
  // core/plain_member.h).
  std::shared_ptr<TPlainMember> PlainMember;
  // A member of an array's element ("R#[I%].X!"): its array and member
  // found ready (see core/element_member.h).
  std::shared_ptr<TElementMemberSite> ElementMember;
  // A simple variable or an element after a call in the same expression:
  // its variable or array looked up again when it is read, as the code the
  // call ran may have changed what the name stands for.
  bool LateLookup = false;
  // A call: the executor's function code and line target, how it runs, and
  // its arguments each read whole (when every one could be) with the list
  // they were read from and where each begins in it.
  uint8_t Code = 0;
  int32_t Target = 0;
  bool (*RunCall)(const TPreparedOperand& op, const TParStack& params) = nullptr;
  bool ArgumentsPrepared = false;
  bool CallsBuiltin = false;
  bool CallsMethod = false;
  std::vector<TPreparedExpression> Arguments;
  std::string ArgumentList;
  std::vector<size_t> ArgumentStarts;
};

// Operand 0, then operator i before operand i + 1.
struct TPreparedOperator {
  const TOperator* Operation = nullptr;
  uint8_t Precedence = 0;
};

struct TPreparedExpression {
  TPreparedExpression() = default;
  TPreparedExpression(TPreparedExpression&&) = default;
  TPreparedExpression& operator=(TPreparedExpression&&) = default;
  // Names points into the operands: a copy would point into the original.
  TPreparedExpression(const TPreparedExpression&) = delete;
  TPreparedExpression& operator=(const TPreparedExpression&) = delete;

  bool Usable = false;
  std::vector<TPreparedOperand> Operands;
  std::vector<TPreparedOperator> Operators;
  std::string LastName;     // OperandName after an evaluation: its last plain operand
  char LastDelimiter = ' ';  // EvalResult.Delimiter after it: ")" after a closing bracket
  int32_t Depth = 0;        // evaluations nested below this one (brackets, indexes)
  int32_t StackNeed = 0;    // operator-stack entries it may hold at once
  // Every variable and element operand at any depth, in reading order: the
  // names a run looks up before it evaluates anything.
  std::vector<const TPreparedOperand*> Names;
  mutable uint32_t ResolvedShape = 0;  // the table shape the names were last found in
  bool ReadsElements = false;  // an element read may raise an error
  // An operator, call, system variable or member may raise an error (a
  // system variable may also change what it reports).
  bool MayRaise = false;
  // Its operands are read as whole values (texts, calls or the joining
  // operator): every step is the text path's own.
  bool General = false;
  bool EndsInCall = false;     // its last operand is a call, which sets OperandName and the delimiter
  // A text literal with escapes stands in it: a reading that keeps escapes
  // (raw text) is left to the text path.
  bool HasEscapes = false;
};

// LET name = expression, for a simple number or string variable or an
// element of a number array whose indexes read only numbers and simple
// variables.
// A typed member of an element of a memory-area array as an assignment's
// target ("R#[I% + 1].X!"), its subscripts prepared (see
// core/area_assignment.h).
struct TElementMember {
  std::string Target;           // upper-cased, as the errors name it
  TElementMemberSite Site;      // the array, object part and member
  TMemberTarget Parts;          // object part, member, and the array's name for error 215
  TPreparedOperand Subscripts;  // the subscripts: its parts
};

struct TPreparedLet {
  bool Usable = false;
  bool IsElement = false;
  bool IsText = false;        // a simple string variable
  bool IsMember = false;      // a typed member of a "#" variable (Member)
  bool IsElementMember = false;  // a typed member of an array's element (ElementMember)
  std::string Key;            // a variable: upper-cased and scrambled; an element: the array's name
  mutable TVarLookup Lookup;  // where the variable or array was found last
  mutable TPlainMember Member;
  mutable TElementMember ElementMember;
  // A member target: the text after the "=", which LET leaves to be read
  // when the member is found.
  std::string ValueText;
  std::vector<TPreparedExpression> Indexes;
  TPreparedExpression Value;
};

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
// list item: the text path reports it).
bool PrepareSubscripts(TPreparedOperand& op, const std::string& written,
                       const TExpressionSyntax& syntax);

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

// Whether a handler's terminator also ends an item at its own character,
// besides "," and ";": the "-" and ">" between the corners of the
// coordinate forms, the "=" of area writes and INI entries, and ";".
inline bool IsItemStop(char t) { return t == '-' || t == '>' || t == '=' || t == ';'; }

// Reads one item of a statement's list off the front of text, up to a
// top-level "," or ";", the stop character (IsItemStop; TermListItem for
// none) or the end: how many characters it took (the separator is not
// among them); e stays unusable when the item holds anything the form
// leaves to the text path.
size_t PrepareListItem(TPreparedExpression& e, const std::string& text,
                       const TExpressionSyntax& syntax, char stop = TermListItem);

// Reads the arguments of a LET statement ("target = value"); equals is
// where the target's "=" stands.
void PrepareLet(TPreparedLet& let, const std::string& args, size_t equals,
                const TExpressionSyntax& syntax = SourceSyntax);
void PrepareLet(TPreparedLet& let, const std::string& args);

// Evaluates the expression into EvalResult, as the text path's evaluation of
// the rest of the statement would leave it; params is the parameter block
// the parameter functions read. False, having done nothing, when
// a name is not a declared variable or array of a number type now or the
// evaluation could not nest: the caller then takes the text path.
bool EvalPreparedExpression(const TPreparedExpression& e, const TParStack& params);

// The two steps of EvalPreparedExpression, for a caller with work to do
// between them that runs no program code: whether the expression can run now
// (its names found), and its evaluation once it can.
bool PreparedExpressionReady(const TPreparedExpression& e);
void EvalReadyExpression(const TPreparedExpression& e, const TParStack& params);

// Runs the prepared LET; false, having done nothing, when the text path
// must run it (see EvalPreparedExpression; also a target that is not of a
// number type now, or an element position the text path would refuse).
bool RunPreparedLet(const TPreparedLet& let, const TParStack& params);

// Whether the expression is one operand that is no bracket: a text
// expected of it is checked on that operand alone, as the text path checks
// each operand it reads.
bool IsSingleOperand(const TPreparedExpression& e);

// Evaluates the argument of a prepared call of a built-in function that
// StatementArgs begins with, argument next or a later one (a handler may
// skip one, as IF does), which the handler reads with the terminator and
// mode given, as the text path reads it off StatementArgs: EvalResult
// (texts written), the delimiter and StatementArgs after it; next then
// follows it. False, having done nothing, when the prepared form cannot
// stand for the text: StatementArgs not beginning where an argument does,
// another terminator than the text would give, a mode other than any value
// or a text (a text only of a single operand, whose type the text path
// checks operand by operand), or names not found.
// numberWanted: the handler takes only the number forms of the value at
// once, so the texts of a number may wait (see WritePendingResultTexts);
// formatting a float for nothing costs more than the rest of a call.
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

// Puts the statement's texts into StatementArgs and StatementKeyword where
// the executor left them out: the text path and the trace read them there.
void TakeStatementTexts();

// Evaluates the statement's argument text as its condition, through
// StatementPrepared when it runs, else the text path; true when the 32-bit
// form of the value is not 0.
bool EvalStatementCondition(const TParStack& params);

// Evaluates the statement's argument text as its value, through
// StatementPrepared when it runs, else the text path.
void EvalStatementValue(const TParStack& params);

// The evaluator's checks on entering an evaluation with `depth` levels
// nested below it, without running one: the nesting it may reach, the room
// on the native stack, and the state an entered evaluation leaves behind.
// False when an evaluation now would fail on its nesting.
bool EnterPreparedEvaluation(int32_t depth);

// EvalResult waits on the operator stack with op at the given precedence,
// as the evaluators push a value that is no text: its number forms only.
// The caller has made sure of the room.
inline void PushNumberResult(const TOperator* op, uint8_t precedence) {
  TOperatorEntry& e = OperatorStack[++OperatorTop];
  e.FloatValue = EvalResult.FloatValue;
  e.Int64Value = EvalResult.Int64Value;
  e.ValueType = EvalResult.ValueType;
  e.Lend = nullptr;
  e.Operator = op;
  e.Precedence = precedence;
}

