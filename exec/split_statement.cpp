// Splitting statements, the call-as-statement form and the bracket check.
#include "exec/split_statement.h"

#include "core/error_reporting.h"
#include "core/message_table.h"

namespace {

// Characters that cannot stand in the name before the bracket of a call
// written as a statement, as a table: this test runs for every statement.
struct TForbiddenChars {
  bool Is[256] = {};
  constexpr TForbiddenChars() {
    const char set[] = "'\"/)[\\]=?,;:-<>^*+`{|} ";
    for (const char* p = set; *p; ++p) Is[static_cast<unsigned char>(*p)] = true;
    Is[180] = true;
    Is[0xA7] = true;
  }
};
constexpr TForbiddenChars ForbiddenChars;

bool IsForbiddenNameChar(unsigned char c) { return ForbiddenChars.Is[c]; }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The full rule on a copy: subscripts that follow a "#" and stand before the
// first "]." are removed, then the name before the first "(" is checked.
bool IsExpressionStatementSlow(std::string s) {
  for (;;) {
    const size_t area = s.find("#[");
    const size_t member = s.find("].");
    if (area == std::string::npos || member == std::string::npos || area > member) break;
    const size_t close = s.find(']', area + 1);
    s.erase(area + 1, close - area);
  }
  const size_t p = s.find('(');
  if (p == std::string::npos || p == 0) return false;
  for (size_t i = 0; i < p; ++i)
    if (IsForbiddenNameChar(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// 0-based positions of the first blank and the first "=" outside strings
// and brackets; npos when absent.
void FindBlankAndEquals(const char* text, size_t n, size_t& blank, size_t& equals) {
  blank = equals = std::string::npos;
  int depth = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (depth == 0) {
      if (c == ' ') {
        blank = i;
        // A "=" before the blank was already seen, or none can come first.
        return;
      }
      if (c == '=' && equals == std::string::npos) equals = i;
    }
    if (c == '"') {
      ++i;
      while (i < n && text[i] != '"') ++i;
      if (i >= n) return;
      continue;
    }
    if (c == '(' || c == '[') ++depth;
    else if (c == ')' || c == ']') --depth;
  }
}

void AssignTrimmed(std::string& out, const char* text, size_t from, size_t to) {
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  out.assign(text + from, to - from);
}

void UpperAsciiInPlace(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
}

}  // namespace

bool IsExpressionStatement(const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '(') return i > 0;
    if (c == '[' && i > 0 && text[i - 1] == '#') return IsExpressionStatementSlow(std::string(text, n));
    if (IsForbiddenNameChar(c)) return false;
  }
  return false;
}

void SplitStatement(const char* text, size_t n, std::string& rest, std::string& keyword) {
  if (n == 0) {
    keyword.clear();
    rest.clear();
    return;
  }
  if (text[0] == '@' || IsExpressionStatement(text, n)) {
    keyword.assign(1, '@');
    rest.assign(text, n);
    return;
  }
  size_t blank, equals;
  FindBlankAndEquals(text, n, blank, equals);
  if (blank != std::string::npos && (equals == std::string::npos || blank < equals)) {
    AssignTrimmed(keyword, text, 0, blank);
    AssignTrimmed(rest, text, blank + 1, n);
  } else if (equals != std::string::npos) {
    keyword.assign("LET");
    rest.assign(text, n);
    return;
  } else {
    keyword.assign(text, n);
    rest.clear();
  }
  if (!rest.empty() && rest[0] == '=') {
    // A = 5: the name as written goes in front of the rest.
    rest.insert(0, keyword);
    keyword.assign("LET");
    return;
  }
  UpperAsciiInPlace(keyword);
}

void SplitStatement(const std::string& text, std::string& rest, std::string& keyword) {
  SplitStatement(text.data(), text.size(), rest, keyword);
}

int BracketFault(const std::string& text) {
  int roundOpen = 0, roundClose = 0, squareOpen = 0, squareClose = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\'') break;
    if (c == '"') {
      ++i;
      while (i < n && text[i] != '"') ++i;
      if (i >= n) return Err::StringEndMissing;
      continue;
    }
    if (c == '(') ++roundOpen;
    else if (c == ')') ++roundClose;
    else if (c == '[') ++squareOpen;
    else if (c == ']') ++squareClose;
  }
  if (roundOpen != roundClose || squareOpen != squareClose) return Err::BracketsUnbalanced;
  return 0;
}

void CheckBrackets(const std::string& text) {
  const int fault = BracketFault(text);
  if (fault == Err::StringEndMissing) RaiseError(fault, "");
  else if (fault != 0) RaiseError(fault, text);
}
