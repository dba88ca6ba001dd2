// Unit tests of the registry routines as READINI$ and WRITEINI reach them:
// values written and read back, the listings into the internal string list,
// the failure texts that become warning 305, and the registry view that the
// REG64 setting selects.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builtins/registry_readers.h"
#include "core/text_helpers.h"
#include "gui/string_list.h"
#include "tests/unit/statement_fixture.h"

namespace {

constexpr char TestKey[] = "Software\\TolmicTest\\R";

// A string literal of the language for text (backslashes doubled for the
// escape expansion).
std::string Lit(const std::string& text) { return "\"" + ReplaceAll(text, "\\", "\\\\") + "\""; }

class Registry : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ClearListItems();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TolmicTest");
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TolmicTest");
    ClearListItems();
    StatementTest::TearDown();
  }
  void Write(const std::string& file, const std::string& name, const std::string& value,
             const std::string& key = TestKey) {
    Stmt(StmtWriteIni, Lit(file) + ", " + Lit(key) + ", " + Lit(name) + " = " + value);
  }
  std::string Read(const std::string& file, const std::string& name,
                   const std::string& key = TestKey) {
    ErrorNumber = 0;
    return Fn(FnReadIni, Lit(file) + ", " + Lit(key) + ", " + Lit(name)).Text;
  }
  static std::vector<std::string> SortedList() {
    std::vector<std::string> items(ListItems.begin(), ListItems.begin() + (ListTop + 1));
    std::sort(items.begin(), items.end());
    return items;
  }
};

TEST_F(Registry, ValuesRoundTripAndTextsKeepTheirZero) {
  Write("HKEY_1", "Text", "\"  abc \"");
  Write("hkey_dw_1", "Num", "258");
  Write("HKEY_EXP_1", "Exp", "\"%PATH%\\\\x\"");
  Write("HKEY_DW_1", "Abc", "$434241");
  ASSERT_EQ(ErrorNumber, 0);
  // The text is stored with its terminating zero.
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, TestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  char data[16];
  DWORD size = sizeof data;
  RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  EXPECT_EQ(size, 7u);
  RegCloseKey(key);

  struct Case {
    const char* File;
    const char* Name;
    std::string Result;
  } cases[] = {
      {"HKEY_1", "Text", "abc"},              // READINI$ trims
      {"HKEY_DW_1", "Num", "258"},
      {"HKEY_EXP_1", "Exp", "%PATH%\\x"},     // not expanded
      {"HKEY_1", "Exp", "%PATH%\\x"},         // the type is not tested
      {"HKEY_1", "Abc", "ABC"},               // the bytes up to the first zero
      {"HKEY_DW_1", "Text", "0"},             // more than 4 bytes: a failure
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Name);
    EXPECT_EQ(Read(c.File, c.Name), c.Result);
  }
  EXPECT_EQ(ErrorNumber, 305);
  EXPECT_EQ(ErrorText, "\"Text\" nicht in \"Software\\TolmicTest\\R\" gefunden.");
  std::string errorText;
  EXPECT_EQ(RegReadString(errorText, HKEY_CURRENT_USER, "Num", TestKey), "\x02\x01");
  EXPECT_EQ(errorText, "");
}

TEST_F(Registry, FailuresAreWarningsWithTheRoutinesTexts) {
  Write("HKEY_1", "Da", "1");
  struct Case {
    const char* File;
    std::string Key, Name;
    int32_t Error;
    std::string Text;
  } cases[] = {
      {"HKEY_1", TestKey, "Fehlt", 305, "\"Fehlt\" nicht in \"Software\\TolmicTest\\R\" gefunden."},
      {"HKEY_1", "Software\\TolmicTest\\Nicht", "x", 305,
       "RegOpenkeyEx scheiterte für \"Software\\TolmicTest\\Nicht\"."},
      {"HKEY_?VAL_1", "Software\\TolmicTest\\Nicht", "", 305,
       "RegOpenkeyEx scheiterte für \"Software\\TolmicTest\\Nicht\"."},
      {"HKEY_9", TestKey, "Da", 305, "Ungültiger HKEY: HKEY_9"},
      {"HKEY_DW_", TestKey, "Da", 305, "Ungültiger HKEY: HKEY_DW_"},
      {"HKEY_1", std::string(256, 'k'), "Da", 2000, std::string(256, 'k')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Key);
    ErrorText.clear();
    const std::string result = Read(c.File, c.Name, c.Key);
    EXPECT_EQ(ErrorNumber, c.Error);
    EXPECT_EQ(ErrorText, c.Text);
    EXPECT_EQ(result, std::string(c.File) == "HKEY_?VAL_1" ? "0" : "");
  }
  // The writers' own failure: a key that cannot be created below a root
  // that takes no keys.
  ErrorNumber = 0;
  Write("HKEY_4", "x", "1", "Neu");
  EXPECT_EQ(ErrorNumber, 305);
  EXPECT_EQ(ErrorText.rfind("RegCreateKeyEx scheiterte für \"Neu\".", 0), 0u);
}

TEST_F(Registry, ListingsAddLinesAndReturnTheirCount) {
  Write("HKEY_1", "Text", "\"a\"");
  Write("HKEY_DW_1", "Num", "1");
  Write("HKEY_EXP_1", "Exp", "\"b\"");
  Write("HKEY_1", "x", "1", std::string(TestKey) + "\\Eins");
  Write("HKEY_1", "x", "1", std::string(TestKey) + "\\Zwei");
  EXPECT_EQ(Read("hkey_?val_1", ""), "3");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(SortedList(), (std::vector<std::string>{"Exp|2", "Num|4", "Text|1"}));
  ClearListItems();
  EXPECT_EQ(Read("HKEY_?KEY_1", ""), "2");
  EXPECT_EQ(SortedList(), (std::vector<std::string>{"Eins", "Zwei"}));

  // A full list drops each name with error 232; the count goes on.
  ClearListItems();
  while (AddListItem("")) {
  }
  ErrorNumber = 0;
  std::string errorText;
  EXPECT_EQ(RegListValueNames(errorText, HKEY_CURRENT_USER, TestKey), 3);
  EXPECT_EQ(ErrorNumber, 232);
  EXPECT_EQ(ListTop, ListCapacity - 1);
}

// REG64 0 is the 32-bit view (HKLM\Software is redirected there), 256 the
// 64-bit view; each reader sees only what was written in its view.
TEST_F(Registry, Reg64SelectsTheView) {
  const char* key = "Software\\TolmicTestView";
  Settings.Reg64 = 0;
  Write("HKEY_2", "v", "\"view32\"", key);
  Settings.Reg64 = KEY_WOW64_64KEY;
  Write("HKEY_2", "v", "\"view64\"", key);
  EXPECT_EQ(Read("HKEY_2", "v", key), "view64");
  Settings.Reg64 = 0;
  EXPECT_EQ(Read("HKEY_2", "v", key), "view32");
  EXPECT_EQ(ErrorNumber, 0);
  HKEY redirected;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Wow6432Node\\TolmicTestView", 0,
                          KEY_READ | KEY_WOW64_64KEY, &redirected),
            ERROR_SUCCESS);
  RegCloseKey(redirected);
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, 0);
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY, 0);
}

}  // namespace
