// One open .NDX index: a B-tree of 512-byte pages over one key expression,
// read and written through a write-back cache of 32 pages. It searches keys,
// walks them forwards and backwards, and inserts and deletes keys with page
// splits. Damaged pages are recorded as errors, never read past.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/dbase/buffered_file.h"

constexpr int32_t NdxPageSize = 512;
constexpr int32_t NdxCacheSlots = 32;
constexpr int32_t NdxMaxLevels = 25;
// The longest key an index takes: four groups to a page, so that every split
// leaves pages of at least two keys and the tree stays shallow. Longer keys
// are refused when an index is created and when one is opened.
constexpr int32_t NdxMaxKeyLength = 100;

// Skip codes of SkipIndex.
enum : int32_t { NdxNext = -1, NdxPrevious = -2, NdxFirst = -3, NdxLast = -4 };

// Set when an index is opened, by a key search (DB.FIND) and around every
// insertion: character search keys are then padded or cut to the key length.
extern bool NdxExactKey;

class NdxIndex {
 public:
  // Opens name + ".NDX"; Ok() tells whether it opened.
  explicit NdxIndex(const std::string& name);
  // Creates name + ".NDX" for the type letter (D and N numeric), key length
  // and expression: page 0 and an empty root leaf. A key longer than
  // NdxMaxKeyLength records error 601 and writes nothing (not Ok()).
  NdxIndex(const std::string& name, char type, int32_t keyLength, const std::string& expression);
  ~NdxIndex();
  NdxIndex(const NdxIndex&) = delete;
  NdxIndex& operator=(const NdxIndex&) = delete;

  bool Ok() const { return file_.IsOpen(); }
  // Writes the changed cached pages back and closes the file.
  void CloseIndex();
  void FlushIndexPages();

  std::string MakeSearchKey(const std::string& text) const;
  // The record of the first key equal to text (cut to its length), else 0.
  int32_t SearchKey(const std::string& text);
  int32_t SkipIndex(int32_t code);
  // Stands the cursor on record's key, walking from the first key.
  bool PositionOnRecord(int32_t record);
  // The same, given the key text record holds now: one descent by that key
  // and, among equal keys, by record number. Where the record is not found
  // there (equal keys out of record order, a key changed while the index
  // was closed, a damaged page) the keys equal to it are walked, and then
  // the whole index as above, so the cursor ends where the walk puts it.
  bool PositionOnRecord(int32_t record, const std::string& keyText);
  // Inserts key text for record after all equal keys.
  void InsertKey(const std::string& text, int32_t record);
  // Removes the key at the cursor.
  void DeleteKey();
  // After record was written with this key (requested: the record number the
  // write was given; -1 while filling a new index).
  void UpdateIndexKey(const std::string& keyText, int32_t record, int32_t requested);

  const std::string& FileName() const { return file_.Name; }
  const std::string& Expression() const { return expression_; }
  bool Numeric() const { return keyType_ == 1; }
  int32_t KeyLength() const { return keyLength_; }
  int32_t GroupSize() const { return groupSize_; }
  int32_t KeysPerPage() const { return keysPerPage_; }
  int32_t Root() const { return root_; }
  int32_t CurrentRecord() const { return currentRecord_; }
  const std::string& CurrentKey() const { return currentKey_; }
  bool AtEnd() const { return atEnd_; }

 private:
  struct Level {
    int32_t page = 0, position = 0, groups = 0;
    bool branch = false;
  };
  struct Slot {
    int32_t page = -1;
    bool changed = false;
    std::vector<uint8_t> data;
  };
  using Page = std::array<uint8_t, 768>;

  bool ReadHeader();
  // The key bytes of text: a numeric key's double (invalidAt: the position
  // of the last character that is no part of a number, else 0), a
  // character key padded or cut to the key length when exact.
  std::string KeyBytes(const std::string& text, bool exact, int32_t& invalidAt) const;
  void WriteHeader();
  bool ReadIndexPage(int32_t page, Page& into);
  // Reads the page below the levels on the path for a descent; a page that
  // is already on the path (a cycle) or a path deeper than the tree may be
  // records a damaged index and clears the path.
  bool EnterPage(int32_t page, Page& into);
  // Counts one step of the cursor; more steps in one direction than the
  // file can hold keys mean its pages lead in a circle: the walk ends.
  bool Step(int32_t direction);
  void WriteIndexPage(int32_t page, const Page& from);
  Slot& TakeLastSlot(const char* failText);
  void PutSlot(Slot& slot, const char* failText);
  void MoveToFront(size_t slot);

  // Group access in a page buffer.
  // The key count of a page, held to what a leaf (or branch) page can carry.
  int32_t KeyCount(const Page& p, bool branch) const;
  uint8_t* Group(Page& p, int32_t i) const { return p.data() + 4 + i * groupSize_; }
  const uint8_t* Group(const Page& p, int32_t i) const { return p.data() + 4 + i * groupSize_; }
  static int32_t Int(const uint8_t* at);
  static void SetInt(uint8_t* at, int32_t value);
  int Compare(const uint8_t* pageKey, const std::string& key) const;

  // Forgets the position before a descent from the root.
  void ClearPosition();
  // Descends from the root to the first key not below key, or with after
  // set to the place after the last key equal to it; pushes the levels.
  // Returns whether the key at that place equals key.
  bool Search(const std::string& key, bool after);
  // Descends by key and record number to record's group; false, recording
  // nothing, when the record is not there or a page on the way is unsound.
  bool DescendToRecord(const std::string& key, int32_t record);
  // Reads a page for a descent that records nothing: false when the page
  // lies outside the file, is on the path already (levels and probe), the
  // path is deeper than a tree may be, or its key count is too high.
  bool ReadSoundPage(int32_t page, Page& into, const std::vector<int32_t>& probe, bool& branch,
                     int32_t& count);
  // The last group below page (its rightmost leaf's last), as bytes.
  bool LastGroup(int32_t page, std::string& group);
  // Orders a group against key and then record number.
  int CompareGroup(const uint8_t* group, const std::string& key, int32_t record) const;
  // Walks the keys equal to key from the first of them to record's.
  bool WalkEqualKeys(const std::string& key, int32_t record);
  int32_t Descend(int32_t page, bool first);
  int32_t CursorRecord();
  void InsertGroup(size_t level, int32_t index, const std::string& key, int32_t record,
                   int32_t child);
  void Split(size_t level, Page& page, int32_t groups);
  void DeleteAt(size_t level);
  bool Damaged(const char* text);

  BufferedFile file_;
  int32_t root_ = 0, nextFree_ = 0, keyLength_ = 0, keysPerPage_ = 0, keyType_ = 0,
          groupSize_ = 0;
  std::array<uint8_t, NdxPageSize> header_{};
  std::string expression_;
  std::vector<Level> levels_;  // root first; empty when the cursor has no position
  std::vector<Slot> cache_;    // most recently used first
  std::string currentKey_;
  int32_t currentRecord_ = 0;
  bool atEnd_ = false;
  int64_t steps_ = 0;     // net cursor steps since the last search or first/last
  int64_t mostKeys_ = 0;  // keys the file could hold when last measured
  int64_t pages_ = 0;     // pages the file held when last measured
};
