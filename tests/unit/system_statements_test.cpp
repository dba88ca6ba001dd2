// Unit tests of the system statements: WRITEINI into INI files and the
// registry, the clipboard, PASSWORD with PWD$, ERROR, DEBUGOUT, LOGOUT,
// SETENV, SORTLIST and the choice of the DDE partner.
#include <windows.h>

#include <dde.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/program_password.h"
#include "core/scrambler.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"
#include "gui/dde_conversation.h"
#include "gui/string_list.h"
#include "gui/window_capture.h"
#include "tests/unit/statement_fixture.h"
#include "tests/unit/text_window_env.h"

namespace {

// Runs single statements through Stmt and functions through Fn, then checks what they leave in INI
// files, the registry, the clipboard, the environment, the list and the text window. Failures come
// back in the globals ErrorNumber and ErrorText, so loops over bad arguments reset ErrorNumber
// before each round. The fixture diverts debug lines into a vector at namespace scope, because the
// sink is a free function that can reach no fixture member. The DDE test bypasses the statements
// and calls the conversation functions directly, with real windows exchanging the messages.
std::vector<std::string> Lines;
void Capture(const char* line) { Lines.push_back(line); }

class SystemStatements : public StatementTest {
 protected:
  // Lines and ProgramPassword outlive a test, so both are emptied here; a password left over would
  // change what PWD$ returns.
  void SetUp() override {
    StatementTest::SetUp();
    Lines.clear();
    savedSink_ = DebugLineOutput;
    DebugLineOutput = Capture;
    ProgramPassword.clear();
  }
  // Puts the old sink back so that later tests do not go on writing into Lines.
  void TearDown() override {
    DebugLineOutput = savedSink_;
    ProgramPassword.clear();
    StatementTest::TearDown();
  }
  std::string IniValue(const std::string& file, const char* section, const char* key) {
    char value[256];
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, file.c_str());
    return value;
  }
  DebugLineSink savedSink_ = nullptr;
};

TEST_F(SystemStatements, WriteIniWritesAndDeletes) {
  const std::string file = dir_ + "\\test.ini";
  // The path becomes a string literal of the statement language, where a backslash is written
  // twice: C:\t\test.ini is passed as "C:\\t\\test.ini".
  const std::string q = "\"" + ReplaceAll(file, "\\", "\\\\") + "\"";
  Stmt(StmtWriteIni, q + ", \"Sec\", \"Key\" = \"Wert\"");
  Stmt(StmtWriteIni, q + ", \"Sec\", \"Zahl\" = 42");
  EXPECT_EQ(IniValue(file, "Sec", "Key"), "Wert");
  EXPECT_EQ(IniValue(file, "Sec", "Zahl"), "42");
  // An empty value deletes this one key; its neighbour Zahl must survive.
  Stmt(StmtWriteIni, q + ", \"Sec\", \"Key\" = \"\"");
  EXPECT_EQ(IniValue(file, "Sec", "Key"), "<none>");
  EXPECT_EQ(IniValue(file, "Sec", "Zahl"), "42");
  // An empty key name removes the whole section, whatever value follows, so Zahl goes too.
  Stmt(StmtWriteIni, q + ", \"Sec\", \"\" = \"x\"");
  EXPECT_EQ(IniValue(file, "Sec", "Zahl"), "<none>");
  EXPECT_EQ(ErrorNumber, 0);
  Stmt(StmtWriteIni, q + ", \"" + std::string(256, 'S') + "\", \"k\" = 1");
  EXPECT_EQ(ErrorNumber, 2000);
}

