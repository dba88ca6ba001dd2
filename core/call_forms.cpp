// The function-call form. The evaluator asks this for every operand, so the
// common case (no "[" before the bracket) runs without copying the text.
#include "core/call_forms.h"

#include <cstring>

#include "core/text_helpers.h"

namespace {

// Characters that cannot stand in the name before the bracket.
// As a table: the test runs for every character of a name.
struct TForbiddenChars {
  bool Is[256] = {};
  constexpr TForbiddenChars() {
    const char set[] = "'\"/)[\\]=,;:-<>^*+`{|} ";
    for (const char* p = set; *p; ++p) Is[static_cast<unsigned char>(*p)] = true;
    Is[180] = true;
    Is[0xA7] = true;
  }
};
constexpr TForbiddenChars ForbiddenChars;

bool IsForbiddenNameChar(unsigned char c) { return ForbiddenChars.Is[c]; }

// The name before the bracket, trimmed, must be free of separator
// characters; p is the 0-based position of the first "(".
bool NameBeforeBracketIsClean(const std::string& s, size_t p) {
  size_t first = 0, last = p;
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  for (size_t i = first; i < last; ++i)
    if (IsForbiddenNameChar(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The full rule: subscripts that stand before a "]." are removed first.
bool IsFunctionCallSlow(std::string s) {
  for (;;) {
    const size_t member = s.find("].");
    const size_t open = s.find('[');
    if (member == std::string::npos || open == std::string::npos || open > member) break;
    const size_t close = s.find(']', open);
    s.erase(open, close - open + 1);
  }
  const size_t p = s.find('(');
  if (p == std::string::npos || p == 0) return false;
  return NameBeforeBracketIsClean(s, p);
}

}  // namespace

bool IsFunctionCall(const std::string& text) {
  // One pass up to the first bracket; it stops at the first character that
  // cannot stand in a name, usually at the end of the operand.
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && static_cast<unsigned char>(text[i]) <= ' ') ++i;  // trimmed away
  for (; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '(') return i > 0;
    if (c == '[') {
      // Without a "]." after it the subscript stays, and a "[" before the
      // bracket is no name.
      const size_t member = text.find("].");
      if (member == std::string::npos || member < i) return false;
      return IsFunctionCallSlow(text);
    }
    if (c <= ' ') {
      // Blanks at the end of the name are trimmed away; inside it they end it.
      size_t j = i;
      while (j < n && static_cast<unsigned char>(text[j]) <= ' ') ++j;
      if (j < n && text[j] == '(') return true;
      if (c == ' ') return false;
      continue;
    }
    if (IsForbiddenNameChar(c)) return false;
  }
  return false;
}
