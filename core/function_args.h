// Reading a built-in function's arguments off StatementArgs: whether another
// argument follows, numbers in the forms handlers use, and texts in the form
// of their value type (ANSI or wide), so that string functions can keep it.
// A call made from a prepared expression evaluates its arguments from their
// prepared forms instead, with the same outcome, StatementArgs included,
// whichever reader the handler uses, EvalParam too. A call whose handler
// reads its arguments only through these readers reads them by their place
// in the prepared list, without the text (see core/arguments_by_place.h).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/function_results.h"
#include "core/text_share.h"

struct TFunctionCall;
struct TParStack;

// The call whose handler runs now and the evaluation level it runs at: a
// handler that reads an argument with EvalParam itself, at that level, gets
// it from the call's prepared form too (see EvalRunningCallArgument). Null
// outside a prepared call's handler.
extern TFunctionCall* ArgumentCall;
extern int32_t ArgumentCallNesting;

// A statement run while a handler runs (a window procedure's, a fall-back
// SUBPROC's) reads nothing a handler left: its number texts are written,
// its arguments are the statement's own.
inline void StartStatementOutsideHandlers() {
  BuiltinResultTextsMayWait = false;
  ArgumentCall = nullptr;
}

// EvalParam(params, t, mode) for the running handler's next argument, from
// its prepared form; literal gets what EvalParam would return. False,
// having done nothing, when the form cannot stand for the text (see
// EvalPreparedArgument).
bool EvalRunningCallArgument(const TParStack& params, char t, int mode, bool& literal);

// True when the argument text still holds a "," at top level, i.e. another
// argument follows the next one (for a call read by place: when another
// follows in its list).
bool MoreArguments();

// Puts the argument text a call reading by place has not read yet into
// StatementArgs, as reading from the text would have left it, and reads
// from the text from then on.
void CatchUpArgumentText(TFunctionCall& call);

// The call's next argument into EvalResult from its prepared form when
// that form can stand for the text (see EvalPreparedArgument); false,
// having done nothing, when it must be read from the text, and the
// arguments after it are known again by where they begin. numberWanted:
// the reader hands on only the number forms, whose texts may then wait.
bool EvalPreparedCallArgument(TFunctionCall& call, const TParStack& params, char terminator,
                              int mode, bool numberWanted);

// Whether the call's arguments after the one read next surely run no
// program code, as its prepared form marks them (TOperandMarks::QuietArguments);
// false for a call without prepared arguments or without its marks.
bool NextArgumentsQuiet(const TFunctionCall& call);

// The terminator of the next argument: "," when more follow, else ")".
char NextTerminator();

// The next argument, any value: its 32-bit integer, 64-bit integer or double.
int32_t ReadIntArg(TFunctionCall& call, char terminator);
int64_t ReadInt64Arg(TFunctionCall& call, char terminator);
double ReadFloatArg(TFunctionCall& call, char terminator);

// The next argument as a string in its ANSI form (a number raises error
// 216); raw keeps the escape sequences of a literal for a file name.
std::string ReadStringArg(TFunctionCall& call, char terminator, bool raw = false);

// A text in the form its value type names: the wide text for a wide string,
// the ANSI text otherwise.
//
// A string argument's wide text is derived only when WideForm() asks for it.
// An argument read with BorrowTextArg that is just a long string variable is
// not copied: it holds a counted share of the variable's text (Ansi() and
// Borrowed()), which a write to the variable does not change (see
// core/value_text.h); Text is then empty.
struct TTextArg {
  bool Wide = false;
  std::string Text;
  std::wstring WideText;

  TTextArg() = default;
  TTextArg(const TTextArg&) = delete;
  TTextArg& operator=(const TTextArg&) = delete;

  bool Borrowed() const { return static_cast<bool>(share_); }
  // The whole ANSI text.
  std::string_view Ansi() const {
    return share_ ? std::string_view(share_.Text()) : std::string_view(Text);
  }
  // The wide text: a wide string's own, a string's widened once.
  const std::wstring& WideForm();
  // Whether the wide text is the ANSI text widened (a string whose wide
  // text was not filled in, or a number), so that the ANSI text stands for it.
  bool WideDerived() const { return derived_; }

 private:
  friend void ReadTextArg(TFunctionCall&, char, TTextArg&, bool);
  friend void BorrowTextArg(TFunctionCall&, char, TTextArg&, bool);
  bool wideStale_ = false;
  bool derived_ = false;
  TTextShare share_;
};

// The next argument as a string (a number raises error 216), or as any value
// when anyValue is set.
void ReadTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue = false);
// As ReadTextArg; an argument that is only a long string variable is
// borrowed rather than copied (see TTextArg). One whose address the program
// holds is borrowed too when it is the last argument read or the call's
// later arguments run no code (NextArgumentsQuiet): code they ran could
// write it before the handler reads it.
void BorrowTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue = false);

// The length of the ANSI text of the next argument, any value; a long string
// variable is neither copied nor moved out of its place, also one whose
// address the program holds.
size_t ReadTextLength(TFunctionCall& call, char terminator);

// Leaves text in EvalResult as a string or, when wide, a wide string; its
// texts are moved there (text is empty afterwards).
void SetTextArgResult(TTextArg& text);
// Leaves a string result given as a part of a text in EvalResult.
void SetTextViewResult(std::string_view text);
