// The string functions that search and change texts: INSTR, INS$, DEL$ and
// TRANSLATE$, each by position or, with a separator, by field. The wide
// forms work on the wide texts, positions counting UTF-16 units; a string's
// own positions are its bytes.
#include <string>
#include <string_view>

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

namespace {

// The position of search in text from start on (1-based; 0 when absent or
// search is empty); start lies at 1 or beyond.
template <typename V>
int32_t FindFrom(V search, V text, int32_t start) {
  if (search.empty() || search.size() > text.size() || size_t(start - 1) > text.size()) return 0;
  const size_t hit = text.find(search, size_t(start - 1));
  return hit == V::npos ? 0 : static_cast<int32_t>(hit) + 1;
}

// INSTR without the REGEX setting: the position in the wide forms. While the
// ANSI code page gives every byte a unit of its own, a text whose wide form
// is its ANSI text widened is searched in its bytes (the same positions), and
// another search in such a text is searched as the bytes of its units (absent
// when a unit has no byte); only otherwise are the wide forms searched.
int32_t WidePosition(TTextArg& search, TTextArg& text, int32_t start) {
  if (AnsiBytesAreUnits() && text.WideDerived()) {
    if (search.WideDerived()) return FindFrom(search.Ansi(), text.Ansi(), start);
    const std::wstring& units = search.WideForm();
    std::string bytes(units.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!AnsiByteOfUnit(units[i], bytes[i])) return 0;
    return FindFrom(std::string_view(bytes), text.Ansi(), start);
  }
  return FindFrom(std::wstring_view(search.WideForm()), std::wstring_view(text.WideForm()), start);
}

}  // namespace

// INSTR(search, text[, start]): the position of search in text, 0 when it is
// absent or empty; positions count UTF-16 units. With the REGEX setting on
// the search is a regular expression matched against the ANSI text from
// start on; a refused pattern is warning 284 and the result 0.
void FnInstr(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg search, text;
  BorrowTextArg(call, ',', search, true);
  const bool withStart = MoreArguments();
  BorrowTextArg(call, withStart ? ',' : ')', text, true);
  int32_t start = withStart ? ReadIntArg(call, ')') : 1;
  if (start < 1) start = 1;
  if (Settings.Regex) {
    const std::string_view ansi = text.Ansi();
    const std::string part(ansi.substr(std::min(ansi.size(), size_t(start) - 1)));
    const std::string pattern(search.Ansi());
    int32_t position = 0;
    if (!RegexMatchPos(pattern, part, position)) RaiseWarning(Err::RegexFailed, pattern);
    SetIntResult(position > 0 ? position + start - 1 : 0);
    return;
  }
  SetIntResult(WidePosition(search, text, start));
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
    text.WideForm();
    result.WideText.swap(text.WideText);
    if (fields) InsertField(result.WideText, ins.WideText, pos, sep.WideForm());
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
    if (fields) DeleteFields(text.WideText, pos, count, sep.WideForm());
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
  if (text.Wide)
    text.WideText = ReplaceAllW(text.WideText, search.WideForm(), replace.WideForm());
  else text.Text = ReplaceAll(text.Text, search.Text, replace.Text);
  SetTextArgResult(text);
}
