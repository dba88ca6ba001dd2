// Parsing a key text into virtual keys with modifiers and synthesising the
// key presses.
#include "builtins/key_sender.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/text_helpers.h"
#include "gui/key_events.h"
#include "gui/message_pump.h"

namespace {

enum Modifier : uint8_t { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

// One search among the child windows: the first whose class name begins with
// the sought name (ignoring case).
class TWindowObj {
 public:
  void SetClassName(const std::string& name) {
    className_ = name;
    nameBuffer_.assign(name.size() + 1, '\0');
  }
  bool ClassMatches(HWND window) {
    const int got = GetClassNameA(window, nameBuffer_.data(), static_cast<int>(nameBuffer_.size()));
    return got > 0 && _stricmp(nameBuffer_.data(), className_.c_str()) == 0;
  }
  void SetFoundWindow(HWND window) { found_ = window; }
  HWND GetFoundWindow() const { return found_; }

 private:
  HWND found_ = nullptr;
  std::string className_;
  std::vector<char> nameBuffer_;
};

BOOL CALLBACK EnumEditChildProc(HWND child, LPARAM search) {
  TWindowObj* object = reinterpret_cast<TWindowObj*>(search);
  if (!object->ClassMatches(child)) return TRUE;
  object->SetFoundWindow(child);
  return FALSE;
}

struct TKeyName {
  const char* Name;
  int32_t Code;
};

const TKeyName KeyNames[] = {
    {"BS", 8},        {"BACKSPACE", 8}, {"BKSP", 8},      {"BREAK", 19},       {"CAPSLOCK", 20},
    {"CLEAR", 12},    {"DEL", 46},      {"DELETE", 46},   {"DOWN", 40},        {"END", 35},
    {"ENTER", 13},    {"ESC", 27},      {"ESCAPE", 27},   {"HELP", 47},        {"HOME", 36},
    {"INSERT", 45},   {"LEFT", 37},     {"NUMLOCK", 144}, {"PGDN", 34},        {"PGUP", 33},
    {"PRTSC", 44},    {"RIGHT", 39},    {"SCROLLLOCK", 145}, {"TAB", 9},       {"UP", 38},
};

// The sender's state for one text: the pending modifiers and, while a key
// is pressed with Alt, the marker combined into the scan codes.
struct TSender {
  HWND Window = nullptr;
  uint8_t Pending = 0;
  uint8_t AltMarker = 0;
};

void KeyEvent(TSender& s, int32_t key, bool up) {
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) | s.AltMarker);
  keybd_event(static_cast<BYTE>(key), scan, up ? KEYEVENTF_KEYUP : 0, 0);
}

// The virtual key of a character; its shift state makes modifiers pending.
// 0 when the keyboard layout has no key for it.
int32_t CharToKeyCode(TSender& s, char c) {
  const SHORT scan = VkKeyScanA(c);
  if (scan == -1) return 0;
  const int state = (scan >> 8) & 0xFF;
  switch (state) {
    case 1: case 3: case 4: case 5: s.Pending |= ModShift; break;
    case 6: s.Pending |= ModCtrl | ModAlt; break;
    case 7: s.Pending |= ModShift | ModCtrl | ModAlt; break;
    default: break;
  }
  return scan & 0xFF;
}

void SendVirtualKey(TSender& s, int32_t key, int32_t count) {
  HWND target = FindInputWindow(s.Window);
  SetActiveWindow(target);
  SetForegroundWindow(target);
  s.AltMarker = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (s.Pending & ModAlt) {
      s.AltMarker = 1;
      KeyEvent(s, VK_MENU, false);
    }
    if (s.Pending & ModShift) KeyEvent(s, VK_SHIFT, false);
    if (s.Pending & ModCtrl) KeyEvent(s, VK_CONTROL, false);
    KeyEvent(s, key, false);
    KeyEvent(s, key, true);
    if (s.Pending & ModAlt) {
      KeyEvent(s, VK_MENU, true);
      s.AltMarker = 0;
    }
    if (s.Pending & ModShift) KeyEvent(s, VK_SHIFT, true);
    if (s.Pending & ModCtrl) KeyEvent(s, VK_CONTROL, true);
    PumpMessages();
    KeyAvailable();
  }
}

// A key text in braces: the key name (or its first character) and, after a
// blank, the repeat count.
void ParseBraceKey(TSender& s, const std::string& keyText, int32_t& key, int32_t& count) {
  std::string name = keyText;
  count = 1;
  const size_t blank = keyText.find(' ');
  if (blank != std::string::npos) {
    name = keyText.substr(0, blank);
    count = static_cast<int32_t>(std::strtol(keyText.c_str() + blank + 1, nullptr, 10));
  }
  key = KeyNameToCode(name);
  if (key == 0 && !keyText.empty()) key = CharToKeyCode(s, keyText[0]);
}

}  // namespace

int32_t KeyNameToCode(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  for (const TKeyName& k : KeyNames)
    if (upper == k.Name) return k.Code;
  if (upper.size() >= 2 && upper[0] == 'F') {
    char* end = nullptr;
    const long n = std::strtol(upper.c_str() + 1, &end, 10);
    if (*end == '\0' && n >= 1 && n <= 24 && std::isdigit(static_cast<unsigned char>(upper[1])))
      return static_cast<int32_t>(111 + n);
  }
  return 0;
}

HWND FindInputWindow(HWND) {
  if (HWND focus = GetFocus()) return focus;
  HWND foreground = GetForegroundWindow();
  TWindowObj search;
  search.SetClassName("Edit");
  EnumChildWindows(foreground, EnumEditChildProc, reinterpret_cast<LPARAM>(&search));
  HWND found = search.GetFoundWindow();
  return found && IsWindowEnabled(found) ? found : foreground;
}

void SendKeyString(HWND window, const std::string& text, int32_t) {
  TSender s;
  s.Window = window;
  bool group = false;
  // After a key outside a group the pending modifiers are cleared.
  const auto sent = [&]() {
    if (!group) s.Pending = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      if (close == std::string::npos) return;
      if (close + 1 < text.size() && text[close + 1] == '}') ++close;  // {}} is a closing brace
      int32_t key = 0, count = 1;
      ParseBraceKey(s, text.substr(i + 1, close - i - 1), key, count);
      if (key) SendVirtualKey(s, key, count);
      sent();
      i = close;
    } else if (c == '+') {
      s.Pending |= ModShift;
    } else if (c == '^') {
      s.Pending |= ModCtrl;
    } else if (c == '%') {
      s.Pending |= ModAlt;
    } else if (c == '~') {
      SendVirtualKey(s, 0x13, 1);
      sent();
    } else if (c == '(' && s.Pending != 0 && !group) {
      group = true;
    } else if (c == ')' && group) {
      group = false;  // the modifiers stay until the next key has been sent
    } else {
      const int32_t key = CharToKeyCode(s, c);
      if (key) SendVirtualKey(s, key, 1);
      sent();
    }
  }
}

void SendKeysToWindow(HWND window, const std::string& text, int32_t wait) {
  if (window) SetForegroundWindow(window);
  else window = GetForegroundWindow();
  SendKeyString(window, text, wait);
}
