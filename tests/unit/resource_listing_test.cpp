// Resource listings: .RES images and modules into the internal string list
// and into a tree-view control, read back node by node.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "builtins/resource_listing.h"
#include "gui/string_list.h"
#include "res_image.h"

using namespace restest;

namespace {

std::string Address(const Image& image, size_t offset) {
  return std::to_string(reinterpret_cast<uintptr_t>(image.Data() + offset));
}

// A node of a tree view with its children, read back from the control.
struct Node {
  std::string Text;
  int Children = 0;
  LPARAM Value = 0;
  std::vector<Node> Kids;
};

std::vector<Node> ReadTree(HWND tree, HTREEITEM first) {
  std::vector<Node> nodes;
  for (HTREEITEM item = first; item;
       item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT,
                                                       reinterpret_cast<LPARAM>(item)))) {
    char text[256] = "";
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    const auto child = reinterpret_cast<HTREEITEM>(
        SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    nodes.push_back(Node{text, tv.cChildren, tv.lParam, ReadTree(tree, child)});
  }
  return nodes;
}

class ResourceListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCommonControls();
    ClearListItems();
    tree_ = CreateWindowExA(0, WC_TREEVIEWA, "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(tree_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(tree_);
    ClearListItems();
    ResourceTreeView = nullptr;
  }
  std::vector<Node> Tree() {
    return ReadTree(tree_, reinterpret_cast<HTREEITEM>(
                               SendMessageA(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
  }
  HWND tree_ = nullptr;
};

}  // namespace

// List mode: one line per entry, numbered types as "%.2d:%s" without the
// blank, the language as number and name, the entry's address; the type
// filter does not apply to images.
TEST_F(ResourceListingTest, ImageIntoList) {
  Image image;
  const size_t strings = image.Add(Num(6), Num(1), 0, "s");
  const size_t named = image.Add(Named(L"MYDATA"), Named(L"ABOUT"), 0, "d");
  const size_t unknown = image.Add(Num(99), Num(2), 0, "u");
  EXPECT_TRUE(ListResImageResources(image.Data(), image.Size(), 14, nullptr));
  ASSERT_EQ(ListTop, 2);
  EXPECT_EQ(GetListItem(0), "06:RT_STRING|#1|0:Language Neutral|" + Address(image, strings));
  EXPECT_EQ(GetListItem(1), "MYDATA|ABOUT|0:Language Neutral|" + Address(image, named));
  EXPECT_EQ(GetListItem(2), "99:UNKNOWN|#2|0:Language Neutral|" + Address(image, unknown));

  std::string broken = image.Bytes();
  broken[4] = 28;
  ClearListItems();
  EXPECT_FALSE(ListResImageResources(reinterpret_cast<const uint8_t*>(broken.data()),
                                     broken.size(), 0, nullptr));
  EXPECT_EQ(ListTop, -1);
}

// Tree mode: a type node when the type changes, a name node when the type
// node is new or the name changes, a language node for every entry. RT_ICON
// #1 and RT_GROUP_ICON #1 give two type nodes, each with its own #1.
TEST_F(ResourceListingTest, ImageIntoTree) {
  Image image;
  const size_t icon = image.Add(Num(3), Num(1), 0, "i");
  const size_t group = image.Add(Num(14), Num(1), 0, "g");
  const size_t neutral = image.Add(Num(14), Num(1), 0, "g2");
  const size_t other = image.Add(Num(14), Named(L"MAIN"), 0, "m");
  EXPECT_TRUE(ListResImageResources(image.Data(), image.Size(), 0, tree_));
  EXPECT_EQ(ListTop, -1);
  const std::vector<Node> roots = Tree();
  ASSERT_EQ(roots.size(), 2u);
  const Node& icons = roots[0].Text == "03: RT_ICON" ? roots[0] : roots[1];
  const Node& groups = roots[0].Text == "03: RT_ICON" ? roots[1] : roots[0];
  EXPECT_EQ(icons.Text, "03: RT_ICON");
  EXPECT_EQ(groups.Text, "14: RT_GROUP_ICON");
  EXPECT_EQ(icons.Children, 1);
  EXPECT_EQ(icons.Value, 0);
  ASSERT_EQ(icons.Kids.size(), 1u);
  EXPECT_EQ(icons.Kids[0].Text, "#1");
  ASSERT_EQ(icons.Kids[0].Kids.size(), 1u);
  const Node& language = icons.Kids[0].Kids[0];
  EXPECT_EQ(language.Text, "Language Neutral");
  EXPECT_EQ(language.Children, 0);
  EXPECT_EQ(language.Value, reinterpret_cast<LPARAM>(image.Data() + icon));

  ASSERT_EQ(groups.Kids.size(), 2u);
  std::vector<LPARAM> values;
  for (const Node& name : groups.Kids)
    for (const Node& lang : name.Kids) values.push_back(lang.Value);
  std::sort(values.begin(), values.end());
  std::vector<LPARAM> expected{reinterpret_cast<LPARAM>(image.Data() + group),
                               reinterpret_cast<LPARAM>(image.Data() + neutral),
                               reinterpret_cast<LPARAM>(image.Data() + other)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(values, expected);
}

// The runtime's own executable, mapped as data: the filter 14 lists only the
// group icon, with the resource handle that FindResourceEx gives.
TEST_F(ResourceListingTest, ModuleIntoListAndTree) {
  HMODULE module = LoadLibraryExA((BuildFolder() + "TOLMRT32.EXE").c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(ListModuleResources(module, 14, nullptr));
  ASSERT_EQ(ListTop, 0);
  const std::string expectedStart = "14:RT_GROUP_ICON|TOLMIC|1033:";
  EXPECT_EQ(GetListItem(0).substr(0, expectedStart.size()), expectedStart);
  const HRSRC handle = FindResourceExA(module, MAKEINTRESOURCEA(14), "TOLMIC", 1033);
  const std::string line = GetListItem(0);
  EXPECT_EQ(line.substr(line.rfind('|') + 1),
            std::to_string(reinterpret_cast<uintptr_t>(handle)));

  ClearListItems();
  EXPECT_TRUE(ListModuleResources(module, 0, nullptr));
  bool manifest = false, marker = false;
  for (int32_t i = 0; i <= ListTop; ++i) {
    manifest |= GetListItem(i).rfind("24:RT_MANIFEST|#1|", 0) == 0;
    marker |= GetListItem(i).rfind("10:RT_RCDATA|TOLMRT32|", 0) == 0;
  }
  EXPECT_TRUE(manifest);
  EXPECT_TRUE(marker);

  EXPECT_TRUE(ListModuleResources(module, 4, tree_));
  const std::vector<Node> roots = Tree();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0].Text, "04: RT_MENU");
  ASSERT_EQ(roots[0].Kids.size(), 1u);
  EXPECT_EQ(roots[0].Kids[0].Text, "LEER");
  ASSERT_EQ(roots[0].Kids[0].Kids.size(), 1u);
  EXPECT_EQ(roots[0].Kids[0].Kids[0].Value,
            reinterpret_cast<LPARAM>(FindResourceExA(module, MAKEINTRESOURCEA(4), "LEER", 1033)));
  FreeLibrary(module);
}
