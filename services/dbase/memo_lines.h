// The list of text lines that memos are read into and written from: the
// internal string list in the programs, a plain list in the tests.
#pragma once
#include <cstdint>
#include <string>

class MemoLines {
 public:
  virtual ~MemoLines() = default;
  virtual void Clear() = 0;
  virtual void Add(const std::string& line) = 0;
  virtual int32_t Count() const = 0;
  virtual std::string Get(int32_t index) const = 0;  // 0-based
};

// The internal string list.
MemoLines& InternalListLines();
