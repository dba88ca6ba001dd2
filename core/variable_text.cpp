// The text of a string variable: characters shared by counted blocks, made
// the variable's own before any change while others hold them, and room to
// grow for long texts.
#include "core/variable_text.h"

#include "core/short_text_copy.h"
#include "core/shortcut_switch.h"

void TTextShare::Drop() {
  if (--block_->Refs == 0) delete block_;
  block_ = nullptr;
}

bool TTextShare::TakeTextIfAlone(std::string& out) {
  if (!block_ || block_->Refs != 1 || block_->Pinned) return false;
  out.swap(block_->Text);
  Drop();
  return true;
}

void TVarText::Release() {
  if (!block_) return;
  if (--block_->Refs == 0) delete block_;
  block_ = nullptr;
}

std::string& TVarText::PinnedStorage() {
  if (!block_) return own_;
  if (block_->Refs > 1) {
    // Values still hold the characters as they were read: they get a copy
    // in the block, and the storage the address points into stays here.
    own_.swap(block_->Text);
    block_->Text = own_;
    block_->Pinned = false;
    Release();
    return own_;
  }
  return block_->Text;
}

std::string& TVarText::Edit(size_t room) {
  if (!block_) return own_;
  // Pinned characters never move: changed where they stand.
  if (pinned_) return PinnedStorage();
  if (block_->Refs == 1) return block_->Text;
  const std::string& text = block_->Text;
  own_.clear();
  own_.reserve(RoomyCapacity(room > text.size() ? room : text.size()));
  own_.assign(text);
  Release();
  return own_;
}

std::string& TVarText::FreshIn(std::string& storage, size_t n) {
  storage.clear();
  if (n > storage.capacity()) {
    storage.reserve(RoomyCapacity(n));
  } else if (!pinned_ && IsSpareStorage(storage.capacity(), n)) {
    // Far more than the text needs: given back, and the text stored anew.
    std::string().swap(storage);
    storage.reserve(RoomyCapacity(n));
  }
  return storage;
}

std::string& TVarText::Fresh(size_t n) {
  if (pinned_) return FreshIn(PinnedStorage(), n);
  if (block_) {
    if (block_->Refs == 1) return FreshIn(block_->Text, n);
    Release();  // the others keep the characters
  }
  return FreshIn(own_, n);
}

void TVarText::Assign(const char* s, size_t n) {
  // Large storage may be far larger than the new text: Fresh decides.
  const std::string& now = Get();
  if (block_ || n > now.capacity() || now.capacity() >= MinSpareStorage) {
    CopyShortText(Fresh(n), s, n);
    return;
  }
  CopyShortText(own_, s, n);
}

void TVarText::Take(std::string& text) {
  Release();
  own_.swap(text);
  pinned_ = false;
}

void TVarText::TakeResult(std::string& text) {
  if (text.size() < MinRoomyTextLength || (pinned_ && text.size() <= Get().capacity())) {
    Assign(text);
    return;
  }
  Release();
  own_.swap(text);
  // The former storage is not kept in the result for later evaluations.
  ClearText(text);
}

void TVarText::ShareFrom(TVarText& other) {
  if (&other == this || (block_ && block_ == other.block_)) return;  // the same characters already
  if (const TTextShare share = other.Share()) {
    ShareFrom(share);
    return;
  }
  Assign(other.Get());
}

void TVarText::ShareFrom(const TTextShare& share) {
  if (!share) {
    Clear();
    return;
  }
  if (Holds(share)) return;
  if (pinned_ || share.Pinned()) {
    // Pinned characters stay where they are, and are no one else's.
    Assign(share.Text());
    return;
  }
  Release();
  // A text of its own is dropped with its storage: the shared one stands in.
  std::string().swap(own_);
  block_ = share.AddHolder();
}

TTextShare TVarText::Share(bool pinnedToo) {
  // Every share of a text is handed out here: with the shortcuts off none
  // is, and every holder and value copies.
  if (Get().size() < MinSharedTextLength || (pinned_ && !pinnedToo) || !ShortcutsEnabled())
    return TTextShare();
  if (!block_) {
    block_ = new TTextBlock;
    block_->Pinned = pinned_;
    // Swapping keeps the characters where they are, which pinned ones need.
    block_->Text.swap(own_);
  }
  ++block_->Refs;
  return TTextShare::Adopt(block_);
}

void TVarText::Clear() {
  if (pinned_) {
    // Storage whose address the program holds stays where it is.
    PinnedStorage().clear();
    return;
  }
  Release();
  ClearText(own_);
}

const char* TVarText::Pin() {
  // The characters become this variable's own; values that read them keep
  // theirs (a shared block is copied, not written).
  std::string& text = Edit();
  pinned_ = true;
  if (block_) block_->Pinned = true;
  return text.empty() ? nullptr : text.data();
}
