// The hand-over of callbacks from other threads to the GUI thread through a
// message-only window. SendMessage is synchronous: the GUI thread runs the
// callback the next time it takes messages (pumping, a modal loop, a wait for
// messages), and the sending thread gets the result back.
#include "core/callback_handover.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "core/callback_entries.h"
#include "core/error_reporting.h"

namespace {

constexpr char HandoverClass[] = "TolmicCallbackHandover";
constexpr UINT HandoverMessage = WM_APP + 0x120;

std::atomic<DWORD> GuiThreadId{0};
std::atomic<HWND> HandoverWindow{nullptr};

// One call on its way to the GUI thread; lives on the sending thread's stack
// for the length of the SendMessage.
struct HandedCall {
  int Set;
  int Argc;
  const int64_t* Args;
  int64_t Result = 0;
  bool Done = false;
};

LRESULT CALLBACK HandoverWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == HandoverMessage && lParam != 0) {
    auto* call = reinterpret_cast<HandedCall*>(lParam);
    call->Result = DispatchCallback(call->Set, call->Argc, call->Args);
    call->Done = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void LogRefusal(int set, int argc) noexcept {
  try {
    const std::string line = "ERROR:\tCALLBACK " + std::to_string(set) + "/" +
                             std::to_string(argc) + " aus fremdem Thread abgewiesen";
    DebugLineSink sink = DebugLineOutput;
    if (sink) sink(line.c_str());
  } catch (...) {
  }
}

}  // namespace

bool InitCallbackHandover() {
  if (HandoverWindow.load()) return true;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  if (!GetClassInfoA(instance, HandoverClass, &wc)) {
    wc.lpfnWndProc = HandoverWndProc;
    wc.hInstance = instance;
    wc.lpszClassName = HandoverClass;
    if (!RegisterClassA(&wc)) return false;
  }
  HWND window = CreateWindowExA(0, HandoverClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
  if (!window) return false;
  GuiThreadId = GetCurrentThreadId();
  HandoverWindow = window;
  return true;
}

void CloseCallbackHandover() {
  HWND window = HandoverWindow.exchange(nullptr);
  if (window) DestroyWindow(window);
}

bool OnCallbackGuiThread() {
  const DWORD gui = GuiThreadId.load();
  return gui == 0 || gui == GetCurrentThreadId();
}

int64_t HandOverCallback(int set, int argc, const int64_t* args) noexcept {
  HandedCall call{set, argc, args};
  HWND window = HandoverWindow.load();
  if (window) SendMessageA(window, HandoverMessage, 0, reinterpret_cast<LPARAM>(&call));
  if (!call.Done) {
    LogRefusal(set, argc);
    return 0;
  }
  return call.Result;
}
