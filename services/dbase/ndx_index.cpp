// The .NDX index: page cache, search, cursor moves, insertion with page
// splits and deletion.
#include "services/dbase/ndx_index.h"

#include <algorithm>
#include <cstring>

#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"

bool NdxExactKey = false;

namespace {

void PageFail(const char* text) { DbRecordError(100, text); }

}  // namespace

int32_t NdxIndex::Int(const uint8_t* at) {
  return static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void NdxIndex::SetInt(uint8_t* at, int32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

NdxIndex::NdxIndex(const std::string& name) : cache_(NdxCacheSlots) {
  const std::string fileName = name + ".NDX";
  if (!BufFileExists(fileName)) {
    DbRecordError(2, fileName);
    return;
  }
  BufOpenFile(file_, fileName, IndexBufferSize);
  if (!BufReset(file_, 1)) return;
  if (!ReadHeader()) {
    BufCloseFile(file_);
    return;
  }
  NdxExactKey = true;
}

NdxIndex::NdxIndex(const std::string& name, char type, int32_t keyLength,
                   const std::string& expression)
    : cache_(NdxCacheSlots) {
  const bool numeric = type == 'D' || type == 'N';
  keyType_ = numeric ? 1 : 0;
  keyLength_ = numeric ? 8 : keyLength;
  // A page holds 504 / group size keys; too few and the splits would never
  // end, so the index is refused before its file is touched.
  if (keyLength_ < 1 || keyLength_ > NdxMaxKeyLength) {
    DbRecordError(601, expression);
    return;
  }
  BufOpenFile(file_, name + ".NDX", IndexBufferSize);
  if (!BufRewrite(file_, 1)) return;
  groupSize_ = (keyLength_ + 8 + 3) / 4 * 4;
  keysPerPage_ = 504 / groupSize_;
  root_ = 1;
  nextFree_ = 2;
  expression_ = expression.substr(0, 99);
  header_.fill(0);
  header_[12] = static_cast<uint8_t>(keyLength_);
  header_[13] = static_cast<uint8_t>(keyLength_ >> 8);
  header_[14] = static_cast<uint8_t>(keysPerPage_);
  header_[16] = static_cast<uint8_t>(keyType_);
  header_[18] = static_cast<uint8_t>(groupSize_);
  std::memcpy(&header_[24], expression_.data(), expression_.size());
  WriteHeader();
  const Page empty{};
  BufWrite(file_, NdxPageSize, empty.data(), NdxPageSize);
}

NdxIndex::~NdxIndex() { CloseIndex(); }

void NdxIndex::CloseIndex() {
  if (!file_.IsOpen()) return;
  FlushIndexPages();
  BufCloseFile(file_);
}

bool NdxIndex::Damaged(const char* text) {
  PageFail(text);
  return false;
}

// Page 0: the sizes must agree with each other, the root must lie in the
// file, or every later page access would read past the pages, and so must
// the next free page (the engine writes each new page as it takes it), or
// the next split would write a page far beyond the end of the file.
bool NdxIndex::ReadHeader() {
  const int64_t size = BufFileSize(file_);
  if (size < 2 * NdxPageSize || BufRead(file_, 0, header_.data(), NdxPageSize) != NdxPageSize)
    return Damaged("Ndx_Get");
  root_ = Int(&header_[0]);
  nextFree_ = Int(&header_[4]);
  keyLength_ = header_[12] | header_[13] << 8;
  keysPerPage_ = header_[14] | header_[15] << 8;
  keyType_ = header_[16] | header_[17] << 8;
  groupSize_ = header_[18] | header_[19] << 8;
  const int64_t pages = size / NdxPageSize;
  const bool sound = keyLength_ >= 1 && keyLength_ <= NdxMaxKeyLength && (keyType_ == 0 || keyType_ == 1) &&
                     (keyType_ == 0 || keyLength_ == 8) && groupSize_ >= keyLength_ + 8 &&
                     groupSize_ <= 252 && keysPerPage_ >= 2 && keysPerPage_ * groupSize_ <= 504 &&
                     root_ >= 1 && root_ < pages && nextFree_ >= 2 && nextFree_ <= pages;
  if (!sound) return Damaged("Ndx_Get");
  expression_ = DbTrim(DbFromZeroTerminated(&header_[24], 100));
  return true;
}

void NdxIndex::WriteHeader() {
  SetInt(&header_[0], root_);
  SetInt(&header_[4], nextFree_);
  Page page{};
  std::memcpy(page.data(), header_.data(), NdxPageSize);
  WriteIndexPage(0, page);
}

void NdxIndex::MoveToFront(size_t slot) {
  std::rotate(cache_.begin(), cache_.begin() + static_cast<std::ptrdiff_t>(slot),
              cache_.begin() + static_cast<std::ptrdiff_t>(slot) + 1);
}

void NdxIndex::PutSlot(Slot& slot, const char* failText) {
  if (BufWrite(file_, int64_t{slot.page} * NdxPageSize, slot.data.data(), NdxPageSize) != NdxPageSize)
    PageFail(failText);
  slot.changed = false;
}

NdxIndex::Slot& NdxIndex::TakeLastSlot(const char* failText) {
  Slot& last = cache_.back();
  if (last.changed) PutSlot(last, failText);
  if (last.data.empty()) last.data.assign(NdxPageSize, 0);
  MoveToFront(cache_.size() - 1);
  return cache_.front();
}

bool NdxIndex::ReadIndexPage(int32_t page, Page& into) {
  into.fill(0);
  if (!file_.IsOpen()) return false;
  // Page 0 is the header and unused cache slots carry -1: a page number
  // below 1, read from a damaged page, is no page of the tree.
  if (page < 1) {
    PageFail("Ndx_Get");
    return false;
  }
  for (size_t i = 0; i < cache_.size(); ++i) {
    if (cache_[i].page == page) {
      MoveToFront(i);
      std::memcpy(into.data(), cache_.front().data.data(), NdxPageSize);
      return true;
    }
  }
  Slot& slot = TakeLastSlot("Ndx_Get/Put");
  slot.page = -1;
  if (BufRead(file_, int64_t{page} * NdxPageSize, slot.data.data(), NdxPageSize) != NdxPageSize) {
    PageFail("Ndx_Get");
    return false;
  }
  slot.page = page;
  std::memcpy(into.data(), slot.data.data(), NdxPageSize);
  return true;
}

void NdxIndex::WriteIndexPage(int32_t page, const Page& from) {
  if (!file_.IsOpen()) return;
  for (size_t i = 0; i < cache_.size(); ++i) {
    if (cache_[i].page == page) {
      MoveToFront(i);
      std::memcpy(cache_.front().data.data(), from.data(), NdxPageSize);
      cache_.front().changed = true;
      return;
    }
  }
  Slot& slot = TakeLastSlot("Ndx_Put");
  if (BufWrite(file_, int64_t{page} * NdxPageSize, from.data(), NdxPageSize) != NdxPageSize)
    PageFail("Ndx_Put/New");
  slot.page = page;
  std::memcpy(slot.data.data(), from.data(), NdxPageSize);
  slot.changed = true;
}

void NdxIndex::FlushIndexPages() {
  for (Slot& slot : cache_)
    if (slot.changed) PutSlot(slot, "Ndx_Get/Put");
}

// A branch page carries one group more than its key count, and no page more
// groups than the keys per page.
int32_t NdxIndex::KeyCount(const Page& p, bool branch) const {
  const int32_t count = p[0] | p[1] << 8;
  const int32_t most = branch ? keysPerPage_ - 1 : keysPerPage_;
  if (count > most) {
    PageFail("Ndx_Get");
    return most;
  }
  return count;
}

int NdxIndex::Compare(const uint8_t* pageKey, const std::string& key) const {
  const auto* k = reinterpret_cast<const uint8_t*>(key.data());
  if (keyType_ == 1) {
    const bool negativePage = pageKey[7] & 0x80, negativeKey = k[7] & 0x80;
    if (negativePage != negativeKey) return negativePage ? -1 : 1;
    int result = 0;
    for (int i = 7; i >= 0 && result == 0; --i)
      result = pageKey[i] < k[i] ? -1 : pageKey[i] > k[i] ? 1 : 0;
    return negativePage ? -result : result;
  }
  const size_t n = std::min(key.size(), static_cast<size_t>(keyLength_));
  const int result = std::memcmp(pageKey, k, n);
  if (result != 0) return result < 0 ? -1 : 1;
  return n < key.size() ? -1 : 0;
}

std::string NdxIndex::KeyBytes(const std::string& text, bool exact, int32_t& invalidAt) const {
  invalidAt = 0;
  if (keyType_ == 1) {
    const double value = DbDecimalToDouble(text, invalidAt);
    std::string key(8, '\0');
    std::memcpy(key.data(), &value, 8);
    return key;
  }
  if (!exact) return text;
  std::string key = text.substr(0, static_cast<size_t>(keyLength_));
  key.resize(static_cast<size_t>(keyLength_), ' ');
  return key;
}

std::string NdxIndex::MakeSearchKey(const std::string& text) const {
  int32_t invalidAt = 0;
  std::string key = KeyBytes(text, NdxExactKey, invalidAt);
  if (invalidAt != 0) DbRecordError(501, text);
  return key;
}

bool NdxIndex::EnterPage(int32_t page, Page& into) {
  bool cycle = levels_.size() > NdxMaxLevels;
  for (const Level& l : levels_) cycle = cycle || l.page == page;
  if (cycle) PageFail("Ndx_Get");
  if (cycle || !ReadIndexPage(page, into)) {
    levels_.clear();
    return false;
  }
  return true;
}

void NdxIndex::ClearPosition() {
  atEnd_ = false;
  currentRecord_ = 0;
  currentKey_.clear();
  levels_.clear();
  steps_ = 0;
}

bool NdxIndex::Search(const std::string& key, bool after) {
  ClearPosition();
  Page p;
  int32_t page = root_;
  bool equal = false;
  for (;;) {
    if (!EnterPage(page, p)) return false;
    const bool branch = Int(Group(p, 0)) != 0;
    const int32_t n = KeyCount(p, branch);
    int32_t i = 0;
    int c = 1;
    if (after) {
      while (i < n && Compare(Group(p, i) + 8, key) <= 0) ++i;
    } else {
      while (i < n && (c = Compare(Group(p, i) + 8, key)) < 0) ++i;
    }
    equal = i < n && c == 0;
    levels_.push_back({page, i + 1, n + 1, branch});
    if (!branch) break;
    page = Int(Group(p, i));
  }
  levels_.back().groups -= 1;
  return equal;
}

int32_t NdxIndex::SearchKey(const std::string& text) {
  const bool equal = Search(MakeSearchKey(text), false);
  if (levels_.empty()) return 0;
  const Level& leaf = levels_.back();
  if (leaf.groups == 0 || !equal || leaf.position > leaf.groups) return 0;
  return CursorRecord();
}

// The record and key of the group at the cursor.
int32_t NdxIndex::CursorRecord() {
  Page p;
  const Level& leaf = levels_.back();
  if (!ReadIndexPage(leaf.page, p) || leaf.position < 1 || leaf.position > leaf.groups) {
    currentRecord_ = 0;
    currentKey_.clear();
    return 0;
  }
  const uint8_t* g = Group(p, leaf.position - 1);
  currentRecord_ = Int(g + 4);
  currentKey_.assign(reinterpret_cast<const char*>(g + 8), static_cast<size_t>(keyLength_));
  return currentRecord_;
}

// Descends from page to its first or last key, pushing the levels.
int32_t NdxIndex::Descend(int32_t page, bool first) {
  Page p;
  for (;;) {
    if (!EnterPage(page, p)) {
      atEnd_ = true;
      return 0;
    }
    const bool branch = Int(Group(p, 0)) != 0;
    const int32_t n = KeyCount(p, branch);
    levels_.push_back({page, first ? 1 : n + 1, n + 1, branch});
    if (!branch) break;
    page = Int(Group(p, levels_.back().position - 1));
  }
  Level& leaf = levels_.back();
  leaf.groups -= 1;
  if (leaf.groups == 0) {
    atEnd_ = true;
    currentRecord_ = 0;
    currentKey_.clear();
    return 0;
  }
  if (!first) leaf.position -= 1;
  return CursorRecord();
}

int32_t NdxIndex::SkipIndex(int32_t code) {
  if ((code == NdxNext || code == NdxPrevious) && levels_.empty()) code = NdxFirst;
  if (code == NdxFirst || code == NdxLast) {
    atEnd_ = false;
    levels_.clear();
    steps_ = 0;
    return Descend(root_, code == NdxFirst);
  }
  if (code != NdxNext && code != NdxPrevious) return 0;
  const bool forwards = code == NdxNext;
  // At the end the cursor still stands on the last key, as the table keeps
  // its last record: a step back leaves the end for the key before it, as
  // a step back from the end does without an index.
  if (!forwards) atEnd_ = false;
  Level& leaf = levels_.back();
  if (leaf.groups == 0) {
    atEnd_ = true;
    return 0;
  }
  if (forwards ? leaf.position < leaf.groups : leaf.position > 1) {
    if (!Step(forwards ? 1 : -1)) return 0;
    leaf.position += forwards ? 1 : -1;
    return CursorRecord();
  }
  size_t j = levels_.size() - 1;
  while (j > 0) {
    --j;
    const Level& l = levels_[j];
    if (forwards ? l.position < l.groups : l.position > 1) {
      if (!Step(forwards ? 1 : -1)) return 0;
      levels_.resize(j + 1);
      levels_[j].position += forwards ? 1 : -1;
      Page p;
      if (!ReadIndexPage(levels_[j].page, p)) return 0;
      return Descend(Int(Group(p, levels_[j].position - 1)), forwards);
    }
  }
  if (forwards) atEnd_ = true;
  return CursorRecord();
}

bool NdxIndex::Step(int32_t direction) {
  steps_ += direction;
  const int64_t distance = steps_ < 0 ? -steps_ : steps_;
  if (distance <= mostKeys_) return true;
  // The file may have grown since the bound was taken.
  mostKeys_ = BufFileSize(file_) / NdxPageSize * keysPerPage_;
  if (distance <= mostKeys_) return true;
  PageFail("Ndx_Get");
  atEnd_ = true;
  return false;
}

// The new key goes after all keys equal to it, found by one descent.
void NdxIndex::InsertKey(const std::string& text, int32_t record) {
  const std::string key = MakeSearchKey(text);
  Search(key, true);
  if (levels_.empty()) return;
  InsertGroup(levels_.size() - 1, levels_.back().position - 1, key, record, 0);
}

// Inserts a group at index of the page at level; splits when it overflows.
void NdxIndex::InsertGroup(size_t level, int32_t index, const std::string& key, int32_t record,
                           int32_t child) {
  Page p;
  const bool branch = levels_[level].branch;
  if (!ReadIndexPage(levels_[level].page, p)) return;
  const int32_t n = KeyCount(p, branch);
  const int32_t groups = branch ? n + 1 : n;
  index = std::clamp(index, 0, groups);
  std::memmove(Group(p, index + 1), Group(p, index), static_cast<size_t>((groups - index) * groupSize_));
  uint8_t* g = Group(p, index);
  std::memset(g, 0, static_cast<size_t>(groupSize_));
  SetInt(g, child);
  SetInt(g + 4, record);
  std::memcpy(g + 8, key.data(), std::min(key.size(), static_cast<size_t>(keyLength_)));
  SetInt(p.data(), n + 1);
  if (groups + 1 > keysPerPage_)
    Split(level, p, groups + 1);
  else
    WriteIndexPage(levels_[level].page, p);
}

void NdxIndex::Split(size_t level, Page& p, int32_t groups) {
  const bool branch = levels_[level].branch;
  const int32_t oldPage = levels_[level].page;
  const int32_t h = groups / 2;
  const int32_t newPage = nextFree_++;
  Page lower{};
  std::memcpy(Group(lower, 0), Group(p, 0), static_cast<size_t>(h * groupSize_));
  SetInt(lower.data(), branch ? h - 1 : h);
  const std::string separator(reinterpret_cast<const char*>(Group(p, h - 1) + 8),
                              static_cast<size_t>(keyLength_));
  WriteIndexPage(newPage, lower);
  Page upper{};
  std::memcpy(Group(upper, 0), Group(p, h), static_cast<size_t>((groups - h) * groupSize_));
  SetInt(upper.data(), branch ? groups - h - 1 : groups - h);
  WriteIndexPage(oldPage, upper);
  WriteHeader();
  if (level == 0) {
    root_ = nextFree_++;
    WriteHeader();
    Page top{};
    SetInt(Group(top, 0), oldPage);
    WriteIndexPage(root_, top);
    levels_.insert(levels_.begin(), Level{root_, 1, 1, true});
    level = 1;
  }
  const Level& parent = levels_[level - 1];
  InsertGroup(level - 1, parent.position - 1, separator, 0, newPage);
}

void NdxIndex::DeleteKey() {
  if (levels_.empty() || levels_.back().groups == 0) return;
  DeleteAt(levels_.size() - 1);
}

void NdxIndex::DeleteAt(size_t level) {
  Level& l = levels_[level];
  Page p;
  if (!ReadIndexPage(l.page, p)) return;
  const int32_t n = KeyCount(p, l.branch);
  const int32_t groups = l.branch ? n + 1 : n;
  const int32_t i = l.position - 1;
  if (i < 0 || i >= groups) return;
  std::memmove(Group(p, i), Group(p, i + 1), static_cast<size_t>((groups - i - 1) * groupSize_));
  std::memset(Group(p, groups - 1), 0, static_cast<size_t>(groupSize_));
  const int32_t left = groups - 1;
  l.groups = left;
  if (left == 0) {
    // An emptied page leaves its parent; an emptied root, leaf or branch,
    // becomes an empty leaf: a valid empty tree.
    p.fill(0);
    WriteIndexPage(l.page, p);
    if (level > 0) DeleteAt(level - 1);
    return;
  }
  SetInt(p.data(), n - 1);
  WriteIndexPage(l.page, p);
  if (i < left || level == 0) return;
  // The last group went: the page's highest key is now its new last group's,
  // which the nearest ancestor whose path is not its extra group carries.
  const std::string highest(reinterpret_cast<const char*>(Group(p, left - 1) + 8),
                            static_cast<size_t>(keyLength_));
  size_t j = level;
  while (j > 0) {
    --j;
    if (levels_[j].position < levels_[j].groups) {
      Page a;
      if (!ReadIndexPage(levels_[j].page, a)) return;
      std::memcpy(Group(a, levels_[j].position - 1) + 8, highest.data(), highest.size());
      WriteIndexPage(levels_[j].page, a);
      return;
    }
  }
}

void NdxIndex::UpdateIndexKey(const std::string& keyText, int32_t record, int32_t requested) {
  // The whole update works on full-length keys.
  const bool exact = NdxExactKey;
  NdxExactKey = true;
  const std::string key = MakeSearchKey(keyText);
  bool unchanged = false;
  if (requested == record && PositionOnRecord(record)) {
    unchanged = currentKey_ == key;
    if (!unchanged) DeleteKey();
  }
  if (!unchanged) {
    InsertKey(keyText, record);
    if (requested >= 0) {
      // The new key is the last of its equals: one step back from the place
      // after them, else a walk over the equal keys.
      Search(key, true);
      int32_t r = levels_.empty() ? 0 : SkipIndex(NdxPrevious);
      if (r != record) {
        r = SearchKey(keyText);
        while (r != record && !atEnd_ && !levels_.empty()) r = SkipIndex(NdxNext);
      }
    }
  }
  NdxExactKey = exact;
}
