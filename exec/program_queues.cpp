// The program's message queue, paint-state stack, subclass table and thread list.
#include "exec/program_queues.h"

TMsgStack* UserMessageQueue = nullptr;
TPaintStack* PaintStateStack = nullptr;
TProcStack* SubclassTable = nullptr;
ZThreadList* ThreadTable = nullptr;

void TMsgStack::Pop(TUMessage& out) {
  if (items_.empty()) return;
  out = items_.front();
  items_.erase(items_.begin());
}

void TPaintStack::Pop(TUPaint& out) {
  if (items_.empty()) return;
  out = items_.back();
  items_.pop_back();
}

void TPaintStack::Bottom(TUPaint& out) const {
  if (!items_.empty()) out = items_.front();
}

uintptr_t TProcStack::FindOldProc(uint32_t window) const {
  uintptr_t found = 0;
  for (const TOldProc& e : items_)
    if (e.Window == window) found = e.OldProc;
  return found;
}

void TProcStack::AddOldProc(uint32_t window, uintptr_t proc) {
  for (const TOldProc& e : items_)
    if (e.Window == window) return;
  items_.push_back(TOldProc{window, proc});
}

uint32_t ZThreadList::GetValue(uint32_t key) const {
  uint32_t value = 0;
  for (const TThread& t : items_)
    if (t.Key == key) value = t.Value;
  return value;
}

std::string ZThreadList::GetName(uint32_t key) const {
  std::string name;
  for (const TThread& t : items_)
    if (t.Key == key) name = t.Name;
  return name;
}

void ZThreadList::SetValue(uint32_t key, uint32_t value) {
  bool found = false;
  for (TThread& t : items_)
    if (t.Key == key) {
      t.Value = value;
      found = true;
    }
  if (!found) items_.push_back(TThread{key, value, std::string()});
}

void ZThreadList::SetValueAndName(uint32_t key, uint32_t value, const std::string& name) {
  bool found = false;
  for (TThread& t : items_)
    if (t.Key == key) {
      t.Value = value;
      t.Name = name;
      found = true;
    }
  if (!found) items_.push_back(TThread{key, value, name});
}

void CreateProgramQueues() {
  UserMessageQueue = new TMsgStack();
  PaintStateStack = new TPaintStack();
  SubclassTable = new TProcStack();
  ThreadTable = new ZThreadList();
}
