// The one place where the programs show message boxes: texts are cut to the
// length the system can take.
#include "core/message_box.h"

#include "core/system_text.h"

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxA(owner, SystemText(text).c_str(), SystemText(caption).c_str(), type);
}