TEST_F(SystemStatements, WriteIniIntoTheRegistry) {
  // The part before the digit picks the value type: HKEY_ stores REG_SZ, HKEY_DW_ REG_DWORD and
  // HKEY_EXP_ REG_EXPAND_SZ. The digit 1 stands for HKEY_CURRENT_USER, and lower case is accepted.
  Stmt(StmtWriteIni, "\"hkey_1\", \"Software\\\\TolmicTest\\\\Deep\", \"Text\" = \"abc\"");
  Stmt(StmtWriteIni, "\"HKEY_DW_1\", \"Software\\\\TolmicTest\\\\Deep\", \"Num\" = 258");
  Stmt(StmtWriteIni, "\"HKEY_EXP_1\", \"Software\\\\TolmicTest\\\\Deep\", \"Exp\" = \"%PATH%\"");
  EXPECT_EQ(ErrorNumber, 0);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\TolmicTest\\Deep", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char text[64] = {};
  DWORD size = sizeof text, type = 0;
  RegQueryValueExA(key, "Text", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_STREQ(text, "abc");
  DWORD number = 0;
  size = sizeof number;
  RegQueryValueExA(key, "Num", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(number, 258u);
  // RegQueryValueExA has set size to 4, the length of the DWORD. Without this reset the buffer
  // would be reported as too small for the text %PATH%.
  size = sizeof text;
  RegQueryValueExA(key, "Exp", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));
  RegCloseKey(key);
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TolmicTest");

  // HKEY_12 begins like the valid HKEY_1, so it shows that the whole name is checked and not just
  // its first digit.
  for (const char* bad : {"HKEY_7", "HKEY_X", "HKEY_12"}) {
    ErrorNumber = 0;
    Stmt(StmtWriteIni, std::string("\"") + bad + "\", \"Software\\\\T\", \"k\" = 1");
    EXPECT_EQ(ErrorNumber, 305) << bad;
    EXPECT_EQ(ErrorText, std::string("Ungültiger HKEY: ") + bad);
  }
}

TEST_F(SystemStatements, ClipboardRoundTrip) {
  Stmt(StmtClearClip, "");
  Stmt(StmtPutClip, "\"a\"");
  // The second PUTCLIP appends instead of replacing, hence "aa" below.
  Stmt(StmtPutClip, "\"a\"");
  EXPECT_EQ(Fn(FnGetClip, "").Text, "aa");
  Stmt(StmtClearClip, "");
  EXPECT_EQ(Fn(FnGetClip, "").Text, "");
  Stmt(StmtPutClip, "\"b\"");
  EXPECT_EQ(Fn(FnGetClip, "").Text, "b");
}

TEST_F(SystemStatements, PasswordAndPwdAreTheirOwnInverse) {
  EXPECT_EQ(Fn(FnPwd, "\"Klartext\"").Text, "Klartext");  // no password: unchanged
  Stmt(StmtPassword, "\"geheim\"");
  ASSERT_FALSE(ProgramPassword.empty());
  // ScrambleName turns the stored password back into readable form, a letter followed by the key.
  // Without a number the letter is A and the total is 32768 characters, far more than the six of
  // "geheim"; with 1 it is B and the key stays as typed.
  EXPECT_EQ(ScrambleName(ProgramPassword).substr(0, 1), "A");
  EXPECT_EQ(ScrambleName(ProgramPassword).size(), 32768u);
  const std::string once = Fn(FnPwd, "\"Klartext\"").Text;
  EXPECT_NE(once, "Klartext");
  EXPECT_EQ(once.size(), 8u);
  StatementArgs.clear();
  // Applying the same password a second time restores the text, so one function both encodes and
  // decodes.
  EXPECT_EQ(ApplyProgramPassword(once), "Klartext");
  Stmt(StmtPassword, "1, \"geheim\"");
  EXPECT_EQ(ScrambleName(ProgramPassword), "Bgeheim");
  EXPECT_EQ(ApplyProgramPassword(ApplyProgramPassword("Text")), "Text");
  Stmt(StmtPassword, "2, \"x\"");
  EXPECT_EQ(ErrorNumber, 200);
}

TEST_F(SystemStatements, ErrorRaisesItsOwnNumber) {
  Stmt(StmtError, "5000, \"eigener Fehler\"");
  EXPECT_EQ(ErrorNumber, 5000);
  EXPECT_EQ(ErrorText, "eigener Fehler");
}

TEST_F(SystemStatements, DebugOutByLevelAndLogOut) {
  Settings.DebugMode = 1;
  Stmt(StmtDebugOut, "1, \"eins\"");
  Stmt(StmtDebugOut, "2, \"zwei\"");
  // Level 2 lies above DebugMode 1 and is dropped. The sink gets the bare text without a line end.
  EXPECT_EQ(Lines, std::vector<std::string>{"eins"});
  Settings.DebugMode = 0;

  const std::string log = dir_ + "\\prog.log";
  Stmt(StmtLogOut, "undefinierte_funktion(1)");  // no LOGFILE: not evaluated
  // Evaluating the unknown function would have set an error number.
  EXPECT_EQ(ErrorNumber, 0);
  WriteAll(log, "");
  Settings.LogFile = log;
  Stmt(StmtLogOut, "\"Zeile \" + \"eins\"");
  Settings.LogFile.clear();
  EXPECT_EQ(ReadAll(log), "Zeile eins\r\n");
}

TEST_F(SystemStatements, SetEnvAndSortList) {
  Stmt(StmtSetEnv, "\"TOLMIC_TEST_VAR\", \"wert\"");
  char value[32] = {};
  // Asks Windows directly, since getenv reads the C runtime's own copy of the environment.
  GetEnvironmentVariableA("TOLMIC_TEST_VAR", value, sizeof value);
  EXPECT_STREQ(value, "wert");

  ClearListItems();
  for (const char* s : {"b|2", "c|1", "a|3"}) AddListItem(s);
  Stmt(StmtSortList, "1");
  EXPECT_EQ(GetListItem(0), "a|3");
  // Sorts by field 2 between the separators: the keys are 2, 1 and 3, so c|1 comes first, whereas
  // whole texts put a|3 first.
  Stmt(StmtSortList, "\"|\", 2, 1");
  EXPECT_EQ(GetListItem(0), "c|1");
  Stmt(StmtClearList, "");
  EXPECT_EQ(ListTop, -1);
}

TEST_F(SystemStatements, TBoxChecksItsCornersAndPutsTheCursorInside) {
  testenv::WipeTextScreen();
  // Corners are given as row, column. The cursor lands one cell inside the upper left corner: 2, 3
  // gives row 3, column 4.
  Stmt(StmtTBox, "2, 3 - 4, 8; 1");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(GetTextRow(), 3);
  EXPECT_EQ(GetTextColumn(), 4);
  Stmt(StmtTBox, "0, 0 - 5, 10; 9");  // an unknown style number draws style E
  EXPECT_EQ(ErrorNumber, 0);
  // Each case breaks one limit: negative top row, negative left column, bottom row past the grid,
  // right column past the grid. Zero still passes, as the call above shows.
  for (const std::string& bad : {std::string("-1, 0 - 2, 2; 0"), std::string("0, (-1) - 2, 2; 0"),
                                 "0, 0 - " + std::to_string(TextRows + 1) + ", 2; 0",
                                 "0, 0 - 2, " + std::to_string(TextColumns + 1) + "; 0"}) {
    ErrorNumber = 0;
    Stmt(StmtTBox, bad);
    EXPECT_EQ(ErrorNumber, 222) << bad;
  }
}

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, m, wp, lp);
}

