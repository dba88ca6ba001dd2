// The text of a string variable: shared characters of plain copies, made the
// variable's own before any change, and room to grow for long texts.
#include "core/variable_text.h"

#include "core/short_text_copy.h"
#include "core/string_append.h"

void TVarText::Release() {
  if (!shared_) return;
  if (--shared_->Refs == 0) delete shared_;
  shared_ = nullptr;
}

std::string& TVarText::Edit(size_t room) {
  if (shared_) {
    if (shared_->Refs == 1) {
      // The other holders are gone: the characters are this variable's.
      own_.swap(shared_->Text);
    } else {
      const std::string& text = shared_->Text;
      own_.clear();
      own_.reserve(RoomyCapacity(room > text.size() ? room : text.size()));
      own_.assign(text);
    }
    Release();
  }
  return own_;
}

std::string& TVarText::Fresh(size_t n) {
  if (shared_) {
    // The sole holder keeps the storage, which is then no longer shared.
    if (shared_->Refs == 1) own_.swap(shared_->Text);
    Release();
  }
  own_.clear();
  if (n > own_.capacity()) {
    own_.reserve(RoomyCapacity(n));
  } else if (!pinned_ && IsSpareStorage(own_.capacity(), n)) {
    // Far more than the text needs: given back, and the text stored anew.
    std::string().swap(own_);
    own_.reserve(RoomyCapacity(n));
  }
  return own_;
}

void TVarText::Assign(const char* s, size_t n) {
  // Large storage may be far larger than the new text: Fresh decides.
  if (shared_ || n > own_.capacity() || own_.capacity() >= MinSpareStorage) Fresh(n);
  CopyShortText(own_, s, n);
}

void TVarText::Take(std::string& text) {
  Release();
  own_.swap(text);
  pinned_ = false;
}

void TVarText::TakeResult(std::string& text) {
  if (text.size() < MinRoomyTextLength ||
      (pinned_ && !shared_ && text.size() <= own_.capacity())) {
    Assign(text);
    return;
  }
  Release();
  own_.swap(text);
  // The former storage is not kept in the result for later evaluations.
  ClearText(text);
}

void TVarText::ShareFrom(TVarText& other) {
  if (&other == this) return;
  if (other.pinned_ || other.size() < MinSharedTextLength) {
    if (shared_ && shared_ == other.shared_) return;  // the same characters already
    Assign(other.Get());
    return;
  }
  if (!other.shared_) {
    other.shared_ = new TBlock;
    other.shared_->Text.swap(other.own_);
  }
  if (shared_ == other.shared_) return;
  Release();
  // A text of its own is dropped with its storage: the shared one stands in.
  std::string().swap(own_);
  shared_ = other.shared_;
  ++shared_->Refs;
  pinned_ = false;
}

void TVarText::Clear() {
  Release();
  // Storage whose address the program holds stays where it is.
  if (pinned_) own_.clear();
  else ClearText(own_);
}

const char* TVarText::Pin() {
  // Writes through the address may follow at once: the values that were
  // read from the characters keep what they read.
  BeforeStringVariableWrite(*this);
  std::string& text = Edit();
  pinned_ = true;
  return text.empty() ? nullptr : text.data();
}
