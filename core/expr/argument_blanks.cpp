// The trimming of an argument's text as the running executor's spelling asks
// for it: source text loses the blanks around an argument, coded text keeps
// every byte.
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/text_helpers.h"

void TrimIfBlanks(std::string& text) {
  if (ExecutorSyntax->Blanks) TrimInPlace(text);
}

size_t SkipBlanksIfBlanks(const std::string& text, size_t from) {
  if (!ExecutorSyntax->Blanks) return from;
  while (from < text.size() && static_cast<unsigned char>(text[from]) <= ' ') ++from;
  return from;
}

void TrimLeftIfBlanks(std::string& text) { text.erase(0, SkipBlanksIfBlanks(text)); }

std::string TrimmedIfBlanks(const std::string& text) {
  return ExecutorSyntax->Blanks ? Trim(text) : text;
}
