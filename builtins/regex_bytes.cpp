// The byte classes of the regular-expression engine: the case folding of
// Windows-1252 letters and the word characters of ~w and ~b.
#include "builtins/regex_engine.h"

uint8_t FoldRegexByte(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
  // Latin-1 capitals (not the multiplication sign) and the four capitals of
  // the 0x80 row that Windows-1252 adds.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint8_t(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

bool IsRegexWordByte(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
