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
  // and expression: page 0 and an empty root leaf.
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
  bool PositionOnRecord(int32_t record);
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
  void WriteHeader();
  bool ReadIndexPage(int32_t page, Page& into);
  void WriteIndexPage(int32_t page, const Page& from);
  Slot& TakeLastSlot(const char* failText);
  void PutSlot(Slot& slot, const char* failText);
  void MoveToFront(size_t slot);

  // Group access in a page buffer.
  int32_t KeyCount(const Page& p) const;
  uint8_t* Group(Page& p, int32_t i) const { return p.data() + 4 + i * groupSize_; }
  const uint8_t* Group(const Page& p, int32_t i) const { return p.data() + 4 + i * groupSize_; }
  static int32_t Int(const uint8_t* at);
  static void SetInt(uint8_t* at, int32_t value);
  int Compare(const uint8_t* pageKey, const std::string& key) const;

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
};
