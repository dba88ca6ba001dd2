// The table of DLL functions imported by name (IMPORTFUNC, IMPORTDLL): names
// and 64-bit entry-point addresses, looked up linearly and case-sensitively.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct THashNum {
  std::string Name;
  int64_t Value = 0;
};

class TNumTable {
 public:
  void Add(const std::string& name, int64_t value);
  // Value of the first entry whose name equals name byte for byte; 0 if none.
  int64_t Find(const std::string& name) const;
  void Sort();
  void QuickSortRange(int lo, int hi);
  int Count() const { return static_cast<int>(entries_.size()); }
  const THashNum& Entry(int i) const { return entries_[i]; }

 private:
  std::vector<THashNum> entries_;
};

// Created once at start-up, never freed.
extern TNumTable* DllFunctionTable;
