// Scanning operands and delimiters in the statement text: where an operand
// ends, skipping an argument unevaluated, and which delimiter ends the first
// argument of a list.
#include <cstring>

#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/message_table.h"
#include "core/number_operand.h"
#include "core/operator_list.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

// Where the float reading rule stops on s (1-based), after the blanks it
// begins with.
int FloatStop(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return NumberTextStop(s, i);
}

// The characters that end an operand, as a table: the scanner tests every
// character of every operand. They are the one-character operators and
// ",;:([".
struct TOperandEndChars {
  bool Is[256] = {};
  constexpr TOperandEndChars() {
    for (int c = 0; c < 256; ++c) Is[c] = IsOneCharOperator(static_cast<char>(c));
    for (const char* p = ",;:(["; *p; ++p) Is[static_cast<unsigned char>(*p)] = true;
  }
};
constexpr TOperandEndChars OperandEndChars;

bool IsOperandEndChar(char c) { return OperandEndChars.Is[static_cast<unsigned char>(c)]; }

// The operators that need a blank before them end an operand only there:
// each as a blank, its form and a blank after it (the form's own, or one
// more), and the characters they begin with in either letter case.
struct TWordOperators {
  struct TWord {
    char Text[OperatorFormBufferSize] = {};
    size_t Length = 0;
  };
  TWord Words[OperatorCount] = {};
  size_t Count = 0;
  bool Begins[256] = {};  // by the character after the blank
  constexpr TWordOperators() {
    for (const TOperator& op : OperatorList) {
      if (!op.BlankBefore) continue;
      TWord& w = Words[Count++];
      w.Text[w.Length++] = ' ';
      for (size_t i = 0; i < op.Length; ++i) w.Text[w.Length++] = op.Text[i];
      if (op.Text[op.Length - 1] != ' ') w.Text[w.Length++] = ' ';
      const char first = op.Text[0];
      Begins[static_cast<unsigned char>(first)] = true;
      if (first >= 'A' && first <= 'Z') Begins[static_cast<unsigned char>(first + 32)] = true;
    }
  }
};
constexpr TWordOperators WordOperators;

// Whether an operator that needs a blank before it begins at s[i], that
// blank.
bool WordOperatorAt(const std::string& s, size_t i) {
  if (i + 1 >= s.size()) return false;
  // the character after the blank decides most cases
  if (!WordOperators.Begins[static_cast<unsigned char>(s[i + 1])]) return false;
  for (size_t n = 0; n < WordOperators.Count; ++n) {
    const char* w = WordOperators.Words[n].Text;
    const size_t len = WordOperators.Words[n].Length;
    if (s.size() - i < len) continue;
    size_t k = 0;
    while (k < len) {
      char c = s[i + k];
      if (c >= 'a' && c <= 'z') c = char(c - 32);
      if (c != w[k]) break;
      ++k;
    }
    if (k == len) return true;
  }
  return false;
}

}  // namespace

int FindOperandEnd(const std::string& s, char terminator) {
  const char t = OperandEndStop(terminator);
  const int len = static_cast<int>(s.size());
  int p = FloatStop(s);
  int depth = 0, squareDepth = 0;
  while (p <= len) {
    if (s[size_t(p - 1)] == '"') {  // a literal runs to its closing quote
      ++p;
      while (p <= len && s[size_t(p - 1)] != '"') ++p;
      if (p > len) break;
    }
    const char c = s[size_t(p - 1)];
    if (c == '(') ++depth;
    else if (c == '[') ++squareDepth;
    if (depth == 0 && squareDepth == 0) {
      if ((t != 0 && c == t) || IsOperandEndChar(c)) return p;
      if (c == ' ' && WordOperatorAt(s, size_t(p - 1))) return p;
    }
    if (c == ')') --depth;
    else if (c == ']') --squareDepth;
    ++p;
  }
  return len + 1;
}

void SkipPastDelimiter(char delimiter) {
  EvalResult.Delimiter = ' ';
  if (ExecutorSyntax->Blanks) StatementArgs = Trim(StatementArgs);
  if (StatementArgs.empty()) {
    RaiseError(Err::TooFewParams, "");
    return;
  }
  const int p = PosTopLevel(delimiter, StatementArgs);
  if (p == 0) StatementArgs.clear();
  else StatementArgs.erase(0, size_t(p));
}

char FirstArgDelimiter(const std::string& text) {
  const int comma = PosTopLevel(',', text);
  const int bracket = PosTopLevel(')', text);
  return (comma > 0 && (bracket == 0 || comma < bracket)) ? ',' : ')';
}
