// The operators of coded expressions: reading an operator at the front of
// the coded text (a four-byte operator code or a one-character operator).
#pragma once
#include <cstdint>
#include <string>

struct TOperator;

// An operator read off the front of coded text.
struct TCodeOperator {
  char Character = 0;         // the operator character ("+", "U" for AND, ...)
  uint8_t Precedence = 0;     // 1 (weakest) to 5
  uint8_t Length = 0;         // bytes it takes in the text: 4 or 1
  const TOperator* Operation = nullptr;  // what it does
};

// The operator that a letter of an operator code stands for; null for none.
const TOperator* OperatorOfLetter(char letter);

// Whether text begins with an operator; fills op when it does.
bool ReadOperatorCode(const std::string& text, TCodeOperator& op);
