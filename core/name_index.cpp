// The index by name of the variable and array tables: chains of live
// entries of one name, newest first.
#include "core/name_index.h"

#include "core/text_helpers.h"

uint32_t NameIndexEpoch = 1;

void TNameIndex::Add(const std::string& name, int32_t index) {
  if (older_.size() <= size_t(index)) {
    older_.resize(size_t(index) + 1, 0);
    slot_.resize(size_t(index) + 1, nullptr);
  }
  TNewest::value_type* slot = slot_[size_t(index)];
  // An unordered_map keeps its elements in place when it grows, so the stored pointer stays
  // usable. An index reused under another name gets that name's slot.
  if (!slot || !SameText(slot->first, name)) slot = &*newest_.try_emplace(name, 0).first;
  slot_[size_t(index)] = slot;
  Link(*slot, index);
}

void TNameIndex::Link(TNewest::value_type& slot, int32_t index) {
  int32_t& newest = slot.second;
  if (newest < index) {
    older_[size_t(index)] = newest;
    newest = index;
    return;
  }
  // An entry renamed below newer entries of its new name.
  int32_t j = newest;
  while (older_[size_t(j)] > index) j = older_[size_t(j)];
  // In the chain 9, 5, 2 the entry 7 goes behind 9: older_[7] becomes 5 and older_[9] becomes 7.
  older_[size_t(index)] = older_[size_t(j)];
  older_[size_t(j)] = index;
}

void TNameIndex::Remove(int32_t index) {
  TNewest::value_type* slot = slot_[size_t(index)];
  if (!slot) return;
  if (slot->second == index) {
    slot->second = older_[size_t(index)];
    return;
  }
  int32_t j = slot->second;
  while (j > 0 && older_[size_t(j)] != index) j = older_[size_t(j)];
  if (j > 0) older_[size_t(j)] = older_[size_t(index)];
}

void TNameIndex::Rename(int32_t index, const std::string& newName) {
  // Must come before slot_ changes, because Remove finds the old chain through it.
  Remove(index);
  TNewest::value_type* slot = &*newest_.try_emplace(newName, 0).first;
  slot_[size_t(index)] = slot;
  Link(*slot, index);
}

void TNameIndex::Clear() {
  ++NameIndexEpoch;
  newest_.clear();
  older_.clear();
  // Has to go together with newest_, whose elements these pointers name.
  slot_.clear();
}
