// Copies of the short texts the executors handle for every statement (its
// keyword and argument text). Under Wine the C runtime's copy routine costs
// more than such a short copy itself, so this one works in words of eight
// bytes inline.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// CopyShortText of at least one byte.
inline void CopyShortTextBytes(std::string& dst, const char* s, size_t n) {
  if (n > 64) {
    dst.assign(s, n);
    return;
  }
  if (dst.size() != n) dst.resize(n);
  char* d = dst.data();
  // Whole words, the last one overlapping the one before it; a text of
  // fewer than eight bytes in two overlapping halves.
  if (n >= 8) {
    uint64_t word;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&word, s + i, 8);
      std::memcpy(d + i, &word, 8);
    }
    std::memcpy(&word, s + n - 8, 8);
    std::memcpy(d + n - 8, &word, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, s, 4);
    std::memcpy(&tail, s + n - 4, 4);
    std::memcpy(d, &head, 4);
    std::memcpy(d + n - 4, &tail, 4);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

// dst becomes a copy of the n bytes at s; its storage is reused when it is
// large enough. The bytes must not lie in dst. An empty text, which many of
// the texts saved around a call are, costs no call.
[[gnu::always_inline]] inline void CopyShortText(std::string& dst, const char* s, size_t n) {
  if (n == 0) {
    dst.clear();
    return;
  }
  CopyShortTextBytes(dst, s, n);
}

// dst becomes a copy of src.
[[gnu::always_inline]] inline void CopyShortText(std::string& dst, const std::string& src) {
  CopyShortText(dst, src.data(), src.size());
}

// Whether the n bytes at a and at b are the same, compared in words of eight
// bytes inline for the same reason: the last word overlapping the one
// before it, fewer than eight bytes in two overlapping halves, as
// CopyShortTextBytes copies them.
inline bool SameShortBytes(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    uint64_t x, y;
    for (size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  if (n >= 4) {
    uint32_t x, y, u, v;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    std::memcpy(&u, a + n - 4, 4);
    std::memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Whether text is the part of whole from start on.
inline bool IsTailOf(const std::string& text, const std::string& whole, size_t start) {
  return start <= whole.size() && whole.size() - start == text.size() &&
         SameShortBytes(text.data(), whole.data() + start, text.size());
}
