// Test helper: a thread that waits for the first visible dialog box of this
// process, records its caption and text, and presses the given button. The
// code under test shows the box modally on the test's own thread.
#pragma once
#include <windows.h>

#include <string>

class BoxAnswerer {
 public:
  explicit BoxAnswerer(int button = IDOK) : button_(button) {
    thread_ = CreateThread(nullptr, 0, &BoxAnswerer::Run, this, 0, nullptr);
  }
  ~BoxAnswerer() { Wait(); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  // Waits until the box was answered (or the watch gave up, after ~10 s).
  void Wait() {
    if (!thread_) return;
    WaitForSingleObject(thread_, 15000);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  const std::string& Caption() { Wait(); return caption_; }
  const std::string& Text() { Wait(); return text_; }

 private:
  static BOOL CALLBACK Find(HWND hwnd, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    if (pid != GetCurrentProcessId() || std::string(cls) != "#32770" || !IsWindowVisible(hwnd))
      return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
  }
  static DWORD WINAPI Run(LPVOID self) {
    auto* a = static_cast<BoxAnswerer*>(self);
    for (int i = 0; i < 400; ++i) {
      HWND box = nullptr;
      EnumWindows(Find, reinterpret_cast<LPARAM>(&box));
      if (box) {
        char buf[4096] = "";
        GetWindowTextA(box, buf, sizeof buf);
        a->caption_ = buf;
        GetDlgItemTextA(box, 0xFFFF, buf, sizeof buf);
        a->text_ = buf;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(a->button_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, a->button_)));
        return 0;
      }
      Sleep(25);
    }
    return 0;
  }

  int button_;
  HANDLE thread_ = nullptr;
  std::string caption_, text_;
};
