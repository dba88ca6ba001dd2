// An index by name over a table whose entries are added at its top and
// taken off its top (the variable and array tables, cut back when a call
// frame ends): for each name its newest live entry, and for each entry the
// next older live entry of the same name. A lookup costs the same however
// many entries lie above the one it finds.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Counts the clearings of every index (TNameIndex::Clear): a place that
// NewestPlace gave stays where it is while this keeps its value.
extern uint32_t NameIndexEpoch;

class TNameIndex {
 public:
  // Newest live entry of that name, 0 if none.
  int32_t Newest(const std::string& name) const {
    const auto it = newest_.find(name);
    return it == newest_.end() ? 0 : it->second;
  }
  // Where the index keeps the newest live entry of the name (0 there while
  // it has none); the name is entered when it is new. The place holds the
  // answer of Newest at any time after, however the entries change, until
  // the index is cleared: a lookup made again and again reads it there.
  const int32_t* NewestPlace(const std::string& name) {
    return &newest_.try_emplace(name, 0).first->second;
  }
  // The next older live entry of the name of the live entry index, 0 if none.
  int32_t Older(int32_t index) const { return older_[size_t(index)]; }

  // Enters the entry index under name; index lies above every live entry.
  void Add(const std::string& name, int32_t index);
  // The same for an entry entered again under the name it was last entered
  // under: its slot, kept from then, needs no name compared.
  void AddAgain(const std::string& name, int32_t index) {
    if (size_t(index) < slot_.size() && slot_[size_t(index)]) {
      Link(*slot_[size_t(index)], index);
    } else {
      Add(name, index);
    }
  }
  // Takes the live entry index out (the newest of its name or an older one).
  void Remove(int32_t index);
  // Moves the live entry index from its name to newName.
  void Rename(int32_t index, const std::string& newName);
  // Takes every entry out; the places given before are gone
  // (NameIndexEpoch changes).
  void Clear();

 private:
  using TNewest = std::unordered_map<std::string, int32_t>;
  // Puts the entry index into the chain of the slot, in index order.
  void Link(TNewest::value_type& slot, int32_t index);

  TNewest newest_;
  // By entry: the next older live entry of the same name, and the slot of
  // the entry's name (kept after the entry dies: the same name entered
  // there again finds its slot without hashing).
  std::vector<int32_t> older_;
  std::vector<TNewest::value_type*> slot_;
};
