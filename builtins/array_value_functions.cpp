// The functions of whole-array values: ARRAY and EXPLODE build a new
// anonymous array (an array-table entry named "*" that its consumer takes
// the elements from), INDEXOF searches an array, and _SYSLIST reads the
// hidden lists of the older DIM$ and LIST$ statements.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/old_statements.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"

namespace {

// Appends the value to the element vector of the type (a text is taken
// over from the value); a memory-area or unknown type stores nothing.
void AppendElement(TArrStorage& s, char type, TRPar& r) {
  switch (type) {
    case TypeChar::String: s.StrArr.emplace_back().TakeResult(r.Text); break;
    case TypeChar::Int:
    case TypeChar::Long: s.IntArr.push_back(r.IntValue); break;
    case TypeChar::Float: s.DblArr.push_back(r.FloatValue); break;
    case TypeChar::Quad: s.QudArr.push_back(r.Int64Value); break;
    case TypeChar::Single: s.F32Arr.push_back(r.SingleValue); break;
    case TypeChar::Wide: s.WidArr.push_back(r.WideForm()); break;
    case TypeChar::Hash: {
      std::string value = GetField(r.Text, Settings.HashListDel, 2);
      s.ASSArr.push_back(THashStr{GetField(r.Text, Settings.HashListDel, 1), TVarText()});
      s.ASSArr.back().Value.Take(value);
      break;
    }
    default: break;
  }
}

// A new anonymous dynamic array of the type, left in EvalResult.
void ResultArray(char type, std::shared_ptr<TArrStorage> storage) {
  TVarArr entry;
  entry.Name = "*";
  entry.IsDynamic = true;
  entry.TypeChar = type;
  entry.Storage = std::move(storage);
  entry.Count = GetArrayLength(entry);
  SetArrayResult(AppendArray(std::move(entry)));
}

// The pieces of text between the occurrences of sep: as many as sep occurs
// (overlapping occurrences counted) plus one, cut left to right, each search
// starting after the previous separator; every byte a piece of its own when
// sep is empty; none for an empty text. Where a separator that overlaps
// itself leaves more pieces than cuts ("aaa" at "aa"), a search that finds
// nothing gives an empty piece and the next one starts one byte short of the
// separator's length from the start of the text, which is where the last
// piece then begins.
std::vector<std::string> SplitText(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  if (sep.empty()) {
    for (char c : text) parts.emplace_back(1, c);
    return parts;
  }
  const int count = CountSubstr(text, sep) + 1;
  size_t start = 0;
  for (int i = 1; i < count; ++i) {
    const size_t hit = text.find(sep, start);
    if (hit == std::string::npos) {
      parts.emplace_back();
      start = sep.size() - 1;
      continue;
    }
    parts.push_back(text.substr(start, hit - start));
    start = hit + sep.size();
  }
  start = std::min(start, text.size());
  parts.push_back(text.substr(start));
  return parts;
}

// The first element from start on that equals the value in the element
// type's own form; -1 when none does. Hash, wide-string and memory-area
// arrays never match.
int32_t FindElement(const TVarArr& array, const TRPar& value, int32_t start) {
  if (!array.Storage) return -1;
  const TArrStorage& s = *array.Storage;
  const int32_t length = GetArrayLength(array);
  for (int32_t i = start < 0 ? 0 : start; i < length; ++i) {
    const size_t p = size_t(i);
    bool equal = false;
    switch (array.TypeChar) {
      case TypeChar::String: equal = s.StrArr[p].Get() == value.Text; break;
      case TypeChar::Int:
      case TypeChar::Long: equal = s.IntArr[p] == value.IntValue; break;
      case TypeChar::Float: equal = s.DblArr[p] == value.FloatValue; break;
      case TypeChar::Quad: equal = s.QudArr[p] == value.Int64Value; break;
      case TypeChar::Single: equal = s.F32Arr[p] == value.SingleValue; break;
      default: return -1;
    }
    if (equal) return i;
  }
  return -1;
}

}  // namespace

