// The numbers and note suffixes of the music language.
#include "services/music/music_text.h"

// P0 is a rest of length 0: the player sends all-notes-off for it without moving the voice's time,
// which also silences a last note that has no note-off time of its own.
const char* const VoiceTail = "P0\xFF\xFF";

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal integer with an optional sign, saturated to 32 bits; 0 when the
// text is not one.
int32_t DecimalValue(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return 0;
    // Growth stops once the value passes the 32-bit range, so a long digit string cannot overflow
    // the 64-bit sum: 99999999999 stays at 9999999999 and is clamped to INT32_MAX below.
    if (value < 0x80000000LL) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The digits from pos on; pos is left after them.
int32_t ReadDigits(const std::string& text, size_t& pos) {
  const size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return DecimalValue(text.substr(start, pos - start));
}

}  // namespace

int32_t ReadMusicNumber(const std::string& text, size_t& pos) {
  size_t start = pos + 1;
  if (start >= text.size()) return 0;
  size_t end = start + 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  // For "T120L8" with pos on T, end stops at 4 and pos becomes 3, so the caller's step forward
  // lands on L.
  pos = end - 1;
  return DecimalValue(text.substr(start, end - start));
}

TNoteSuffix ReadNoteSuffix(const std::string& text, size_t& pos) {
  TNoteSuffix s;
  size_t p = pos + 1;
  // Past the end this gives a zero byte, which matches no suffix, so the tests below need no
  // bounds checks.
  auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
  if (at(p) == '#' || at(p) == '+') {
    s.Accidental = 1;
    ++p;
  } else if (at(p) == '-') {
    s.Accidental = -1;
    ++p;
  }
  if (at(p) == '!') {
    s.NoteOff = true;
    ++p;
  }
  if (IsDigit(at(p))) {
    s.HasLength = true;
    s.Length = ReadDigits(text, p);
    if (at(p) == '.') {
      s.Dotted = true;
      ++p;
    }
  } else if (at(p) == ':') {
    ++p;
    s.HasLength = true;
    // Ticks are stored negated, which is how the player's Duration tells them from note values;
    // ":" without digits gives length 0.
    s.Length = -ReadDigits(text, p);
  }
  // Without any suffix p is still pos + 1, so pos stays where it was.
  pos = p - 1;
  return s;
}

int32_t NoteSemitone(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B':
    case 'H': return 11;
    default: return -1;
  }
}

int32_t NoteInOctave(int32_t semitone, int32_t octave) {
  // A in octave 4 gives 9 + 12 * 4 = 57.
  return semitone + 12 * (octave > 10 ? 10 : octave);
}

size_t SkipBlanks(const std::string& text, size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}
