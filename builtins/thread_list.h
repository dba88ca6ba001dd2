// The thread list: the background threads the program started (by id and
// name) and the processes PEXEC started (process id and main thread id), so
// that the PROCESS family finds them. Lookups are linear over the whole
// array, so the last matching entry decides.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TThread {
  uint32_t Key = 0, Value = 0;
  std::string Name;
};

class ZThreadList {
 public:
  uint32_t GetValue(uint32_t key) const;
  std::string GetName(uint32_t key) const;
  void SetValue(uint32_t key, uint32_t value);
  void SetValueAndName(uint32_t key, uint32_t value, const std::string& name);
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<TThread> items_;
};

// Created by the start-up (CreateProgramQueues), live until the process ends.
extern ZThreadList* ThreadTable;
