// Unit tests of ADDFILES (plain and recursive), ADDWINDOWS and CLEARLIST.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/string_list.h"
#include "tests/unit/statement_fixture.h"

namespace {

// Runs list-filling statements through Stmt and checks the shared ListItems and ListTop
// afterwards, so a case that adds items twice must clear the list in between. ListTop is the index
// of the last item, -1 when the list is empty. The list outlives a single test, which is why it is
// emptied both before and after each one.
class ListFill : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ClearListItems();
  }
  void TearDown() override {
    ClearListItems();
    StatementTest::TearDown();
  }
  static std::vector<std::string> Sorted() {
    // ListTop + 1 is the item count: 0 copies one item, and -1 gives an empty range.
    std::vector<std::string> items(ListItems.begin(), ListItems.begin() + (ListTop + 1));
    std::sort(items.begin(), items.end());
    return items;
  }
};

TEST_F(ListFill, AddFilesListsNamesAndBracketedDirectories) {
  WriteAll("a.txt", "");
  WriteAll("b.log", "");
  CreateDirectoryA("sub", nullptr);
  WriteAll("sub\\c.txt", "");
  Stmt(StmtAddFiles, "\"*.txt\"");
  EXPECT_EQ(Sorted(), std::vector<std::string>{"a.txt"});
  ClearListItems();
  Stmt(StmtAddFiles, "\"*.*\"");
  std::vector<std::string> all = Sorted();
  // The two dot entries are dropped first, so the check holds whether or not the listing contains
  // them.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](const std::string& s) { return s == "[.]" || s == "[..]"; }),
            all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"[sub]", "a.txt", "b.log"}));
  ClearListItems();
  // The asterisk outside the quotes asks for the recursive form, which yields full paths instead
  // of bare names.
  Stmt(StmtAddFiles, "*\"*.txt\"");
  EXPECT_EQ(Sorted(), (std::vector<std::string>{dir_ + "\\a.txt", dir_ + "\\sub\\c.txt"}));
}

TEST_F(ListFill, ClearListEmptiesTheListOnlyForZeroOrNothing) {
  AddListItem("x");
  HWND button = CreateWindowA("BUTTON", "b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  Stmt(StmtClearList, std::to_string(reinterpret_cast<uintptr_t>(button)));
  // Still one item: a window handle that is no list box leaves the internal list alone.
  EXPECT_EQ(ListTop, 0);
  HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("eins"));
  Stmt(StmtClearList, std::to_string(reinterpret_cast<uintptr_t>(list)));
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(ListTop, 0);
  Stmt(StmtClearList, "0");
  EXPECT_EQ(ListTop, -1);
  AddListItem("y");
  Stmt(StmtClearList, " ");
  EXPECT_EQ(ListTop, -1);
  DestroyWindow(button);
  DestroyWindow(list);
}

TEST_F(ListFill, AddWindowsMatchesTheTitlePrefixIgnoringCase) {
  HWND window = CreateWindowA("STATIC", "TolmicProbeFenster", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  Stmt(StmtAddWindows, "\"tolmicprobe\"");
  EXPECT_EQ(Sorted(), std::vector<std::string>{"TolmicProbeFenster"});
  DestroyWindow(window);
}

}  // namespace
