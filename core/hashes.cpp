// Hash keys and the lookup and store of hash elements.
#include "core/hashes.h"

#include <windows.h>

#include "core/settings.h"

namespace {

// Finds and stores hash elements under the current HASHMODE. Keys are compared through a byte
// table of upper-case forms, filled once on first use, and both reading and writing go through
// FindHashEntry, so they agree on which entry a key means.
struct UpperTable {
  unsigned char Map[256];
  UpperTable() {
    for (int i = 0; i < 256; ++i) {
      char c = static_cast<char>(i);
      if (i != 0) CharUpperBuffA(&c, 1);
      Map[i] = static_cast<unsigned char>(c);
    }
  }
};

}  // namespace

unsigned char LocaleUpperByte(unsigned char c) {
  static const UpperTable table;
  return table.Map[c];
}

bool HashKeysEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  if (Settings.HashMode <= 0) return a == b;
  for (size_t i = 0; i < a.size(); ++i)
    if (LocaleUpperByte(static_cast<unsigned char>(a[i])) !=
        LocaleUpperByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int FindHashEntry(const std::vector<THashStr>& entries, const std::string& key) {
  // Counting down before the body keeps the unsigned index valid and ends at once on an empty
  // list.
  for (size_t i = entries.size(); i-- > 0;)
    if (HashKeysEqual(entries[i].Key, key)) return static_cast<int>(i);
  return -1;
}

void WriteHashEntry(TVarArr& array, const std::string& key, TVarText& value) {
  if (!array.Storage) array.Storage = std::make_shared<TArrStorage>();
  std::vector<THashStr>& entries = array.Storage->ASSArr;
  const int found = FindHashEntry(entries, key);
  if (found >= 0) {
    TVarText& stored = entries[size_t(found)].Value;
    // Only the value is replaced; the key keeps its first spelling, so writing KEY over Key
    // without regard to case leaves Key.
    stored = std::move(value);
    return;
  }
  entries.push_back(THashStr{key, std::move(value)});
  array.Count = static_cast<int32_t>(entries.size());
}

void WriteHashEntry(TVarArr& array, const std::string& key, std::string value) {
  TVarText text;
  text.Take(value);
  WriteHashEntry(array, key, text);
}
