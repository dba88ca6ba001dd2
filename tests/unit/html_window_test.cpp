// Unit tests of the HTML window's browser reference: held once per window
// while the window lives and released when it goes; the calls' answers for a
// window without a browser; the loader's failure for a missing library.
// (The automation headers clash with the value headers, so this file uses
// none of the latter.)
#include <windows.h>
#include <unknwn.h>

#include <gtest/gtest.h>

#include <string>

#include "gui/atl_library.h"
#include "gui/html_window.h"

namespace {

// The references an object has, read by adding and releasing one.
ULONG References(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);

class HtmlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!AtlModule) {
      ASSERT_TRUE(LoadAtlLibrary());
      StartControlHosting();
    }
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
  }
  HWND MakeHost() {
    return CreateWindowExA(0, "AtlAxWin", "about:blank", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                           parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  // A reference of the test's own to the hosted control.
  static IUnknown* OwnReference(HWND host) {
    IUnknown* control = nullptr;
    reinterpret_cast<AtlAxGetControlFn>(AtlAxGetControlProc)(host, &control);
    return control;
  }
  HWND parent_ = nullptr;
};

TEST_F(HtmlWindow, HeldReferenceLivesWithTheWindowAndGoesWithIt) {
  HWND queried = MakeHost(), plain = MakeHost();
  ASSERT_TRUE(queried && plain);
  IUnknown* queriedControl = OwnReference(queried);
  IUnknown* plainControl = OwnReference(plain);
  ASSERT_TRUE(queriedControl && plainControl);
  const ULONG before = References(queriedControl);
  ASSERT_EQ(before, References(plainControl));

  void* held = HeldBrowser(queried);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(References(queriedControl), before + 1);
  // Asking again gives the same pointer and no further reference; the
  // members' own calls take and release theirs.
  EXPECT_EQ(HeldBrowser(queried), held);
  EXPECT_EQ(RunBrowserOperation(queried, BrowserOperation::Stop), S_OK);
  EXPECT_EQ(BrowserBusy(queried), 0);
  EXPECT_EQ(References(queriedControl), before + 1);
  EXPECT_EQ(References(static_cast<IUnknown*>(held)), before + 1);

  // With the windows gone, the queried control has no more references than
  // the plain one: the window's reference went with it.
  DestroyWindow(parent_);
  EXPECT_EQ(References(queriedControl), References(plainControl));
  queriedControl->Release();
  plainControl->Release();
}

TEST_F(HtmlWindow, WindowWithoutBrowserAnswersWithTheLookupFailure) {
  EXPECT_TRUE(FAILED(RunBrowserOperation(parent_, BrowserOperation::GoBack)));
  EXPECT_TRUE(FAILED(BrowserNavigate(parent_, "about:blank")));
  EXPECT_EQ(BrowserBusy(parent_), 0);
  EXPECT_EQ(HeldBrowser(parent_), nullptr);
}

TEST(AtlLibrary, MissingLibraryReportsFailureAndLeavesNoModule) {
  HMODULE module = AtlModule;
  FARPROC init = AtlAxWinInitProc, get = AtlAxGetControlProc;
  EXPECT_FALSE(LoadAtlLibrary("NO_SUCH_ATL.DLL"));
  EXPECT_EQ(AtlModule, nullptr);
  // A library without the two functions loads, and its handle stays.
  EXPECT_FALSE(LoadAtlLibrary("VERSION.DLL"));
  EXPECT_NE(AtlModule, nullptr);
  AtlModule = module;
  AtlAxWinInitProc = init;
  AtlAxGetControlProc = get;
}

}  // namespace
