// The user-message queue: messages that the window procedures received for
// the program, waiting until the program fetches them, and the stack of
// drawing targets that STARTPAINT saves.
#pragma once
#include <cstdint>
#include <vector>

struct TUMessage {
  uint32_t Window = 0, Message = 0, WParam = 0, LParam = 0;
};

struct TUPaint {
  uint32_t DrawContext = 0, BackingContext = 0, PaintTarget = 0;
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

// Created by the start-up (CreateProgramQueues), live until the process ends.
extern TMsgStack* UserMessageQueue;
extern TPaintStack* PaintStateStack;
