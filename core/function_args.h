// Reading a built-in function's arguments off StatementArgs: whether another
// argument follows, numbers in the forms handlers use, and texts in the form
// of their value type (ANSI or wide), so that string functions can keep it.
#pragma once
#include <cstdint>
#include <string>

struct TFunctionCall;

// True when the argument text still holds a "," at top level, i.e. another
// argument follows the next one.
bool MoreArguments();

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
struct TTextArg {
  bool Wide = false;
  std::string Text;
  std::wstring WideText;
};

// The next argument as a string (a number raises error 216), or as any value
// when anyValue is set.
void ReadTextArg(TFunctionCall& call, char terminator, TTextArg& out, bool anyValue = false);

// Leaves text in EvalResult as a string or, when wide, a wide string.
void SetTextArgResult(const TTextArg& text);
