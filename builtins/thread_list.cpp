// The thread list of started threads and processes.
#include "builtins/thread_list.h"

// Keeps a value and a name per key in a plain array: the setters overwrite matching entries or
// append one, and the getters scan for the key.
ZThreadList* ThreadTable = nullptr;

uint32_t ZThreadList::GetValue(uint32_t key) const {
  uint32_t value = 0;
  for (const TThread& t : items_)
    if (t.Key == key) value = t.Value;
  // An unknown key gives 0, the same answer as a stored 0.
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
  // Only a new entry starts without a name; updating an existing one leaves its name alone.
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
