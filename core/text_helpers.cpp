// Text helpers: upper-casing, quote- and bracket-aware searches, fields,
// replacement and counting on 8-bit and 16-bit texts.
#include "core/text_helpers.h"

#include <cstdint>
#include <cstring>

#include "core/codes/code_names.h"
#include "core/expr/syntax.h"
#include "core/short_text_copy.h"

// Searches, cuts and rewrites program text. The 8-bit and wide versions of field access,
// replacement and substring counting share templates, so a change there affects both. PosTopLevel
// and LastPosTopLevel share one scan, which reads ExecutorSyntax to learn whether operands hold
// binary bytes; ReplaceOutsideQuotes repeats PosOutsideQuotes, and DeleteW is built from CopyW.
// Apart from that syntax setting, results depend on the arguments alone.
std::string UpperCaseAscii(const std::string& text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return out;
}

// Besides a to z this maps the umlauts 0xE4, 0xF6 and 0xFC, for example 0xE4 to 0xC4. The bytes
// are compared as unsigned, since a signed char would be negative there and never match.
std::string UpperCaseGerman(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || u == 0xE4 || u == 0xF6 || u == 0xFC) c = char(u - 32);
  }
  return out;
}

void UpcaseNameInPlace(std::string& text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // The ranges leave out 0xF7, the division sign in Latin-1, and 0xFF, which minus 32 would
    // become 0xDF, the sharp s.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xF6) || (u >= 0xF8 && u <= 0xFE))
      c = char(u - 32);
  }
}

// The shared scan of PosTopLevel and LastPosTopLevel. With wantLast false it
// returns the first hit, otherwise the last one.
static int ScanTopLevel(char separator, const std::string& text, bool wantLast) {
  // Most texts hold no separator at all: nothing to scan.
  if (text.find(separator) == std::string::npos) return 0;
  const int len = static_cast<int>(text.size());
  const bool codeBytes = ExecutorSyntax->CodeBytes;
  int depth = 0, p = 1, last = 0;
  while (p <= len) {
    char c = text[p - 1];
    // The test comes before quotes and brackets are handled, so a separator that is itself a quote
    // or an opening bracket can be found.
    if (depth == 0 && c == separator) {
      if (!wantLast) return p;
      last = p;
    }
    // Jumps to the closing quote. In "a,b",c with the quotes included, p goes from 1 to 5 and the
    // comma at 6 is the first hit. An unclosed literal runs to the end of the text.
    if (c == '"') {
      ++p;
      while (p <= len && text[p - 1] != '"') ++p;
    }
    if (p > len) break;
    c = text[p - 1];
    // Both kinds of bracket share one counter, so they are not checked for matching each other.
    if (c == '(' || c == '[') ++depth;
    else if (c == ')' || c == ']') --depth;
    if (!codeBytes) {
      ++p;
      continue;
    }
    // Coded text: a coded function call ("@" and its code byte) opens a
    // level that its ")" closes; coded calls, DEF references and line operands
    // carry 4 binary bytes that may hold any value.
    if (c == '@') {
      ++depth;
      ++p;
    }
    if (p <= len) {
      unsigned char code = static_cast<unsigned char>(text[p - 1]);
      // A line target code takes 5 bytes, itself and its 4 operand bytes. Stepping singly could
      // take an operand byte for a separator, quote or bracket.
      p += IsLineTargetCode(code) ? 5 : 1;
    } else {
      ++p;
    }
  }
  return last;
}

int PosTopLevel(char separator, const std::string& text) {
  return ScanTopLevel(separator, text, false);
}

int LastPosTopLevel(char separator, const std::string& text) {
  return ScanTopLevel(separator, text, true);
}

// Tries a match before skipping a literal, so a search text that begins with a quote can match at
// an opening one. An empty search text gives 1; one longer than the text gives 0.
int PosOutsideQuotes(const std::string& search, const std::string& text) {
  const int n = static_cast<int>(search.size());
  const int lastStart = static_cast<int>(text.size()) - n + 1;
  int p = 1;
  while (p <= lastStart) {
    if (text.compare(p - 1, n, search) == 0) return p;
    if (text[p - 1] == '"') {
      ++p;
      while (p < lastStart && text[p - 1] != '"') ++p;
    }
    ++p;
  }
  return 0;
}

int LastCharPos(char ch, const std::string& text) {
  for (int p = static_cast<int>(text.size()); p >= 1; --p)
    if (text[p - 1] == ch) return p;
  return 0;
}

// A start below 1 counts as 1. An empty search text is never found, unlike in PosOutsideQuotes.
int PosExW(const std::wstring& search, const std::wstring& text, int start) {
  if (search.empty() || search.size() > text.size()) return 0;
  if (start < 1) start = 1;
  if (static_cast<size_t>(start - 1) > text.size()) return 0;
  size_t hit = text.find(search, start - 1);
  return hit == std::wstring::npos ? 0 : static_cast<int>(hit) + 1;
}