// ARRAY(type value, value, ...): the type word ends at a blank (in compiled
// code a type letter and "|"); the values follow, separated by commas. A
// memory-area type is error 148 and stores nothing.
void FnArray(TFunctionCall& call) {
  call.FunctionFound = true;
  TrimLeftIfBlanks(StatementArgs);
  const char type = ParseTypeWord(StatementArgs);
  if (type == TypeChar::Area) RaiseError(Err::DynamicAreaArray, "");
  auto storage = std::make_shared<TArrStorage>();
  for (;;) {
    const bool more = MoreArguments();
    EvalParam(call.Params, more ? ',' : ')', EvalMode::Any);
    AppendElement(*storage, type, EvalResult);
    if (!more) break;
  }
  ResultArray(type, std::move(storage));
}

// EXPLODE(text[, separator]): the pieces of the text as a string array.
void FnExplode(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text, sep;
  const bool withSeparator = MoreArguments();
  ReadTextArg(call, withSeparator ? ',' : ')', text);
  if (withSeparator) ReadTextArg(call, ')', sep);
  auto storage = std::make_shared<TArrStorage>();
  SetTextElements(*storage, SplitText(text.Text, sep.Text));
  ResultArray(TypeChar::String, std::move(storage));
}

// INDEXOF(array, value[, start]): the index of the first equal element from
// start (default 0) on, -1 when none. An anonymous array hands its elements
// over to the search: it is empty afterwards.
void FnIndexOf(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ',', EvalMode::WholeArray);
  const bool isArray = EvalResult.ValueType == VT_WHOLEARRAY;
  const int32_t arrayIndex = EvalResult.IntValue;
  const bool withStart = MoreArguments();
  EvalParam(call.Params, withStart ? ',' : ')', EvalMode::Any);
  const TRPar value = EvalResult;
  const int32_t start = withStart ? ReadIntArg(call, ')') : 0;
  int32_t found = -1;
  if (isArray && arrayIndex >= 1 && arrayIndex <= ArrayCount) {
    TVarArr& array = ArrayTable[size_t(arrayIndex)];
    found = FindElement(array, value, start);
    if (array.Name == "*") ResizeArrayStorage(array, 0);
  }
  SetIntResult(found);
}

// _SYSLIST(typechar, index): element index of the hidden list "_SYSLIST" +
// typechar ("$", "%", "&" or "!"), the first of that name in the array
// table. No such list is error 215, an index outside it error 233; the
// result is then the empty text or 0.
void FnSysList(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg typeText;
  ReadTextArg(call, ',', typeText);
  const int32_t index = ReadIntArg(call, ')');
  const std::string name = HiddenListName(std::string_view(typeText.Text));
  const char type = typeText.Text.size() == 1 ? typeText.Text[0] : TypeChar::None;
  auto empty = [type] {
    if (type == TypeChar::String) SetTextResult(std::string());
    else if (type == TypeChar::Float) SetFloatResult(0);
    else if (type == TypeChar::Long) SetLongResult(0);
    else SetIntResult(0);
  };
  // The oldest array of the name.
  int32_t listIndex = FindArrayNewest(name);
  for (int32_t i = listIndex; i > 0; i = OlderArrayOfName(i)) listIndex = i;
  const bool known = type == TypeChar::String || type == TypeChar::Int || type == TypeChar::Long ||
                     type == TypeChar::Float;
  if (listIndex == 0 || !known || ArrayTable[size_t(listIndex)].TypeChar != type) {
    RaiseError(Err::VarNotDeclared, name);
    empty();
    return;
  }
  TVarArr& list = ArrayTable[size_t(listIndex)];
  list.Count = GetArrayLength(list);
  if (index < 0 || index >= list.Count || !list.Storage) {
    RaiseError(Err::NoSuchElement, "");
    empty();
    return;
  }
  const TArrStorage& s = *list.Storage;
  const size_t p = size_t(index);
  switch (type) {
    case TypeChar::String: SetTextResult(s.StrArr[p].Get()); break;
    case TypeChar::Float: SetFloatResult(s.DblArr[p]); break;
    case TypeChar::Long: SetLongResult(s.IntArr[p]); break;
    default: SetIntResult(s.IntArr[p]); break;
  }
}
