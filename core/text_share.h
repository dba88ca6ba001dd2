// A counted share of a long text's characters: the block a string variable
// keeps a shared or pinned text in (a holder keeps a TTextBlock* counted as
// one reference, see TVarText), and the reference a value keeps of it.
// While a block has more than one holder nobody changes it (a variable that
// changes its text copies first, see TVarText), so a value that holds a
// share reads the text as it was when it was read,
// however the variable it came from is written, moved or dropped after.
// The one exception is a pinned block: the program holds the address of
// its characters and may write them at any time; such a block is shared
// only with a reader that uses it before any code runs. A change of a
// pinned text through its variable leaves the block's other holders a copy
// (TVarText::PinnedStorage).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TTextBlock {
  uint32_t Refs = 1;
  bool Pinned = false;  // the program holds the address of Text's characters
  std::string Text;
};

class TTextShare {
 public:
  TTextShare() = default;
  // Adopts one reference already counted in block.
  static TTextShare Adopt(TTextBlock* block) {
    TTextShare s;
    s.block_ = block;
    return s;
  }
  TTextShare(const TTextShare& other) : block_(other.block_) {
    if (block_) ++block_->Refs;
  }
  TTextShare(TTextShare&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  TTextShare& operator=(const TTextShare& other) {
    if (other.block_) ++other.block_->Refs;
    Reset();
    block_ = other.block_;
    return *this;
  }
  TTextShare& operator=(TTextShare&& other) noexcept {
    if (this != &other) {
      Reset();
      block_ = other.block_;
      other.block_ = nullptr;
    }
    return *this;
  }
  ~TTextShare() { Reset(); }

  // Lets go of the block (deleted with its last holder).
  void Reset() {
    if (block_) Drop();
  }
  explicit operator bool() const { return block_ != nullptr; }
  const std::string& Text() const { return block_->Text; }
  size_t size() const { return block_ ? block_->Text.size() : 0; }
  bool Pinned() const { return block_ && block_->Pinned; }
  const TTextBlock* Block() const { return block_; }
  // The block with one more reference counted, for a holder that keeps it.
  TTextBlock* AddHolder() const {
    ++block_->Refs;
    return block_;
  }
  // Moves the characters into out when this is their only holder and they
  // are not pinned, and lets go of the block; false (nothing done) otherwise.
  bool TakeTextIfAlone(std::string& out);

 private:
  void Drop();
  TTextBlock* block_ = nullptr;
};
