// The prepared form of an expression: its operands and operators as read
// once from the text of either executor, with what a run needs to know of
// them. An operand is a number, a variable, an element, a bracket, a
// parameter slot, a system variable, a member, a text literal, a string or
// memory-area variable or a call; at the top level of an expression its
// values may be whole (texts, calls), deeper down only numbers. Reading is
// core/expr/reading.cpp (each operand core/expr/reading_operands.cpp),
// running core/expr/number_run.cpp and core/expr/whole_run.cpp, the entry
// points core/expr/entry_points.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/expr/element_member.h"
#include "core/head_lines.h"
#include "core/expr/plain_member.h"
#include "core/operators.h"
#include "core/values.h"
#include "core/variables.h"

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
  // A whole array "name[]", looked up where it is read: at the top level only.
  WholeArray,
  // An operand of a form the reading does not take apart (a bracket nested
  // deeper than it reads, a name of other characters, a call or member of
  // another form): read from its text by the executor's own step each time
  // the run reaches it, at the top level only.
  TextOperand,
  // No operand where one must stand, at the top level of an item only: an
  // empty one (no value; its type is checked), "()" (no value; its reading
  // drops the rest of the text) or a missing argument (error 212 when the
  // run reaches it; the expression ends there).
  Nothing,
};

// The values of TExpressionMarks::TextShape.
enum PlainTextShape : uint8_t { TextShapeNone = 0, TextShapeCompare, TextShapeJoin };

// The marks a run keys on: what it may take besides the general path,
// decided once where the form is read, after its reading is final
// (MarkShortcuts, core/expr/shortcut_marks.cpp, the one place a form's
// reading asks the shortcut switch), and never worked out again while it
// runs. Every field's
// default is the general path, so a form never marked, and every form read
// with the shortcuts switched off, takes none: its marks equal {}. A new
// mark keeps that rule (see docs/engine.md, "Adding a shortcut").
struct TExpressionMarks {
  // Whether the run may take the engine's shortcuts: numbers combined on
  // their number forms, runs of numbers on the operator stack, quiet
  // subscripts. Without them every operand is read whole and every
  // operator runs by its full step.
  bool TakesShortcuts = false;
  // Whether it compares or joins plain texts (see RunPlainTexts).
  uint8_t TextShape = TextShapeNone;
  // Two operands that may be whole numbers joined by an operator the pair
  // of whole numbers runs (see EvaluateWholePair, which alone decides): a
  // form of any other shape does not try it.
  bool MayBeWholePair = false;
  // Its value may hold a shared text (see core/value_text.h): a form of
  // whole values whose first operand is no prepared call of a user
  // procedure (which hands its value back whole). A shared read is opened
  // for it only then; without one its text is copied.
  bool MayBeSharedText = false;
  // One variable written without a sign: as a subscript it is read in
  // place (ReadNumberVariable), not by an evaluation.
  bool LoneVariable = false;
  bool operator==(const TExpressionMarks&) const = default;
};

struct TOperandMarks {
  // A string variable, element or hash value read shared where it stands:
  // a comparison's operand, or a piece of a join ("+" or "$") that a
  // comparison has as its left operand, as the form's precedences make
  // them (the comparison reads the pieces where they stand, see
  // ApplyOperator and core/expr/compared_join.h).
  bool ReadShared = false;
  // A piece after the first of a join that a comparison has as its left
  // operand: a text joins the waiting join's pieces as it stands.
  bool JoinedInPlace = false;
  // Read shared, it is read in place even where the program holds its
  // address: nothing after it up to its comparison's end runs program code.
  bool PinnedInPlace = false;
  // An element of a number array read in place from its indexes
  // (ReadNumberElement), not by the general element read.
  bool ElementInPlace = false;
  // A call with prepared arguments: how many of its arguments, counted from
  // the last, are followed by none that runs program code (the last one
  // always is); 0: none. A text argument among them may be read in place
  // even where the program holds its address: nothing can write it before
  // the handler is done (see NextArgumentsQuiet).
  uint8_t QuietArguments = 0;
  bool operator==(const TOperandMarks&) const = default;
};

struct TPreparedExpression;
struct TBuiltinFunction;

