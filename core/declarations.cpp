// Declaration items, their subscripts and type words.
#include "core/declarations.h"

#include <cstring>

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

// Turns the text of a declaration list into TLeseVar records, one item per call, and maps type
// words and letters to type characters. A caller repeats ParseDeclItem until LastItemFlag is set,
// handing each item's TypePrefix back as the next carriedPrefix. Separator and word lookup come
// from ExecutorSyntax, which must be set before parsing. EvalItemSubscripts later evaluates the
// Dims text, borrowing StatementArgs and leaving its last result in EvalResult.
struct TypeWord {
  const char* Word;
  char Type;
};

constexpr TypeWord TypeWords[] = {
    {"STRING", TypeChar::String}, {"INT", TypeChar::Int},        {"INTEGER", TypeChar::Int},
    {"LONGINT", TypeChar::Long},  {"LONG", TypeChar::Long},      {"HANDLE", TypeChar::Long},
    {"POINTER", TypeChar::Long},  {"FLOAT", TypeChar::Float},    {"DOUBLE", TypeChar::Float},
    {"MEMORY", TypeChar::Area},   {"MEM", TypeChar::Area},       {"QUADINT", TypeChar::Quad},
    {"QUAD", TypeChar::Quad},     {"INT64", TypeChar::Quad},     {"SINGLE", TypeChar::Single},
    {"HASH", TypeChar::Hash},     {"WIDE", TypeChar::Wide},      {"WIDESTRING", TypeChar::Wide},
};

// The type letters that compiled code writes in place of the words.
constexpr TypeWord TypeLetters[] = {
    {"S", TypeChar::String}, {"I", TypeChar::Int},  {"L", TypeChar::Long},
    {"F", TypeChar::Float},  {"M", TypeChar::Area}, {"Q", TypeChar::Quad},
    {"E", TypeChar::Single}, {"H", TypeChar::Long}, {"A", TypeChar::Hash},
    {"W", TypeChar::Wide},
};

// The comparison is exact, so source words must already be upper-cased.
template <size_t N>
char LookUpType(const TypeWord (&table)[N], const std::string& word) {
  for (const TypeWord& entry : table)
    if (word == entry.Word) return entry.Type;
  return TypeChar::None;
}

bool IsSuffixChar(char c) {
  return c == '!' || c == '#' || c == '$' || c == '%' || c == '&' || c == TypeChar::Quad ||
         c == TypeChar::Single;
}

// Splits "word<separator>name" of an item that has no suffix character.
bool ParseTypedName(std::string& s, const std::string& carriedPrefix, TLeseVar& item,
                    TDeclItemFault& fault) {
  const TExpressionSyntax& syntax = *ExecutorSyntax;
  const char separator = syntax.TypeSeparator;
  // An item without a separator borrows the previous type word. With a blank as separator, "INT A,
  // B" hands the second call "INT ", so "B" is parsed as "INT B".
  if (s.find(separator) == std::string::npos) {
    if (carriedPrefix.empty()) {
      fault = {Err::VarTypeMissing, s};
      return false;
    }
    s.insert(0, carriedPrefix);
  }
  const size_t p = s.find(separator);
  const std::string word = s.substr(0, p);
  std::string name = s.substr(p + 1);
  TrimIfBlanks(name);
  if (name.find(separator) != std::string::npos) {
    fault = {Err::BadVarName, name};
    return false;
  }
  item.TypeChar = syntax.TypeOfWord(word);
  if (item.TypeChar == TypeChar::None) {
    fault = {Err::BadVarType, word};
    return false;
  }
  // Stored for a borrowed word too, so one word covers a whole run of items. An item with a suffix
  // character leaves the prefix empty and ends the run.
  item.TypePrefix = word + separator;
  s = name;
  return true;
}

}  // namespace

char TypeOfTypeWord(const std::string& word) { return LookUpType(TypeWords, word); }

// The letters are no abbreviations of the words: "H" gives Long, while a hash is "A".
char TypeOfTypeLetter(const std::string& letter) { return LookUpType(TypeLetters, letter); }

