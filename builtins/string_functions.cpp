// The string functions that cut and build texts: LEN, TRIM$, ORD, CHR$,
// SPACE$, MKSTR$, LEFT$, RIGHT$, MID$, SUBSTR$, UPPER$ and LOWER$. Those that
// keep the type of their text argument work on its wide text for a wide
// string and on its ANSI text otherwise; positions and counts are 1-based
// characters of that form.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/values.h"

namespace {

template <typename S>
bool IsBlankOrControl(typename S::value_type c) {
  return static_cast<uint32_t>(static_cast<std::make_unsigned_t<typename S::value_type>>(c)) <= 32;
}

template <typename S>
void TrimText(S& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlankOrControl<S>(text[first])) ++first;
  while (last > first && IsBlankOrControl<S>(text[last - 1])) --last;
  text.erase(last);
  text.erase(0, first);
}

// The first n characters (all when n reaches the length, none when n < 1).
template <typename S>
void KeepLeft(S& text, int32_t n) {
  text.resize(n < 1 ? 0 : std::min(text.size(), size_t(n)));
}

template <typename S>
void KeepRight(S& text, int32_t n) {
  if (n < 1) text.clear();
  else if (size_t(n) < text.size()) text.erase(0, text.size() - size_t(n));
}

// count characters from pos; nothing when pos < 1, count < 1 or pos lies
// beyond the end; cut at the end of the text.
template <typename S>
void KeepMiddle(S& text, int32_t pos, int32_t count) {
  if (pos < 1 || count < 1 || size_t(pos) > text.size()) {
    text.clear();
    return;
  }
  text = text.substr(size_t(pos) - 1, size_t(count));
}

// The n-th character, or for n < 0 the n-th from the end; nothing when the
// text is shorter.
template <typename S>
void KeepCharacter(S& text, int32_t n) {
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t index = n > 0 ? int64_t(n) - 1 : length + n;
  if (n == 0 || index < 0 || index >= length) text.clear();
  else text = text.substr(size_t(index), 1);
}

std::string GetFieldT(const std::string& text, const std::string& sep, int n) {
  return GetField(text, sep, n);
}
std::wstring GetFieldT(const std::wstring& text, const std::wstring& sep, int n) {
  return GetFieldW(text, sep, n);
}

// Field n, or for n < 0 field c + n + 1 of the c fields.
template <typename S>
S FieldFromEither(const S& text, const S& sep, int32_t n, int fieldCount) {
  if (n > 0) return GetFieldT(text, sep, n);
  if (fieldCount < -int64_t(n)) return S();
  return GetFieldT(text, sep, fieldCount + n + 1);
}

// The number of fields as LEN counts them: none in an empty text, else one
// more than the occurrences of the separator (overlapping ones included).
int FieldCount(const std::string& text, const std::string& sep) {
  if (text.empty()) return 0;
  return sep.empty() ? 1 : CountSubstr(text, sep) + 1;
}
int FieldCount(const std::wstring& text, const std::wstring& sep) {
  if (text.empty()) return 0;
  return sep.empty() ? 1 : CountSubstrW(text, sep) + 1;
}

// Runs op on the form of the text that its type names.
template <typename Op>
void OnTypedText(TTextArg& text, Op op) {
  if (text.Wide) op(text.WideText);
  else op(text.Text);
}

// Reads a text argument and then one integer; the text keeps its type.
int32_t ReadTextAndInt(TFunctionCall& call, TTextArg& text) {
  ReadTextArg(call, ',', text);
  return ReadIntArg(call, NextTerminator());
}

}  // namespace

// LEN(x): the length of the ANSI text of any value; LEN(text, sep): the
// number of fields.
void FnLen(TFunctionCall& call) {
  call.FunctionFound = true;
  if (!MoreArguments()) {
    EvalParam(call.Params, ')', EvalMode::Any);
    SetIntResult(static_cast<int32_t>(EvalResult.Text.size()));
    return;
  }
  TTextArg text, sep;
  ReadTextArg(call, ',', text);
  ReadTextArg(call, ')', sep);
  SetIntResult(FieldCount(text.Text, sep.Text));
}

void FnTrim(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  OnTypedText(text, [](auto& s) { TrimText(s); });
  SetTextArgResult(text);
}

void FnOrd(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  int32_t code = 0;
  if (text.Wide) {
    if (!text.WideText.empty()) code = static_cast<uint16_t>(text.WideText[0]);
  } else if (!text.Text.empty()) {
    code = static_cast<uint8_t>(text.Text[0]);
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
  std::string out;
  if (n > 0) {
    out.reserve(text.Text.size() * size_t(n));
    for (int32_t i = 0; i < n; ++i) out += text.Text;
  }
  SetTextResult(out);
}

void FnLeft(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t n = ReadTextAndInt(call, text);
  OnTypedText(text, [n](auto& s) { KeepLeft(s, n); });
  SetTextArgResult(text);
}

void FnRight(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t n = ReadTextAndInt(call, text);
  OnTypedText(text, [n](auto& s) { KeepRight(s, n); });
  SetTextArgResult(text);
}

void FnMid(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  const int32_t pos = ReadTextAndInt(call, text);
  const int32_t count = ReadIntArg(call, ')');
  OnTypedText(text, [pos, count](auto& s) { KeepMiddle(s, pos, count); });
  SetTextArgResult(text);
}

// SUBSTR$(text, n): one character; SUBSTR$(text, n, sep): one field. n
// counts from the end when negative; 0 is error 205 and gives the empty text.
void FnSubStr(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text, sep;
  ReadTextArg(call, ',', text);
  const bool fields = MoreArguments();
  const int32_t n = ReadIntArg(call, fields ? ',' : ')');
  if (fields) ReadTextArg(call, ')', sep);
  if (n == 0) {
    RaiseError(Err::SubstringBelowOne, "");
    text.Text.clear();
    text.WideText.clear();
  } else if (!fields) {
    OnTypedText(text, [n](auto& s) { KeepCharacter(s, n); });
  } else if (text.Wide) {
    text.WideText = FieldFromEither(text.WideText, sep.WideText, n,
                                    FieldCount(text.WideText, sep.WideText));
  } else {
    text.Text = FieldFromEither(text.Text, sep.Text, n, FieldCount(text.Text, sep.Text));
  }
  SetTextArgResult(text);
}

void FnUpper(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string text = EvalResult.Text;
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  SetTextResult(text);
}

void FnLower(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string text = EvalResult.Text;
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  SetTextResult(text);
}
