// The string functions that cut and build texts: LEN, TRIM$, ORD, CHR$,
// SPACE$, MKSTR$, LEFT$, RIGHT$, MID$, SUBSTR$, UPPER$ and LOWER$. Those that
// keep the type of their text argument work on its wide text for a wide
// string and on its ANSI text otherwise; positions and counts are 1-based
// characters of that form. A string's wide text is never needed here: each
// of its bytes is one character. Texts are read borrowed where they can be
// (see TTextArg), and a result is built from the part it keeps.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variable_text.h"

namespace {

template <typename V>
bool IsBlankOrControl(typename V::value_type c) {
  return static_cast<uint32_t>(static_cast<std::make_unsigned_t<typename V::value_type>>(c)) <= 32;
}

// The parts the cutting functions select, as parts of the text they are
// given: nothing is copied but the result.

template <typename V>
V TrimmedPart(V text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl<V>(text[first])) ++first;
  while (last > first && IsBlankOrControl<V>(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The first n characters (all when n reaches the length, none when n < 1).
template <typename V>
V LeftPart(V text, int32_t n) {
  return text.substr(0, n < 1 ? 0 : std::min(text.size(), size_t(n)));
}

template <typename V>
V RightPart(V text, int32_t n) {
  if (n < 1) return V();
  if (size_t(n) < text.size()) return text.substr(text.size() - size_t(n));
  return text;
}

// count characters from pos; nothing when pos < 1, count < 1 or pos lies
// beyond the end; cut at the end of the text.
template <typename V>
V MiddlePart(V text, int32_t pos, int32_t count) {
  if (pos < 1 || count < 1 || size_t(pos) > text.size()) return V();
  return text.substr(size_t(pos) - 1, size_t(count));
}

// The n-th character, or for n < 0 the n-th from the end; nothing when the
// text is shorter.
template <typename V>
V CharacterAt(V text, int32_t n) {
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t index = n > 0 ? int64_t(n) - 1 : length + n;
  if (n == 0 || index < 0 || index >= length) return V();
  return text.substr(size_t(index), 1);
}

// Leaves the part that select picks of the text's own form in EvalResult,
// with the text's type.
template <typename Select>
void SetPartResult(const TTextArg& text, Select select) {
  if (text.Wide) SetWideTextResult(std::wstring(select(std::wstring_view(text.WideText))));
  else SetTextViewResult(select(text.Ansi()));
}

std::string GetFieldT(std::string_view text, std::string_view sep, int n) {
  return GetField(text, sep, n);
}
std::wstring GetFieldT(const std::wstring& text, const std::wstring& sep, int n) {
  return GetFieldW(text, sep, n);
}

// Field n, or for n < 0 field c + n + 1 of the c fields.
template <typename T, typename S>
auto FieldFromEither(const T& text, const S& sep, int32_t n, int fieldCount) {
  using Result = decltype(GetFieldT(text, sep, n));
  if (n > 0) return GetFieldT(text, sep, n);
  if (fieldCount < -int64_t(n)) return Result();
  return GetFieldT(text, sep, fieldCount + n + 1);
}

// The number of fields as LEN counts them: none in an empty text, else one
// more than the occurrences of the separator (overlapping ones included).
int FieldCount(std::string_view text, std::string_view sep) {
  if (text.empty()) return 0;
  return sep.empty() ? 1 : CountSubstr(text, sep) + 1;
}
int FieldCount(const std::wstring& text, const std::wstring& sep) {
  if (text.empty()) return 0;
  return sep.empty() ? 1 : CountSubstrW(text, sep) + 1;
}

// Reads a text argument (borrowed, see TTextArg) and then one integer.
int32_t ReadTextAndInt(TFunctionCall& call, TTextArg& text) {
  BorrowTextArg(call, ',', text);
  return ReadIntArg(call, NextTerminator());
}

}  // namespace

// LEN(x): the length of the ANSI text of any value; LEN(text, sep): the
// number of fields.
void FnLen(TFunctionCall& call) {
  call.FunctionFound = true;
  if (!MoreArguments()) {
    SetIntResult(static_cast<int32_t>(ReadTextLength(call, ')')));
    return;
  }
  TTextArg text, sep;
  BorrowTextArg(call, ',', text);
  ReadTextArg(call, ')', sep);
  SetIntResult(FieldCount(text.Ansi(), sep.Text));
}

void FnTrim(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  BorrowTextArg(call, ')', text);
  SetPartResult(text, [](auto s) { return TrimmedPart(s); });
}

void FnOrd(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  BorrowTextArg(call, ')', text);
  int32_t code = 0;
  if (text.Wide) {
    if (!text.WideText.empty()) code = static_cast<uint16_t>(text.WideText[0]);
  } else if (!text.Ansi().empty()) {
    code = static_cast<uint8_t>(text.Ansi()[0]);
  }
  SetIntResult(code);
}

// CHR$(n): one character; a string for n below 256, else a wide string.
void FnChr(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t n = ReadIntArg(call, ')');
  if (n < 256) SetTextResult(std::string(1, static_cast<char>(n & 0xFF)));
  else SetWideTextResult(std::wstring(1, static_cast<wchar_t>(n & 0xFFFF)));
}

void FnSpace(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t n = ReadIntArg(call, ')');
  SetTextResult(std::string(n < 1 ? 0 : size_t(n), ' '));
}

void FnMkStr(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t n = ReadTextAndInt(call, text);
  const std::string_view piece = text.Ansi();
  // Built in the result's own storage at its final size: the piece once,
  // then what is there so far copied behind itself until the size is reached.
  // A long result gets the room to grow that a string variable's long text
  // has: the variable it is assigned to takes the storage over.
  std::string& out = StartTextResult();
  if (n > 0 && !piece.empty()) {
    const size_t total = piece.size() * size_t(n);
    out.reserve(RoomyCapacity(total));
    out.append(piece);
    while (out.size() < total) out.append(out.data(), std::min(out.size(), total - out.size()));
  }
  FinishTextResult();
}

void FnLeft(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t n = ReadTextAndInt(call, text);
  SetPartResult(text, [n](auto s) { return LeftPart(s, n); });
}

void FnRight(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t n = ReadTextAndInt(call, text);
  SetPartResult(text, [n](auto s) { return RightPart(s, n); });
}

void FnMid(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t pos = ReadTextAndInt(call, text);
  const int32_t count = ReadIntArg(call, ')');
  SetPartResult(text, [pos, count](auto s) { return MiddlePart(s, pos, count); });
}

// SUBSTR$(text, n): one character; SUBSTR$(text, n, sep): one field. n
// counts from the end when negative; 0 is error 205 and gives the empty text.
void FnSubStr(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text, sep;
  BorrowTextArg(call, ',', text);
  const bool fields = MoreArguments();
  const int32_t n = ReadIntArg(call, fields ? ',' : ')');
  if (fields) ReadTextArg(call, ')', sep);
  if (n == 0) {
    RaiseError(Err::SubstringBelowOne, "");
    SetPartResult(text, [](auto s) { return decltype(s)(); });
  } else if (!fields) {
    SetPartResult(text, [n](auto s) { return CharacterAt(s, n); });
  } else if (text.Wide) {
    const std::wstring& wideSep = sep.WideForm();
    SetWideTextResult(
        FieldFromEither(text.WideText, wideSep, n, FieldCount(text.WideText, wideSep)));
  } else {
    const std::string_view ansi = text.Ansi();
    SetTextResult(FieldFromEither(ansi, std::string_view(sep.Text), n, FieldCount(ansi, sep.Text)));
  }
}

void FnUpper(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string text;
  text.swap(EvalResult.Text);
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  SetTextResult(text);
}

void FnLower(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string text;
  text.swap(EvalResult.Text);
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  SetTextResult(text);
}
