// Copies of the short texts the executors handle for every statement (its
// keyword and argument text). Under Wine the C runtime's copy routine costs
// more than such a short copy itself, so this one works in words of eight
// bytes inline.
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
