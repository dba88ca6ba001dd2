// The user-message queue and the paint-state stack.
#include "gui/user_messages.h"

// Both Pop methods also remove what they return, the queue from the front and the stack from the
// back; Bottom only reads.
TMsgStack* UserMessageQueue = nullptr;
TPaintStack* PaintStateStack = nullptr;

void TMsgStack::Pop(TUMessage& out) {
  if (items_.empty()) return;
  out = items_.front();
  items_.erase(items_.begin());
}

void TPaintStack::Pop(TUPaint& out) {
  if (items_.empty()) return;
  out = items_.back();
  items_.pop_back();
}

void TPaintStack::Bottom(TUPaint& out) const {
  if (!items_.empty()) out = items_.front();
}
