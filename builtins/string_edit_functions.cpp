// The string functions that search and change texts: INSTR, INS$, DEL$ and
// TRANSLATE$, each by position or, with a separator, by field. The wide
// forms work on the wide texts, positions counting UTF-16 units.
#include <string>

#include "builtins/regex_match.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "core/values.h"

namespace {

int FieldStart(const std::string& text, const std::string& sep, int n) {
  return GetFieldStart(text, sep, n);
}
int FieldStart(const std::wstring& text, const std::wstring& sep, int n) {
  return GetFieldStartW(text, sep, n);
}

// Inserts ins before position pos (1-based; beyond the end appends).
template <typename S>
void InsertAt(S& text, const S& ins, int64_t pos) {
  if (pos < 1) pos = 1;
  const size_t at = std::min(text.size(), size_t(pos - 1));
  text.insert(at, ins);
}

// ins as the new field n: for n = 1 in front with a separator after it,
// otherwise a separator and ins right before the separator that ends field
// n - 1 (appended when the text has fewer fields).
template <typename S>
void InsertField(S& text, const S& ins, int32_t n, const S& sep) {
  if (n <= 1) {
    text = ins + sep + text;
    return;
  }
  InsertAt(text, sep + ins, int64_t(FieldStart(text, sep, n)) - int64_t(sep.size()));
}

// Deletes count characters from pos; nothing when pos or count is below 1
// or pos lies beyond the end.
template <typename S>
void DeleteAt(S& text, int32_t pos, int32_t count) {
  if (pos < 1 || count < 1 || size_t(pos) > text.size()) return;
  text.erase(size_t(pos) - 1, size_t(count));
}

// Deletes fields n to n + count - 1 with one separator: a middle field's
// preceding separator goes with it, field 1's following one.
template <typename S>
void DeleteFields(S& text, int32_t n, int32_t count, const S& sep) {
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t sepLength = static_cast<int64_t>(sep.size());
  const int64_t s = FieldStart(text, sep, n);
  int64_t from = s - sepLength;
  if (from < 1) from = 1;
  int64_t e = FieldStart(text, sep, int32_t(std::min<int64_t>(int64_t(n) + count, 0x7FFFFFFF)));
  if (e > length) e = length + sepLength + 1;
  const int64_t removed = e - s;
  if (removed <= 0 || from > length) return;
  text.erase(size_t(from - 1), size_t(std::min(removed, length - from + 1)));
}

}  // namespace

// INSTR(search, text[, start]): the position of search in text, 0 when it is
// absent or empty. Searched on the wide texts. With the REGEX setting on the
// search is a regular expression matched against the ANSI text from start
// on; a refused pattern is warning 284 and the result 0.
void FnInstr(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg search, text;
  ReadTextArg(call, ',', search, true);
  const bool withStart = MoreArguments();
  ReadTextArg(call, withStart ? ',' : ')', text, true);
  int32_t start = withStart ? ReadIntArg(call, ')') : 1;
  if (start < 1) start = 1;
  if (Settings.Regex) {
    const std::string part = text.Text.substr(std::min(text.Text.size(), size_t(start) - 1));
    int32_t position = 0;
    if (!RegexMatchPos(search.Text, part, position)) RaiseWarning(Err::RegexFailed, search.Text);
    SetIntResult(position > 0 ? position + start - 1 : 0);
    return;
  }
  SetIntResult(PosExW(search.WideText, text.WideText, start));
}

// INS$(ins, text, pos) and INS$(ins, text, n, sep); the type of ins is kept.
void FnIns(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg ins, text, sep;
  ReadTextArg(call, ',', ins);
  ReadTextArg(call, ',', text);
  const bool fields = MoreArguments();
  int32_t pos = ReadIntArg(call, fields ? ',' : ')');
  if (fields) ReadTextArg(call, ')', sep);
  if (pos < 1) {
    RaiseError(Err::StringIndexBelowOne, "");
    pos = 1;
  }
  TTextArg result;
  result.Wide = ins.Wide;
  if (ins.Wide) {
    result.WideText.swap(text.WideText);
    if (fields) InsertField(result.WideText, ins.WideText, pos, sep.WideText);
    else InsertAt(result.WideText, ins.WideText, pos);
  } else {
    result.Text.swap(text.Text);
    if (fields) InsertField(result.Text, ins.Text, pos, sep.Text);
    else InsertAt(result.Text, ins.Text, pos);
  }
  SetTextArgResult(result);
}

// DEL$(text, pos, count) and DEL$(text, n, count, sep); the type is kept.
void FnDel(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text, sep;
  ReadTextArg(call, ',', text);
  const int32_t pos = ReadIntArg(call, ',');
  const bool fields = MoreArguments();
  const int32_t count = ReadIntArg(call, fields ? ',' : ')');
  if (fields) ReadTextArg(call, ')', sep);
  if (pos < 1) {
    RaiseError(fields ? Err::SubstringBelowOne : Err::StringIndexBelowOne, "");
  } else if (text.Wide) {
    if (fields) DeleteFields(text.WideText, pos, count, sep.WideText);
    else DeleteAt(text.WideText, pos, count);
  } else {
    if (fields) DeleteFields(text.Text, pos, count, sep.Text);
    else DeleteAt(text.Text, pos, count);
  }
  SetTextArgResult(text);
}

// TRANSLATE$(text, search, replace): every occurrence replaced, left to right,
// without rescanning what was inserted. With the REGEX setting on the search
// is a regular expression whose matches in the ANSI text are replaced (the
// wide result is the wide form of the ANSI one); a refused pattern is
// warning 284, as for MATCH$ and INSTR, and leaves the text unchanged.
void FnTranslate(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text, search, replace;
  ReadTextArg(call, ',', text);
  ReadTextArg(call, ',', search);
  ReadTextArg(call, ')', replace);
  if (Settings.Regex) {
    std::string result;
    if (RegexReplaceAll(search.Text, text.Text, replace.Text, result)) {
      text.Text.swap(result);
      if (text.Wide) AnsiToWide(text.Text, text.WideText);
    } else {
      RaiseWarning(Err::RegexFailed, search.Text);
    }
    SetTextArgResult(text);
    return;
  }
  if (text.Wide) text.WideText = ReplaceAllW(text.WideText, search.WideText, replace.WideText);
  else text.Text = ReplaceAll(text.Text, search.Text, replace.Text);
  SetTextArgResult(text);
}
