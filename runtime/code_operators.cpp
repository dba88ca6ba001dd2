// Operators of coded expressions. A four-byte operator code (0x15, the
// operator's letter, the precedence digit, "|") or a one-character operator
// is mapped to its line of the operator list, so both programs compute
// alike.
#include "runtime/code_operators.h"

#include "core/codes/code_names.h"
#include "core/operator_list.h"

namespace {

constexpr char OperatorCodeMark = CodedOperatorMark;

// By the byte of coded text: the operator whose letter it is (the first line
// of the list with that letter), and the precedence of a one-character
// operator, which compiled code keeps as written (0 for any other byte).
struct TLetterTable {
  const TOperator* Operation[256] = {};
  uint8_t OneCharPrecedence[256] = {};
  constexpr TLetterTable() {
    for (const TOperator& op : OperatorList) {
      const unsigned char letter = static_cast<unsigned char>(op.Letter);
      if (!Operation[letter]) Operation[letter] = &op;
      if (op.CodingStep == 0) OneCharPrecedence[letter] = op.Precedence;
    }
  }
};
constexpr TLetterTable Letters;

}  // namespace

const TOperator* OperatorOfLetter(char letter) {
  return Letters.Operation[static_cast<unsigned char>(letter)];
}

bool ReadOperatorCode(const std::string& text, TCodeOperator& op) {
  if (text.empty()) return false;
  if (text[0] == OperatorCodeMark) {
    if (text.size() < 4) return false;
    const TOperator* operation = Letters.Operation[static_cast<unsigned char>(text[1])];
    const char digit = text[2];
    if (!operation || digit < '1' || digit > '5') return false;
    op = {text[1], static_cast<uint8_t>(digit - '0'), 4, operation};
    return true;
  }
  const unsigned char c = static_cast<unsigned char>(text[0]);
  const uint8_t precedence = Letters.OneCharPrecedence[c];
  if (precedence == 0) return false;
  op = {text[0], precedence, 1, Letters.Operation[c]};
  return true;
}
