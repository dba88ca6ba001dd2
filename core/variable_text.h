// The text of a string variable. A plain copy of a long text (U$ = T$)
// shares its characters with the original until one of the two changes
// them, and a value that reads a long text holds a counted share of it
// (core/value_text.h); every change goes through this class, which gives
// the variable characters of its own first whenever others hold them. A
// text whose address was handed to the program (ADDR) is never shared, so
// writes through that address reach only its own variable; its characters
// stay where they are, and a value reads them in place only where it uses
// them before any code runs. Long texts stored anew get room to grow, so
// the appends that usually follow cost what they append; a long result of
// an evaluation is not copied but taken over with its storage. Storage far
// larger than the text it holds (a long text emptied, cleared or replaced
// by a much shorter one) is given back, unless the program holds its
// address; the helpers at the end apply the same rule to other texts of
// values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/text_share.h"

class TVarText {
 public:
  TVarText() = default;
  ~TVarText() { Release(); }
  TVarText(const TVarText&) = delete;
  TVarText& operator=(const TVarText&) = delete;
  // Moves take the text with its storage or block and its pin; the text
  // moved from is left empty. Shares of the block are not affected.
  TVarText(TVarText&& other) noexcept { *this = std::move(other); }
  TVarText& operator=(TVarText&& other) noexcept;

  const std::string& Get() const { return block_ ? block_->Text : own_; }
  size_t size() const { return Get().size(); }
  bool empty() const { return Get().empty(); }
  // Whether others (another holder, a value) hold the characters too.
  bool IsShared() const { return block_ && block_->Refs > 1; }
  // Whether the program was handed the address of the characters (Pin).
  bool IsPinned() const { return pinned_; }
  // Whether share holds these very characters.
  bool Holds(const TTextShare& share) const { return block_ && block_ == share.Block(); }

  // The characters to change in place, the variable's own (a text others
  // hold is copied first, with room for `room` bytes in all).
  std::string& Edit(size_t room = 0);
  // The variable's own storage, emptied, for a text of n bytes to be written
  // into it (the old text is not kept).
  std::string& Fresh(size_t n);
  // Becomes a copy of the n bytes at s, which must not lie in this text.
  void Assign(const char* s, size_t n);
  void Assign(const std::string& s) { Assign(s.data(), s.size()); }
  // Takes text's storage over; text is left with whatever this held.
  void Take(std::string& text);
  // Becomes text, the result of an evaluation that nothing reads any more:
  // a long one is taken over with its storage, and text is left empty (this
  // variable's former storage given back when it is large); a short one, or
  // one that fits the storage of a text whose address the program holds, is
  // copied.
  void TakeResult(std::string& text);
  // Becomes the same text as other: a long text that was never pinned is
  // shared, any other copied.
  void ShareFrom(TVarText& other);
  // Becomes the text share holds: shared, unless this text or the share's
  // is pinned (then copied).
  void ShareFrom(const TTextShare& share);
  // A counted share of the characters for a value that reads them; none
  // (an empty share) for a text shorter than MinSharedTextLength, or for a
  // pinned one unless pinnedToo (a reader that uses it before any code
  // runs).
  TTextShare Share(bool pinnedToo = false);
  void Clear();
  // The address of the characters, handed to the program: the characters
  // become the variable's own (copied when others hold them) and are
  // never shared from now on. Null for an empty text.
  const char* Pin();

 private:
  void Release();
  // The storage of a pinned text, to be changed: the characters the address
  // points into. Values that hold a share of them keep the text they read,
  // as a copy of their own; every change of a pinned text comes here first.
  std::string& PinnedStorage();
  std::string& FreshIn(std::string& storage, size_t n);

  std::string own_;              // the text while it is in no block
  TTextBlock* block_ = nullptr;  // not null: the text is block_->Text, own_ is empty
  bool pinned_ = false;
};

// Shortest text a copy shares rather than copies.
constexpr size_t MinSharedTextLength = 256;
// Shortest text stored anew with room to grow, and the room: half its length.
constexpr size_t MinRoomyTextLength = 64 * 1024;
// The capacity a long text of n bytes is stored with.
inline size_t RoomyCapacity(size_t n) { return n >= MinRoomyTextLength ? n + n / 2 : n; }

// Storage of at least this many bytes is given back when the text it holds
// is far shorter; smaller storage is kept for reuse.
constexpr size_t MinSpareStorage = 64 * 1024;
// Whether storage of `capacity` characters is far larger than a text of n
// characters needs: large, and more than twice what the text is stored with
// anew. A text that grows by appends keeps its room, and storage reused for
// texts of about the same length is kept.
inline bool IsSpareStorage(size_t capacity, size_t n, size_t charSize = 1) {
  return capacity * charSize >= MinSpareStorage && capacity > 2 * RoomyCapacity(n);
}

// The helpers below keep a text's storage unless it is large and far larger
// than what the text holds after the change.

// Empties text.
template <typename Text>
inline void ClearText(Text& text) {
  if (text.capacity() * sizeof(typename Text::value_type) >= MinSpareStorage) Text().swap(text);
  else text.clear();
}

inline TVarText& TVarText::operator=(TVarText&& other) noexcept {
  if (&other == this) return *this;
  Release();
  // Large storage is given back first (unless the program holds its
  // address): a short text moved in would be copied into it and keep it.
  if (!pinned_) ClearText(own_);
  own_ = std::move(other.own_);
  block_ = other.block_;
  pinned_ = other.pinned_;
  other.own_.clear();
  other.block_ = nullptr;
  other.pinned_ = false;
  return *this;
}

// dst becomes a copy of src, which must not lie in dst.
template <typename Text>
inline void AssignText(Text& dst, const Text& src) {
  if (IsSpareStorage(dst.capacity(), src.size(), sizeof(typename Text::value_type))) Text().swap(dst);
  dst.assign(src);
}
// Gives back the storage of text when it is far larger than text; the text
// stays what it is.
template <typename Text>
inline void GiveBackSpareStorage(Text& text) {
  if (!IsSpareStorage(text.capacity(), text.size(), sizeof(typename Text::value_type))) return;
  Text kept;
  kept.reserve(RoomyCapacity(text.size()));
  kept.assign(text);
  text.swap(kept);
}
