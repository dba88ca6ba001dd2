// Small containers that window procedures, statements and started threads use
// to hand state to each other: the user-message queue, the stack of drawing
// targets saved by STARTPAINT, the table of subclassed windows and the list of
// started threads and processes. Lookups are linear over the whole array, so
// the last matching entry decides.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TUMessage {
  uint32_t Window = 0, Message = 0, WParam = 0, LParam = 0;
};

struct TUPaint {
  uint32_t DrawContext = 0, BackingContext = 0, PaintTarget = 0;
};

struct TOldProc {
  uint32_t Window = 0;
  uintptr_t OldProc = 0;  // a window procedure address: full width on x64
};

struct TThread {
  uint32_t Key = 0, Value = 0;
  std::string Name;
};

// First in, first out.
class TMsgStack {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Push(const TUMessage& m) { items_.push_back(m); }
  void Pop(TUMessage& out);  // leaves out untouched when empty

 private:
  std::vector<TUMessage> items_;
};

// Last in, first out; Bottom reads the state before the outermost STARTPAINT.
class TPaintStack {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Push(const TUPaint& p) { items_.push_back(p); }
  void Pop(TUPaint& out);
  void Bottom(TUPaint& out) const;

 private:
  std::vector<TUPaint> items_;
};

class TProcStack {
 public:
  uintptr_t FindOldProc(uint32_t window) const;
  void AddOldProc(uint32_t window, uintptr_t proc);  // keeps the first procedure

 private:
  std::vector<TOldProc> items_;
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

// Created by the start-up, live until the process ends.
extern TMsgStack* UserMessageQueue;
extern TPaintStack* PaintStateStack;
extern TProcStack* SubclassTable;
extern ZThreadList* ThreadTable;
void CreateProgramQueues();
