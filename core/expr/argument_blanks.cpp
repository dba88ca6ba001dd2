// The trimming of an argument's text as the running executor's spelling asks
// for it: source text loses the blanks around an argument, coded text keeps
// every byte.
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/text_helpers.h"

void TrimIfBlanks(std::string& text) {
  if (ExecutorSyntax->Blanks) TrimInPlace(text);
}

void TrimLeftIfBlanks(std::string& text) {
  if (!ExecutorSyntax->Blanks) return;
  size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  text.erase(0, start);
}

std::string TrimmedIfBlanks(const std::string& text) {
  return ExecutorSyntax->Blanks ? Trim(text) : text;
}
