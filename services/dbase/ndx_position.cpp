// Standing an index's cursor on a given record: by one descent with the
// record's key and record number, falling back to walking the equal keys
// and then the whole index, which finds the record under any key.
#include <cstring>

#include "services/dbase/db_error.h"
#include "services/dbase/ndx_index.h"

bool NdxIndex::PositionOnRecord(int32_t record) {
  if (!levels_.empty() && currentRecord_ == record && record != 0) return true;
  int32_t r = SkipIndex(NdxFirst);
  while (r != record && !atEnd_) {
    r = SkipIndex(NdxNext);
    if (atEnd_) break;
  }
  return r == record && r != 0;
}

bool NdxIndex::PositionOnRecord(int32_t record, const std::string& keyText) {
  if (!levels_.empty() && currentRecord_ == record && record != 0) return true;
  // The key as an insertion makes it: full length, and for a numeric key
  // the value converted up to a character that is no part of a number.
  int32_t invalidAt = 0;
  const std::string key = KeyBytes(keyText, true, invalidAt);
  if (DescendToRecord(key, record)) return true;
  // A record number stands once in an index, so finding it anywhere is
  // finding the place the walk from the first key finds. A walk over the
  // equal keys that meets a damaged page leaves no trace: the whole walk
  // then runs from the same pending error as it always did.
  const int16_t error = DbError;
  const std::string errorText = DbErrorText;
  if (WalkEqualKeys(key, record) && DbError == error && DbErrorText == errorText) return true;
  DbError = error;
  DbErrorText = errorText;
  levels_.clear();  // no short cut: the walk starts from the first key
  return PositionOnRecord(record);
}

int NdxIndex::CompareGroup(const uint8_t* group, const std::string& key, int32_t record) const {
  const int c = Compare(group + 8, key);
  if (c != 0) return c;
  const int32_t r = Int(group + 4);
  return r < record ? -1 : r > record ? 1 : 0;
}

bool NdxIndex::ReadSoundPage(int32_t page, Page& into, const std::vector<int32_t>& probe, bool& branch,
                             int32_t& count) {
  if (page < 1 || levels_.size() + probe.size() > NdxMaxLevels) return false;
  if (page >= pages_) {
    // The file may have grown since it was measured.
    pages_ = BufFileSize(file_) / NdxPageSize;
    if (page >= pages_) return false;
  }
  for (const Level& l : levels_)
    if (l.page == page) return false;
  for (const int32_t p : probe)
    if (p == page) return false;
  if (!ReadIndexPage(page, into)) return false;
  branch = Int(Group(into, 0)) != 0;
  count = into[0] | into[1] << 8;
  return count <= (branch ? keysPerPage_ - 1 : keysPerPage_);
}

bool NdxIndex::LastGroup(int32_t page, std::string& group) {
  std::vector<int32_t> probe;
  Page p;
  for (;;) {
    bool branch = false;
    int32_t n = 0;
    if (!ReadSoundPage(page, p, probe, branch, n)) return false;
    probe.push_back(page);
    if (!branch) {
      if (n == 0) return false;
      group.assign(reinterpret_cast<const char*>(Group(p, n - 1)), static_cast<size_t>(groupSize_));
      return true;
    }
    page = Int(Group(p, n));
  }
}

// A branch group's key is the highest key below it, and keys equal to each
// other normally follow in record order (appends and a new index put them
// so); branch groups carry no record numbers, so among the children whose
// keys equal the key, the one to follow is found by the last group below
// each, a binary search. Where the keys are in another order the record is
// simply not found here.
bool NdxIndex::DescendToRecord(const std::string& key, int32_t record) {
  ClearPosition();
  Page p;
  int32_t page = root_;
  for (;;) {
    bool branch = false;
    int32_t n = 0;
    if (!ReadSoundPage(page, p, {}, branch, n)) {
      levels_.clear();
      return false;
    }
    levels_.push_back({page, 0, n + 1, branch});
    int32_t i = 0;
    if (!branch) {
      while (i < n && CompareGroup(Group(p, i), key, record) < 0) ++i;
    } else {
      while (i < n && Compare(Group(p, i) + 8, key) < 0) ++i;
      int32_t end = i;
      while (end < n && Compare(Group(p, end) + 8, key) == 0) ++end;
      std::string last;
      while (i < end) {
        const int32_t middle = i + (end - i) / 2;
        if (!LastGroup(Int(Group(p, middle)), last)) {
          levels_.clear();
          return false;
        }
        if (CompareGroup(reinterpret_cast<const uint8_t*>(last.data()), key, record) < 0)
          i = middle + 1;
        else
          end = middle;
      }
    }
    levels_.back().position = i + 1;
    if (!branch) break;
    page = Int(Group(p, i));
  }
  Level& leaf = levels_.back();
  leaf.groups -= 1;
  if (leaf.position > leaf.groups || CompareGroup(Group(p, leaf.position - 1), key, record) != 0) {
    levels_.clear();
    return false;
  }
  currentRecord_ = record;
  currentKey_.assign(reinterpret_cast<const char*>(Group(p, leaf.position - 1) + 8),
                     static_cast<size_t>(keyLength_));
  return true;
}

bool NdxIndex::WalkEqualKeys(const std::string& key, int32_t record) {
  Search(key, false);
  if (levels_.empty() || levels_.back().groups == 0) return false;
  const Level& leaf = levels_.back();
  // The first key not below the search key may open the next leaf.
  int32_t r = leaf.position > leaf.groups ? SkipIndex(NdxNext) : CursorRecord();
  while (!atEnd_ && currentKey_ == key && r != record) r = SkipIndex(NdxNext);
  return !atEnd_ && currentKey_ == key && r == record;
}
