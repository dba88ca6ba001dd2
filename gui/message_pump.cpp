// The message pump.
#include "gui/message_pump.h"

#include "core/values.h"

#include "gui/key_events.h"
#include "gui/main_window.h"
#include "gui/window_capture.h"

HACCEL AccelTable = nullptr;
bool SysKeyAsCommand = false;
bool SysCommandAsCommand = false;

namespace {

constexpr int F1HelpEvent = 5;

bool IsInputMessage(UINT m) {
  return (m >= WM_KEYFIRST && m <= 0x108) || (m >= WM_MOUSEFIRST && m <= 0x20D);
}

// System keys or system commands taken as menu commands with their id.
void RewriteSystemMessage(MSG& m) {
  const bool asCommand = ((m.message == WM_SYSKEYDOWN || m.message == WM_SYSCOMMAND) && SysKeyAsCommand) ||
                         (m.message == WM_SYSCOMMAND && SysCommandAsCommand);
  if (!asCommand) return;
  m.message = WM_COMMAND;
  m.lParam = 0;
  m.wParam = LOWORD(m.wParam);
}

}  // namespace

bool HandleDialogMessage(MSG& message) {
  if (DialogModeFlag && MainWindow && IsDialogMessageA(MainWindow, &message)) return true;
  return CurrentDialogWindow && IsDialogMessageA(CurrentDialogWindow, &message);
}

void PumpMessages() {
  // Window procedures may run program code that reads the last result.
  WritePendingResultTexts();
  // Down now and pressed since the last query.
  if (static_cast<uint16_t>(GetAsyncKeyState(VK_F1)) == 0x8001) StoreKeyEvent(F1HelpEvent);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (IsInputMessage(m.message)) InputSeenFlag = true;
    if (m.message == WM_QUIT) ShutdownTextWindow();
    if (AccelTable && MainWindow && TranslateAcceleratorA(MainWindow, AccelTable, &m)) {
      // The key message itself still reaches its window.
      DispatchMessageA(&m);
      continue;
    }
    if (HandleDialogMessage(m)) continue;
    RewriteSystemMessage(m);
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void WaitForMessages() {
  // Returns at once when input already waits in the queue; wakes within the
  // bound for conditions that a clock decides (time-outs).
  constexpr DWORD WakeBoundMs = 50;
  MsgWaitForMultipleObjectsEx(0, nullptr, WakeBoundMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void PumpMessagesUntil(bool (*done)()) {
  do {
    WaitForMessages();
    PumpMessages();
  } while (!done());
}

void PumpMessagesOncePerTick() {
  static DWORD lastPumpTick = 0;
  const DWORD now = GetTickCount();
  if (now == lastPumpTick) return;
  lastPumpTick = now;
  PumpMessages();
}
