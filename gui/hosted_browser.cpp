// The browser control hosted in an HTML window: its IWebBrowser interface
// reached through AtlAxGetControl, one reference per call, and the
// reference a window holds for the program until it is destroyed.
#include "gui/html_window.h"

#include <exdisp.h>

#include <string>

#include "gui/atl_library.h"

namespace {

using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

constexpr int MaxUrlLength = 32767;
// The class of the hidden child window that keeps the held reference: it is
// destroyed with the HTML window whatever the host does with its own window
// procedure, and releases the reference as it goes.
constexpr const char* KeeperClassName = "TolmicBrowserKeeper";

LRESULT CALLBACK KeeperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    void* held = reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(held));
  } else if (message == WM_NCDESTROY) {
    auto* held = reinterpret_cast<IWebBrowser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (held) held->Release();
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterKeeperClass() {
  static const bool registered = [] {
    WNDCLASSA keeper = {};
    keeper.lpfnWndProc = KeeperProc;
    keeper.hInstance = GetModuleHandleA(nullptr);
    keeper.lpszClassName = KeeperClassName;
    return RegisterClassA(&keeper) != 0;
  }();
  return registered;
}

// A new reference to the browser interface of the control hosted in the
// window, in *browser (null on failure); the answer of the lookup.
HRESULT GetHostedBrowser(HWND window, IWebBrowser** browser) {
  *browser = nullptr;
  if (!AtlAxGetControlProc) return E_FAIL;
  IUnknown* control = nullptr;
  HRESULT result = reinterpret_cast<AtlAxGetControlFn>(AtlAxGetControlProc)(window, &control);
  if (FAILED(result)) return result;
  if (!control) return E_FAIL;
  result = control->QueryInterface(IID_IWebBrowser, reinterpret_cast<void**>(browser));
  control->Release();
  if (SUCCEEDED(result) && !*browser) result = E_NOINTERFACE;
  return result;
}

// Runs one browser operation on the window's control: its answer, or the
// answer of the lookup when the window hosts no browser.
template <typename Operation>
HRESULT WithBrowser(HWND window, Operation operation) {
  IWebBrowser* browser = nullptr;
  HRESULT result = GetHostedBrowser(window, &browser);
  if (SUCCEEDED(result)) {
    result = operation(browser);
    browser->Release();
  }
  return result;
}

// A UTF-16 copy of an ANSI text, at most MaxUrlLength characters.
BSTR AnsiToBstr(const std::string& text) {
  std::wstring wide(MaxUrlLength, L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(),
                                    int(text.size() < size_t(MaxUrlLength) ? text.size() : MaxUrlLength),
                                    wide.data(),
                                    MaxUrlLength);
  return SysAllocStringLen(wide.data(), UINT(n > 0 ? n : 0));
}

}  // namespace

void StartControlHosting() {
  // The host makes the browser control through COM on this thread.
  OleInitialize(nullptr);
  reinterpret_cast<AtlAxWinInitFn>(AtlAxWinInitProc)();
}

void* HeldBrowser(HWND window) {
  if (HWND keeper = FindWindowExA(window, nullptr, KeeperClassName, nullptr)) {
    return reinterpret_cast<void*>(GetWindowLongPtrA(keeper, GWLP_USERDATA));
  }
  IWebBrowser* browser = nullptr;
  if (FAILED(GetHostedBrowser(window, &browser))) return nullptr;
  if (!RegisterKeeperClass() ||
      !CreateWindowExA(0, KeeperClassName, "", WS_CHILD, 0, 0, 0, 0, window, nullptr,
                       GetModuleHandleA(nullptr), browser)) {
    browser->Release();
    return nullptr;
  }
  return browser;
}

HRESULT RunBrowserOperation(HWND window, BrowserOperation operation) {
  return WithBrowser(window, [operation](IWebBrowser* b) {
    switch (operation) {
      case BrowserOperation::GoHome: return b->GoHome();
      case BrowserOperation::GoForward: return b->GoForward();
      case BrowserOperation::GoBack: return b->GoBack();
      case BrowserOperation::GoSearch: return b->GoSearch();
      case BrowserOperation::Stop: return b->Stop();
      case BrowserOperation::Refresh: return b->Refresh();
    }
    return E_INVALIDARG;
  });
}

int32_t BrowserBusy(HWND window) {
  VARIANT_BOOL busy = 0;
  WithBrowser(window, [&busy](IWebBrowser* b) { return b->get_Busy(&busy); });
  return busy;
}

HRESULT BrowserNavigate(HWND window, const std::string& url) {
  BSTR wideUrl = AnsiToBstr(url);
  const HRESULT result = WithBrowser(window, [wideUrl](IWebBrowser* b) {
    VARIANT none[4] = {};
    return b->Navigate(wideUrl, &none[0], &none[1], &none[2], &none[3]);
  });
  SysFreeString(wideUrl);
  return result;
}