// A server window that answers WM_DDE_INITIATE for one application name.
LRESULT CALLBACK ServerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DDE_INITIATE) {
    char app[64] = {};
    // The low word of lParam is the application atom. The topic in the high word is not looked at.
    GlobalGetAtomNameA(LOWORD(lp), app, sizeof app);
    char wanted[64] = {};
    GetWindowTextA(w, wanted, sizeof wanted);
    if (lstrcmpiA(app, wanted) == 0) {
      // Sent, not posted, so that the client handles the answer while its initiate is still
      // running. The answer carries its own pair of atoms.
      SendMessageA(reinterpret_cast<HWND>(wp), WM_DDE_ACK, reinterpret_cast<WPARAM>(w),
                   MAKELPARAM(GlobalAddAtomA(app), GlobalAddAtomA("Topic")));
    }
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

LRESULT CALLBACK ClientProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DDE_ACK) {
    OnDdeAck(w, reinterpret_cast<HWND>(wp), lp);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

// Makes a hidden top-level window, which broadcast messages still reach. Each procedure needs its
// own class name, because registering a name again fails and keeps the first procedure. The caller
// destroys the window.
HWND MakeWindow(const char* cls, WNDPROC proc, const char* title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = cls;
  RegisterClassA(&wc);
  return CreateWindowA(cls, title, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                       wc.hInstance, nullptr);
}

TEST_F(SystemStatements, OnlyTheAnswerForOurNamesBecomesTheDdePartner) {
  HWND client = MakeWindow("TmDdeClient", ClientProc, "client");
  HWND server = MakeWindow("TmDdeServer", ServerProc, "TmApp");
  HWND stranger = MakeWindow("TmDdeStranger", PlainProc, "stranger");
  DdeServerWindow = nullptr;
  // A stray acknowledgement outside an initiate is ignored.
  OnDdeAck(client, stranger, 0);
  EXPECT_EQ(DdeServerWindow, nullptr);
  EXPECT_EQ(InitiateDdeConversation(client, "NoSuchApp", "Topic"), nullptr);
  EXPECT_EQ(DdeServerWindow, nullptr);
  // The lower-case topic still matches the server's "Topic". The partner is known on return,
  // without a message loop here.
  EXPECT_EQ(InitiateDdeConversation(client, "TmApp", "topic"), server);
  EXPECT_EQ(DdeServerWindow, server);
  // With a partner already chosen, a late acknowledgement from another window must not replace it.
  OnDdeAck(client, stranger, 0);
  EXPECT_EQ(DdeServerWindow, server);
  DdeServerWindow = nullptr;
  DestroyWindow(client);
  DestroyWindow(server);
  DestroyWindow(stranger);
}

}  // namespace
