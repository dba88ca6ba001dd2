// How an executor's program text is written, in one table per spelling:
// the interpreter's source text (SourceSyntax) and the runtime's coded text
// (its own file). The evaluator reads an expression's text with the table of
// the running executor (ExecutorSyntax), and the prepared form is read with
// the table of the text it comes from; statements and functions that read
// their arguments themselves ask the executor's table too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/values.h"

struct EvalScratch;
struct TOperator;
struct TPreparedOperand;

// What an executor's system-variable reader finds in an operand.
enum class SystemVarReading : uint8_t {
  NotOne,
  Refused,   // one of a form left to the text step
  Number,    // its value is always a number, and reading it runs no program code
  Value,     // its value may be a text
  RunsCode,  // reading it may run program code (a window procedure)
};

// What an executor's call reader finds in an operand.
enum class CallReading : uint8_t {
  NotACall,
  Refused,    // a call of a form left to the text step
  Generic,    // a call that always takes its arguments from the text
  Procedure,  // a call that may run a user procedure: its arguments are prepared
  Builtin,    // a built-in function's call: its arguments are prepared
  Method,     // a call that may run a method: its arguments are prepared
};

// How an executor's expression text is written: where an operand ends, how
// an operator reads and whether blanks may stand around operands; how it
// calls a function; and the steps in which the evaluator reads the two
// spellings differently.
struct TExpressionSyntax {
  // As FindOperandEnd: the 1-based position after the operand at the front.
  int (*OperandEnd)(const std::string& text, char terminator);
  // Reads the operator at the front of text: its operation, the precedence
  // it waits with and the characters it takes. False when none stands there.
  bool (*ReadOperator)(const std::string& text, const TOperator*& operation,
                       uint8_t& precedence, size_t& length);
  // Whether the operand is %(n), &(n) or !(n) with n written as digits: the
  // type of the value it reads (VT_INT, VT_LONG or VT_FLOAT), the slot and
  // the digits as written.
  bool (*ReadParamSlot)(const std::string& operand, uint8_t& type, int32_t& slot,
                        std::string& digits);
  // Whether the operand (op.Written) is a function call as the executor's
  // evaluator reads one: its name or function code, line target and the
  // argument text the evaluator hands the call go into op (Key, Code,
  // Target, Text); for a Procedure or Builtin, arguments gets the argument
  // list to prepare.
  CallReading (*ReadCall)(TPreparedOperand& op, std::string& arguments);
  // Makes the call of op as the executor's evaluator does at the operand's
  // own evaluation level, its value into EvalResult. False when the
  // expression was abandoned meanwhile (the evaluator's rule).
  bool (*RunCall)(const TPreparedOperand& op, const TParStack& params);
  // The position of the bracket closing the "(" or "[" at `open` in an
  // operand's text, npos when it has none; brackets the spelling opens
  // otherwise (a coded call's "@") are counted with it.
  size_t (*ClosingBracket)(const std::string& text, size_t open);
  // How deep the brackets of text nest, counted as ClosingBracket counts
  // them; the count stops once it is above `limit`.
  int32_t (*BracketNesting)(const std::string& text, int32_t limit);
  bool Blanks;  // source text: blanks around operands and operators
  // Whether the operand (op.Written) is a system variable, a DEF constant or
  // a number written with a base prefix, as the executor's evaluator reads
  // one: the text its evaluator hands the system-variable step goes into
  // op.Text, the type it presets into op.ValueType.
  SystemVarReading (*ReadSystemVar)(TPreparedOperand& op);
  // The executor's system-variable step and member step: each reads the
  // operand in EvalResult.Text into EvalResult, as its evaluator calls it.
  void (*RunSystemVar)(const TParStack& params, int mode);
  void (*RunMember)(const TParStack& params, int mode);
  // Upper-cases a member reference as the executor's evaluator does before
  // handing it to the member step; also a simple variable's name.
  void (*UpcaseMember)(std::string& text);

  // --- Reading an operand's text each time the run reaches it (the text
  // step), and what the reading of an item asks of the spelling.
  // Whether the operand of `length` characters at the front of the text is
  // a function call.
  bool (*CallAtFront)(const std::string& text, size_t length);
  // Runs that call with its arguments as the text gives them: StatementArgs
  // begins with the operand of `length` characters and holds the text after
  // it afterwards; the value is in EvalResult.
  void (*EvalCallText)(const TParStack& params, EvalScratch& s, size_t length);
  // Upper-cases a system-variable operand before the system-variable step
  // reads it; null: it stands as written.
  void (*UpcaseSystemVar)(std::string& text);
  // How many characters of a stray operator stand at the front of the
  // text, where an operand must begin (each is reported and skipped); 0
  // when none.
  size_t (*StrayOperatorLength)(const std::string& text);
  // Whether the running statement declares names, so that a name not
  // declared yet is no error.
  bool (*InDeclaration)();
  // A leading sign and stray operators are taken before the test for a
  // missing argument (coded text), not after it (source text).
  bool SignBeforeMissingTest;
  // A plain operand's trailing ")" (the end of an argument list) is dropped.
  bool DropsClosingBracket;
  // EvalParam tells whether the last operand was a string literal (coded
  // text), not the first.
  bool LiteralOfLast;
  // An evaluation abandoned (nesting too deep, operator stack full) also
  // abandons the evaluations it is nested in, which drop their waiting
  // operators and their text when control comes back to them; otherwise
  // only its own text is dropped and they go on.
  bool AbandonsEnclosing;
  // Room left on the native stack below which no further evaluation nests.
  uintptr_t StackReserve;

  // --- How statements and functions find their arguments in the text.
  // Binary bytes stand inside operands (the function byte after "@", the
  // four bytes of a line target after its code, a four-byte operator code),
  // which a search for a separator steps over.
  bool CodeBytes;
  // The character between a declaration's type word and the name.
  char TypeSeparator;
  // The type character of a declaration's type word as it stands before
  // TypeSeparator; TypeChar::None when it names no type.
  char (*TypeOfWord)(const std::string& word);
  // The head line of a method that a class declaration lists as `name`
  // (written with its "@"), of the structure structName; may change name
  // into the member name the method is kept under. 0 after an error.
  int32_t (*MethodLine)(const std::string& structName, std::string& name);
  // The head line of the procedure that a callback address names; 0 when
  // there is none.
  int32_t (*ProcedureHead)(const std::string& name);
};

// The interpreter's source text.
extern const TExpressionSyntax SourceSyntax;

// The syntax of the program lines the executor runs, with which EvalParam
// reads an expression's text: the source text unless the runtime's loader
// chose the coded text. Set once at start-up.
extern const TExpressionSyntax* ExecutorSyntax;

// An argument's text as the executor's spelling reads it: the characters of
// code 32 and below go at both ends (or at the front) where blanks may stand
// around operands; otherwise every byte stays, since coded text may end in
// code bytes below the blank.
void TrimIfBlanks(std::string& text);
void TrimLeftIfBlanks(std::string& text);
// The position of the first character of text from `from` on that is no
// blank, where blanks may stand; `from` itself otherwise.
size_t SkipBlanksIfBlanks(const std::string& text, size_t from = 0);
std::string TrimmedIfBlanks(const std::string& text);