bool ParseDeclItem(std::string& text, bool typeWordsAllowed, const std::string& carriedPrefix,
                   TLeseVar& item) {
  TDeclItemFault fault;
  if (ParseDeclItem(text, typeWordsAllowed, carriedPrefix, item, fault)) return true;
  RaiseError(fault.Error, fault.Detail);
  return false;
}

bool ParseDeclItem(std::string& text, bool typeWordsAllowed, const std::string& carriedPrefix,
                   TLeseVar& item, TDeclItemFault& fault) {
  item = TLeseVar{};
  // The position counts from 1, and 0 means no comma. For "A%,B" it is 3: the item is "A%" and "B"
  // stays in text.
  const int p = PosTopLevel(',', text);
  if (p == 1) {
    // Set on every failure, so that a loop testing only this flag ends as well.
    LastItemFlag = 1;
    fault = {Err::BadVarName, std::string()};
    return false;
  }
  std::string s;
  if (p == 0 || size_t(p) == text.size()) {
    s = Trim(text);
    LastItemFlag = 1;
  } else {
    s = Trim(text.substr(0, size_t(p - 1)));
    text.erase(0, size_t(p));
  }
  if (s.empty()) {  // a list that ends in a comma, or no item at all
    LastItemFlag = 1;
    fault = {Err::BadVarName, std::string()};
    return false;
  }
  // The subscript is cut off before the type is looked for, so that in "A%[3]" the suffix becomes
  // the last character. Dims is then "3", not upper-cased.
  if (s.back() == ']') {
    const size_t b = s.find('[');
    if (b == std::string::npos || b < 1) {
      LastItemFlag = 1;
      fault = {Err::BadVarName, s};
      return false;
    }
    item.Dims = TrimmedIfBlanks(s.substr(b + 1, s.size() - b - 2));
    if (item.Dims.empty()) item.Dims = "*";
    s = Trim(s.substr(0, b));
    item.IsArray = true;
  }
  UpcaseVarName(s);
  if (!s.empty() && IsSuffixChar(s.back())) {
    item.TypeChar = s.back();
    // A suffix excludes a type word: "INT A%" is refused.
    if (s.find(' ') != std::string::npos) {
      LastItemFlag = 1;
      fault = {Err::BadVarName, s};
      return false;
    }
  } else if (typeWordsAllowed) {
    if (!ParseTypedName(s, carriedPrefix, item, fault)) {
      LastItemFlag = 1;
      return false;
    }
  }
  item.Name = s;
  return true;
}

char ParseTypeWord(std::string& text) {
  const TExpressionSyntax& syntax = *ExecutorSyntax;
  // With Blanks set, the word must have text before the separator and something after it;
  // otherwise only a missing separator fails here.
  const int p = PosTopLevel(syntax.TypeSeparator, text);
  // Blanks around the word: a blank at either end separates nothing.
  if (syntax.Blanks ? (p <= 1 || size_t(p) == text.size()) : p == 0) {
    RaiseError(Err::BadVarName, "");
    return TypeChar::None;
  }
  std::string word = text.substr(0, size_t(p - 1));
  text.erase(0, size_t(p));
  if (syntax.Blanks) {
    word = Trim(word);
    UpcaseVarName(word);
  }
  const char type = syntax.TypeOfWord(word);
  if (type == TypeChar::None) RaiseError(Err::BadVarType, word);
  return type;
}

bool EvalItemSubscripts(const TParStack& params, const std::string& dims, int32_t values[3]) {
  values[0] = values[1] = values[2] = 0;
  std::string saved;
  saved.swap(StatementArgs);
  // The added comma ends the last subscript like the others: "3,4" becomes "3,4," and yields 3, 4,
  // 0.
  StatementArgs = dims + ",";
  int count = 0;
  bool tooMany = false;
  while (!StatementArgs.empty()) {
    // Tested before evaluation, so a fourth subscript is neither evaluated nor written past
    // values.
    if (count == 3) {
      tooMany = true;
      break;
    }
    EvalParam(params, ',', EvalMode::Any);
    values[count++] = EvalResult.IntValue;
  }
  // The statement's own text is put back before the error is raised.
  StatementArgs.swap(saved);
  if (tooMany) RaiseError(Err::TooManyDimensions, "");
  return !tooMany;
}
