// Working texts of the evaluator, one set per nesting level. Statements are
// evaluated from their text on every run, so the texts an operand needs are
// kept here and reused: after the first runs an evaluation allocates nothing.
// A set belongs to the evaluation running at its level; a routine called at
// that level from outside the evaluator uses only its own fields.
#pragma once
#include <cstdint>
#include <string>

#include "core/evaluator.h"

struct EvalScratch {
  std::string Operand;      // the operand text, then the name looked up
  std::string Key;          // the name upper-cased and scrambled
  std::string Rest;         // the statement text after a bracket or call
  std::string Name;         // a function's name
  std::string IndexArgs;    // ParseIndex: StatementArgs of its caller
  std::string BracketArgs;  // EvalBracket: StatementArgs of its caller
  TArrInfo Info;            // the subscript of an element operand
};

// The set of the given nesting level (0 for callers outside the evaluator).
EvalScratch& ScratchAt(int32_t level);

// Removes characters of code 32 and below at both ends, keeping the storage.
inline void TrimInPlace(std::string& s) {
  // Mostly there is nothing to remove.
  if (s.empty() || (static_cast<unsigned char>(s.front()) > ' ' &&
                    static_cast<unsigned char>(s.back()) > ' '))
    return;
  size_t end = s.size();
  while (end > 0 && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  s.resize(end);
  size_t start = 0;
  while (start < s.size() && static_cast<unsigned char>(s[start]) <= ' ') ++start;
  if (start > 0) s.erase(0, start);
}
