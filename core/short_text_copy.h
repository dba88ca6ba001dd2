// Copies and comparisons of the short texts the executors handle for every
// statement (keyword, argument text, source file name). Under Wine the C
// runtime's copy and compare routines cost more than such a short copy or
// comparison itself, so these work in words of eight bytes inline.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// dst becomes a copy of src; its storage is reused when it is large enough.
inline void CopyShortText(std::string& dst, const std::string& src) {
  const size_t n = src.size();
  if (n > 64) {
    dst.assign(src);
    return;
  }
  if (dst.size() != n) dst.resize(n);
  char* d = dst.data();
  const char* s = src.data();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, s + i, 8);
    std::memcpy(d + i, &word, 8);
  }
  for (; i < n; ++i) d[i] = s[i];
}

// Whether the two texts hold the same bytes.
inline bool SameShortText(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}
