// FINDWINDOW, ISWINDOW, SENDKEY and SENDSTRING: finding other programs'
// windows by title and typing into them.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/key_sender.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/control_helpers.h"

namespace {

constexpr int TitleChars = 32767;
constexpr UINT TitleTimeoutMs = 50;

// Set by SENDKEY of the Alt key: the next key's scan code carries it.
BYTE SendKeyAltFlag = 0;

}  // namespace

// FINDWINDOW(title): the first top-level window in Z order whose title
// begins with the text (case-sensitive); 0 when none. The windows are taken
// from one snapshot of the Z order (EnumWindows), so windows that other
// programs open or close meanwhile cannot end the walk early. The title
// buffer is cleared before each window is asked, so a window that does not
// answer in time is compared with an empty title, never with the one before.
void FnFindWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string text = ReadStringArg(call, ')');
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND w, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  std::vector<char> title(TitleChars + 1, '\0');
  HWND found = nullptr;
  for (HWND w : windows) {
    title[0] = '\0';
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(w, WM_GETTEXT, TitleChars, reinterpret_cast<LPARAM>(title.data()), SMTO_NORMAL,
                             TitleTimeoutMs, &answer))
      title[0] = '\0';
    if (std::strncmp(title.data(), text.c_str(), text.size()) == 0 &&
        std::strlen(title.data()) >= text.size()) {
      found = w;
      break;
    }
  }
  SetWindowResult(found);
}

void FnIsWindow(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ')');
  SetIntResult(window && IsWindow(window) ? 1 : 0);
}

// SENDKEY(window, virtual key): presses and releases the key in the
// foreground window (the given window is brought to the front unless it
// has the focus or is 0). After SENDKEY of Alt (18) the next key is sent
// with the marker bit in its scan code and answers 1; otherwise 0.
void FnSendKey(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ',');
  const int32_t key = ReadIntArg(call, ')');
  if (!window || window == GetFocus()) window = GetForegroundWindow();
  SetForegroundWindow(window);
  int32_t result = 0;
  if (key == VK_MENU) SendKeyAltFlag = 1;
  else if (SendKeyAltFlag) result = 1;
  const BYTE scan = static_cast<BYTE>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) | SendKeyAltFlag);
  keybd_event(static_cast<BYTE>(key), scan, 0, 0);
  keybd_event(static_cast<BYTE>(key), scan, KEYEVENTF_KEYUP, 0);
  if (key != VK_MENU) SendKeyAltFlag = 0;
  SetIntResult(result);
}

// SENDSTRING(window, text): types the text with the key sender; a window
// that has the focus is taken as 0 (the foreground window). Always 1.
void FnSendString(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = ReadWindowArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  if (window == GetFocus()) window = nullptr;
  SendKeysToWindow(window, text, 1);
  SetIntResult(1);
}
