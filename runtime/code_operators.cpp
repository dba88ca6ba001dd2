// Operators of coded expressions. A four-byte operator code (0x15, the
// operator character, the precedence digit, "|") or a one-character operator
// is mapped to the operation of the shared operator table, so both programs
// compute alike.
#include "runtime/code_operators.h"

#include <array>

#include "core/codes/code_names.h"
#include "core/operators.h"
#include "core/values.h"

namespace {

constexpr char OperatorCodeMark = CodedOperatorMark;

// The source form of each operator character, as the shared table knows it.
struct TCharForm {
  char Character;
  const char* Source;
};
constexpr TCharForm CharForms[] = {
    {'+', "+"},     {'-', "-"},     {'*', "*"},    {'/', "/"},    {'\\', "\\"},
    {'^', "^"},     {'=', "="},     {'<', "<"},    {'>', ">"},    {'U', "AND "},
    {'M', "MOD "},  {'O', "OR "},   {'a', "& "},   {'|', "| "},   {'r', ">>"},
    {'l', "<<"},    {'#', "<>"},    {'G', ">="},   {'L', "<="},   {'$', "$ "},
    {'d', "+% "},   {'e', "-% "},   {'b', "*% "},  {'c', "/% "},
};

// The shared operation of every operator character; null for none.
const std::array<const TOperator*, 256>& Operations() {
  static const std::array<const TOperator*, 256> table = [] {
    std::array<const TOperator*, 256> t{};
    for (const TCharForm& f : CharForms)
      t[static_cast<unsigned char>(f.Character)] = ReadOperator(f.Source);
    return t;
  }();
  return table;
}

uint8_t SingleCharPrecedence(char c) {
  switch (c) {
    case '=': case '<': case '>': return 2;
    case '+': case '-': return 3;
    case '*': case '/': case '\\': return 4;
    case '^': return 5;
    default: return 0;
  }
}

}  // namespace

bool ReadOperatorCode(const std::string& text, TCodeOperator& op) {
  if (text.empty()) return false;
  if (text[0] == OperatorCodeMark) {
    if (text.size() < 4) return false;
    const TOperator* operation = Operations()[static_cast<unsigned char>(text[1])];
    const char digit = text[2];
    if (!operation || digit < '1' || digit > '5') return false;
    op = {text[1], static_cast<uint8_t>(digit - '0'), 4, operation};
    return true;
  }
  const uint8_t precedence = SingleCharPrecedence(text[0]);
  if (precedence == 0) return false;
  op = {text[0], precedence, 1, Operations()[static_cast<unsigned char>(text[0])]};
  return true;
}