// Field n runs from f, just after the previous separator, to hit. For a;b;c and n = 2 the loop
// ends with f = 2 and hit = 3, giving b. An n below 1 counts as 1, and an empty separator makes
// the whole text field 1.
template <typename S>
static S GetFieldT(const S& text, const S& sep, int n) {
  if (n < 1) n = 1;
  if (sep.empty()) return n == 1 ? text : S();
  size_t f = 0, q = 0, hit = S::npos;
  int k = 1;
  for (k = 1; k <= n; ++k) {
    hit = text.find(sep, q);
    f = q;
    if (hit == S::npos) break;
    q = hit + sep.size();
  }
  if (hit != S::npos && hit > f) return text.substr(f, hit - f);
  // The last field has no separator after it; k == n tells it from a field number beyond the end,
  // which gives an empty text.
  if (hit == S::npos && k == n) return text.substr(f);
  return S();
}

// The template returns a view into the caller's text, so the field is copied before it is handed
// out.
std::string GetField(std::string_view text, std::string_view separator, int n) {
  return std::string(GetFieldT(text, separator, n));
}

std::wstring GetFieldW(const std::wstring& text, const std::wstring& separator, int n) {
  return GetFieldT(text, separator, n);
}

template <typename S>
static int GetFieldStartT(const S& text, const S& separator, int n) {
  int64_t result = 1;
  size_t from = 0;
  for (int k = 1; k < n; ++k) {
    size_t hit = separator.empty() ? S::npos : text.find(separator, from);
    // Too few fields give the largest int rather than 0, so the result lies beyond any real
    // position.
    if (hit == S::npos) return 2147483647;
    result += static_cast<int64_t>(hit - from + 1) + separator.size() - 1;
    from = hit + separator.size();
  }
  return static_cast<int>(result);
}

int GetFieldStart(std::string_view text, std::string_view separator, int n) {
  return GetFieldStartT(text, separator, n);
}

int GetFieldStartW(const std::wstring& text, const std::wstring& separator, int n) {
  return GetFieldStartT(text, separator, n);
}

// Goes on behind each hit, so inserted text is not searched again: aa to b turns aaa into ba. An
// empty search text must return early, because it would match at the same place forever.
template <typename S>
static S ReplaceAllT(const S& text, const S& search, const S& replacement) {
  if (search.empty()) return text;
  S out;
  size_t from = 0;
  for (;;) {
    size_t hit = text.find(search, from);
    if (hit == S::npos) break;
    out.append(text, from, hit - from);
    out += replacement;
    from = hit + search.size();
  }
  out.append(text, from, S::npos);
  return out;
}

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement) {
  return ReplaceAllT(text, search, replacement);
}

std::wstring ReplaceAllW(const std::wstring& text, const std::wstring& search,
                         const std::wstring& replacement) {
  return ReplaceAllT(text, search, replacement);
}

std::string ReplaceOutsideQuotes(const std::string& text, const std::string& search,
                                 const std::string& replacement) {
  if (search.empty()) return text;
  std::string out, rest = text;
  for (;;) {
    int p = PosOutsideQuotes(search, rest);
    if (p == 0) break;
    out += rest.substr(0, p - 1);
    out += replacement;
    // Cuts off the text up to and including the hit, so the next search cannot find anything in
    // the replacement.
    rest.erase(0, p - 1 + search.size());
  }
  return out + rest;
}

// Moves on by one character after a hit, so overlapping hits count: aa occurs twice in aaa, though
// ReplaceAll replaces it once.
template <typename S>
static int CountSubstrT(const S& text, const S& search) {
  if (search.empty()) return 0;
  int count = 0;
  for (size_t hit = text.find(search); hit != S::npos; hit = text.find(search, hit + 1))
    ++count;
  return count;
}

int CountSubstr(std::string_view text, std::string_view search) {
  return CountSubstrT(text, search);
}

int CountSubstrW(const std::wstring& text, const std::wstring& search) {
  return CountSubstrT(text, search);
}

std::wstring CopyW(const std::wstring& text, int index, int count) {
  if (index < 1) index = 1;
  if (count < 0) count = 0;
  if (static_cast<size_t>(index - 1) >= text.size()) return std::wstring();
  return text.substr(index - 1, count);
}

// Joins what lies before index to what follows the deleted part: for abcdef, index 2 and count 3,
// a and ef remain. The end is computed in 64 bits because index + count may exceed an int.
void DeleteW(std::wstring& text, int index, int count) {
  std::wstring head = CopyW(text, 1, index - 1);
  int64_t from = static_cast<int64_t>(index) + (count < 0 ? 0 : count);
  std::wstring tail = from > static_cast<int64_t>(text.size()) || from > 0x7FFFFFFF
                          ? std::wstring()
                          : CopyW(text, static_cast<int>(from), 0x7FFFFFFF);
  text = head + tail;
}

bool IsNonZero(int value) { return value != 0; }

// The unsigned comparison keeps bytes from 0x80 up, which as signed chars would be below the blank
// and be trimmed.
std::string TrimLeft(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  return text.substr(i);
}

std::string TrimRight(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return text.substr(0, n);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    // After a trailing separator start equals the text's length, which substr accepts, giving the
    // final empty part.
    start = at + 1;
  }
}