struct TPreparedOperand {
  PreparedOperandKind Kind = PreparedOperandKind::Number;
  bool Negate = false;            // written with a leading "-"
  uint32_t StraysBefore = 0;      // operators written where it begins, reported when it is read
  // Of kind Nothing: a missing argument; "()".
  bool MissingArgument = false;
  bool DropsRest = false;
  // What its run may take besides the general path (see TOperandMarks);
  // kept here, where it fills the room before the next field, so that an
  // operand stays six cache lines long.
  TOperandMarks Marks;
  std::string Written;            // the operand as the evaluator names it
  // Written kept for the whole run, as OperandName names it (see
  // KeptWritten); made on the first run.
  mutable const std::string* WrittenKept = nullptr;
  std::string Key;                // a variable: upper-cased and scrambled; an element: the array's upper-case name
  mutable TVarLookup Lookup;      // where the variable or array was found last
  mutable int32_t Found = 0;      // the variable or array the last run found
  mutable int32_t FoundInFrame = 0;  // Found less the frame's mark, when the frame declared it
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
  // core/expr/plain_member.h).
  std::shared_ptr<TPlainMember> PlainMember;
  // A member of an array's element ("R#[I%].X!"): its array and member
  // found ready (see core/expr/element_member.h).
  std::shared_ptr<TElementMemberSite> ElementMember;
  // A simple variable or an element after a call in the same expression:
  // its variable or array looked up again when it is read, as the code the
  // call ran may have changed what the name stands for.
  bool LateLookup = false;
  // A text operand: it is a call as its text reads (the call leaves the
  // delimiter).
  bool TextCall = false;
  // A call: the executor's function code and line target, how it runs, and
  // its arguments each read whole (when every one could be) with the list
  // they were read from and where each begins in it.
  uint8_t Code = 0;
  int32_t Target = 0;
  // A call of a user procedure by name: its head line as found last.
  mutable TKnownHead KnownProcedure;
  bool (*RunCall)(const TPreparedOperand& op, const TParStack& params) = nullptr;
  bool ArgumentsPrepared = false;
  bool CallsBuiltin = false;
  bool CallsMethod = false;
  // The built-in function a call that CallsBuiltin names, found by its
  // first run (the built-in names never change).
  mutable const TBuiltinFunction* Builtin = nullptr;
  // Whether a built-in call's handler reads the arguments by their place
  // (see ReadsArgumentsByPlace): -1 until its first run.
  mutable int8_t ArgumentsByPlace = -1;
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
  // LastName kept for the whole run, as OperandName names it (see
  // KeptLastName); made on the first run.
  mutable const std::string* LastNameKept = nullptr;
  char LastDelimiter = ' ';  // EvalResult.Delimiter after it: ")" after a closing bracket
  int32_t Depth = 0;        // evaluations nested below this one (brackets, indexes)
  int32_t StackNeed = 0;    // operator-stack entries it may hold at once
  // Every variable and element operand at any depth, in reading order: the
  // names a run looks up before it evaluates anything.
  std::vector<const TPreparedOperand*> Names;
  mutable uint32_t ResolvedShape = 0;  // the table shape the names were last found in
  // The frame shape and the count of the frame's own variables the names
  // were last found in when the frame declared every one of them (else 0).
  mutable uint32_t ResolvedFrameShape = 0;
  mutable int32_t ResolvedFrameCount = 0;
  bool ReadsElements = false;  // an element read may raise an error
  // An operator, call, system variable or member may raise an error (a
  // system variable may also change what it reports).
  bool MayRaise = false;
  // Its operands are read as whole values (texts, calls or the joining
  // operator), each with its texts, sign and type check.
  bool General = false;
  bool EndsInCall = false;     // its last operand is a call, which sets OperandName and the delimiter
  // Every name is looked up where it is read, in the type it has then, and
  // one not declared is reported there (see ReadNamesWhereTheyStand).
  bool AllNamesLate = false;
  // Read off the front of a statement's arguments, it ends before a text
  // that is no operator, which is left to the statement's reader.
  bool EndsBeforeText = false;
  // Read shallow, to run where the operator stack may lack room: every
  // operator pushed checks it, and a full stack abandons the expression.
  bool PushesChecked = false;
  // What its run may take besides the general path (see TExpressionMarks).
  TExpressionMarks Marks;
};

// Whether the value of e may hold a shared text (see core/value_text.h),
// so that a shared read is opened for it: as its form marks it, and
// without a form (null, or one its reading did not take), always.
inline bool MayBeSharedText(const TPreparedExpression* e) {
  return !e || !e->Usable || e->Marks.MayBeSharedText;
}

// The kinds that name a variable or array themselves, by what they read.
inline bool IsWholeVariableKind(PreparedOperandKind kind) {
  // A simple variable read whole: a string or a memory area.
  return kind == PreparedOperandKind::TextVariable || kind == PreparedOperandKind::AreaVariable;
}
inline bool IsMemberKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::MemberNumber || kind == PreparedOperandKind::MemberValue;
}
inline bool IsElementKind(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Element || kind == PreparedOperandKind::TextElement ||
         kind == PreparedOperandKind::KeyedElement;
}
inline bool NamesItself(PreparedOperandKind kind) {
  return kind == PreparedOperandKind::Variable || IsElementKind(kind) ||
         IsWholeVariableKind(kind) || IsMemberKind(kind);
}
// Whether the operand is read by an executor's step: a system variable or
// a member.
inline bool IsStepKind(PreparedOperandKind kind) {
  return IsMemberKind(kind) || kind == PreparedOperandKind::SystemNumber ||
         kind == PreparedOperandKind::SystemValue;
}
