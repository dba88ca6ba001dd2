// Unit tests of the settings: for every setting its value on a fresh start, a
// SET with a valid value and one with a value its rule changes or refuses
// (with the error that raises), the previous value each SET returns; then the
// settings with side effects (WINPROC, PDC, LOGFILE, DBMEMOWIDTH).
#include "builtins/setting_members.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "builtins/date_layer.h"
#include "core/error_reporting.h"
#include "core/upcalls.h"
#include "gui/subclass_state.h"
#include "gui/main_window.h"

namespace {

// Sets the widest integer type and leaves the final type to NormalizeResult, so a row can pass
// 0x100000000LL as easily as 3.
TRPar Int(int64_t v) {
  TRPar p;
  p.Int64Value = v;
  p.ValueType = VT_INT64;
  return NormalizeResult(p);
}
TRPar Float(double v) {
  TRPar p;
  p.FloatValue = v;
  p.ValueType = VT_FLOAT;
  return NormalizeResult(p);
}
TRPar Text(const std::string& v) {
  TRPar p;
  p.Text = v;
  p.ValueType = VT_STRING;
  return NormalizeResult(p);
}

// An expected GET or SET result: its value type and value.
struct Value {
  // Type 0 never describes a result here; in a Row it marks a previous value that needs no entry
  // of its own.
  uint8_t type;
  // Integers are held as double too, which is exact for the values used here, the largest being
  // 0x7FFF0001.
  double number;
  std::string text;
};
Value I(double v) { return {VT_INT, v, ""}; }
Value H(double v) { return {VT_INT64, v, ""}; }
Value F(double v) { return {VT_FLOAT, v, ""}; }
Value S(const std::string& v) { return {VT_STRING, 0, v}; }

::testing::AssertionResult Matches(const TRPar& got, const Value& want) {
  // The type is compared before the value, so I(5) does not match a VT_INT64 result of 5. A
  // setting that changes its result type fails even if the number is right.
  if (got.ValueType != want.type)
    return ::testing::AssertionFailure() << "type " << int(got.ValueType) << " not " << int(want.type);
  // VT_INT and VT_INT64 are both read through Int64Value. Floats are compared exactly, which works
  // because the expected ones, such as 250.5 and 1.5, have exact binary forms.
  const bool same = want.type == VT_STRING ? got.Text == want.text
                    : want.type == VT_FLOAT ? got.FloatValue == want.number
                                            : static_cast<double>(got.Int64Value) == want.number;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "value \"" << got.Text << "\"";
}

// A dBase table open in the current work area, for DBMEMOWIDTH.
int32_t FakeMemoWidth = 80;
bool ReadFakeMemoWidth(int32_t& w) {
  w = FakeMemoWidth;
  return true;
}
// Stores the width without any limit, so the 255 expected after setting DBMEMOWIDTH to 300 has to
// come from the setting's own rule.
bool WriteFakeMemoWidth(int32_t w) {
  FakeMemoWidth = w;
  return true;
}

// The settings are globals shared by the whole test program. Each test therefore saves them,
// begins from fresh defaults and puts them back, so that neither the order of the tests nor a
// failed one affects the next.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copies must be taken before FreshStart, which overwrites Settings and MenuStyle.
    savedSettings_ = Settings;
    savedMenu_ = MenuStyle;
    savedDraw_ = DrawDC;
    savedBacking_ = BackingDC;
    FreshStart();
  }
  void TearDown() override {
    Settings = savedSettings_;
    MenuStyle = savedMenu_;
    DrawDC = savedDraw_;
    BackingDC = savedBacking_;
    // From here on nothing was saved: these globals go back to fixed idle values, so a test must
    // not count on finding them changed by an earlier one.
    PrintJobActive = false;
    Upcalls.ReadMemoWidth = nullptr;
    Upcalls.WriteMemoWidth = nullptr;
    SubclassDepth = 0;
    SkipOldWndProc = false;
    ErrorNumber = 0;
    if (!logFile_.empty()) DeleteFileA(logFile_.c_str());
  }
  // Also called between the rows of the table test. It leaves DrawDC, BackingDC and PrintJobActive
  // alone; code that redirects drawing has to set PDC back to 0 or leave the reset to TearDown.
  void FreshStart() {
    Settings = TSettings{};
    MenuStyle = TMenuStyle{};
    // Runs after the two assignments, which would otherwise wipe whatever it stores in these
    // structures.
    SetSettingsRunTimeDefaults();
    ErrorNumber = 0;
  }
  std::string TempName() {
    char dir[MAX_PATH], name[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "tml", 0, name);
    // GetTempFileNameA with 0 as its number creates the file. It is deleted so that the log starts
    // out absent and only the setting can create it.
    DeleteFileA(name);
    // Only the latest name is remembered for TearDown, so a test should call this once.
    logFile_ = name;
    return name;
  }
  TSettings savedSettings_;
  TMenuStyle savedMenu_;
  HDC savedDraw_, savedBacking_;
  std::string logFile_;
};

// One row drives a fixed sequence on a single setting: GET, SET valid, GET, SET other, GET.
struct Row {
  const char* name;
  Value fresh;           // GET on a fresh start
  TRPar valid;           // a value stored as given...
  Value afterValid;      // ...read back by GET
  TRPar other;           // a value the rule changes or refuses
  int error;             // the error or warning it raises, 0 none
  Value afterOther;
  Value previousOfValid; // what the first SET returns (type 0: same as fresh)
  Value previousOfOther; // what the second SET returns (type 0: same as afterValid)
};

TEST_F(SettingsTest, EverySettingFreshValidAndOtherValues) {
  const std::string logName = TempName();
  // Without these two functions DBMEMOWIDTH reads as 0, and its row expects 80.
  Upcalls.ReadMemoWidth = ReadFakeMemoWidth;
  Upcalls.WriteMemoWidth = WriteFakeMemoWidth;
  const Value same{0, 0, ""};
  // An error does not always mean refusal: CALLCONV raises 297 and AUTOPAINT 200 but both take the
  // new value, while ERRORLEVEL, SQLFILE and LOGFILE keep the old one. PDC and SQLDBC keep the low
  // 32 bits, so 0x100000005 reads back as 5. CHARSET alone lists its own previous values: its SET
  // returns the new value as a byte, 1 for 1 and 255 for -1.
  const Row rows[] = {
      {"MESSAGEMODE", I(1), Int(3), I(3), Text("abc"), 0, I(0), same, same},
      {"CALLCONV", S("STDCALL"), Text("cdecl"), S("CDECL"), Text("pascal"), 297, S("PASCAL"), same, same},
      {"RANDSEED", I(0), Int(12345), I(12345), Text("x"), 0, I(0), same, same},
      {"ERRORLEVEL", I(1), Int(-5), I(-5), Int(-2), 701, I(-5), same, same},
      {"FASTMODE", I(0), Int(1), I(1), Int(7), 0, I(1), same, same},
      {"DEBUGMODE", I(0), Int(2), I(2), Int(-1), 0, I(-1), same, same},
      {"PDC", H(0), Int(0x12345678), H(0x12345678), Int(0x100000000LL), 0, H(0), same, same},
      {"SQLWIDTH", I(1024), Int(50), I(50), Text("x"), 0, I(0), same, same},
      {"SQLDBC", H(0), Int(0x7FFF0001), H(0x7FFF0001), Int(0x100000005LL), 0, H(5), same, same},
      {"SQLDEL", S("|"), Text(""), S(""), Text("abc"), 0, S("ab"), same, same},
      {"SQLNULL", S("NULL"), Text(""), S(""), Int(12), 0, S("12"), same, same},
      {"SQLFILE", S("SQL.DAT"), Text("OUT.TXT"), S("OUT.TXT"), Int(5), 216, S("OUT.TXT"), same, same},
      {"DBMEMOWIDTH", I(80), Int(100), I(100), Int(300), 0, I(255), same, same},
      {"TRUECOLOR", I(1), Int(0), I(0), Int(9), 0, I(1), same, same},
      {"AUTOPAINT", I(2), Int(0), I(0), Int(5), 200, I(5), same, same},
      {"LOGFILE", S(""), Text(logName), S(logName), Int(3), 216, S(logName), same, same},
      {"ESCAPE", I(1), Int(-1), I(0), Int(5), 0, I(2), same, same},
      {"DECIMALS", I(6), Int(2), I(2), Int(99), 0, I(35), same, same},
      {"NUMWIDTH", I(0), Int(1), I(1), Int(-3), 0, I(-3), same, same},
      {"STRWIDTH", I(0), Int(10), I(10), Text("q"), 0, I(0), same, same},
      {"FILEMODE", I(2), Int(0), I(0), Int(258), 0, I(2), same, same},
      {"SQLCOLWIDTH", I(-1), Int(20), I(20), Text("x"), 0, I(0), same, same},
      {"LISTDEL", S("|"), Text(";"), S(";"), Int(7), 0, S("7"), same, same},
      {"REGEX", I(0), Int(1), I(1), Int(-4), 0, I(1), same, same},
      {"ONERROR", I(0), Int(1), I(1), Int(2), 0, I(1), same, same},
      {"PRINTRES", I(10), Int(20), I(20), Text("x"), 0, I(0), same, same},
      {"SQLEMBEDDED", I(1), Int(0), I(0), Int(3), 0, I(1), same, same},
      {"CHARSET", I(-1), Int(1), I(1), Int(-1), 0, I(-1), I(1), I(255)},
      {"OGLDEPTH", F(100.0), Float(250.5), F(250.5), Text("abc"), 0, F(0), same, same},
      {"OGLW2H", F(-1.0), Float(1.5), F(1.5), Int(2), 0, F(2), same, same},
      {"PICBACKCOL", I(16777215), Int(255), I(255), Text("x"), 0, I(0), same, same},
      {"ORIENTATION", I(0), Int(900), I(900), Int(-450), 0, I(-450), same, same},
      {"SUBCLASSMODE", I(0), Int(1), I(1), Int(-1), 0, I(-1), same, same},
      {"MENUBACKCOL", I(-1), Int(255), I(255), Text("x"), 0, I(0), same, same},
      {"MENUBORDERCOL", I(-1), Int(256), I(256), Text("x"), 0, I(0), same, same},
      {"MENUICONSIZE", I(-1), Int(16), I(16), Text("x"), 0, I(0), same, same},
      {"MENUTEXTCOL", I(-1), Int(65280), I(65280), Text("x"), 0, I(0), same, same},
      {"MENUFONT", I(0), Int(-5), I(-5), Int(77), 0, I(77), same, same},
      {"MENUDYNICON", I(1), Int(2), I(2), Int(0), 0, I(0), same, same},
      {"REG64", I(0), Int(7), I(256), Int(0), 0, I(0), same, same},
      {"HASHDEL", S("|"), Text(","), S(","), Int(1), 0, S("1"), same, same},
      {"HASHLISTDEL", S("\xFE"), Text("="), S("="), Text(""), 0, S(""), same, same},
      {"HASHMODE", I(0), Int(1), I(1), Int(-1), 0, I(-1), same, same},
      {"SMTPSSL", I(0), Int(2), I(2), Int(1), 0, I(1), same, same},
  };
  // A new setting needs a row above and a higher count here.
  EXPECT_EQ(std::size(rows), 44u);  // every setting but WINPROC, tested below
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FreshStart();
    // The fake width lies outside Settings, so FreshStart does not reset it.
    FakeMemoWidth = 80;
    TRPar got, previous;
    ASSERT_TRUE(GetSetting(row.name, got));
    EXPECT_TRUE(Matches(got, row.fresh));
    // Set only after the fresh GET. ERRORLEVEL is left out because the override would replace the
    // very value its first SET must return as the previous one.
    if (std::string(row.name) != "ERRORLEVEL") Settings.ErrorLevel = -3;  // record only

    ASSERT_TRUE(SetSetting(row.name, row.valid, previous));
    EXPECT_TRUE(Matches(previous, row.previousOfValid.type ? row.previousOfValid : row.fresh));
    GetSetting(row.name, got);
    EXPECT_TRUE(Matches(got, row.afterValid));
    // Also guarantees that an error seen after the second SET was raised by that SET.
    EXPECT_EQ(ErrorNumber, 0);

    ASSERT_TRUE(SetSetting(row.name, row.other, previous));
    EXPECT_TRUE(Matches(previous, row.previousOfOther.type ? row.previousOfOther : row.afterValid));
    EXPECT_EQ(ErrorNumber, row.error);
    // Read back even after an error, since only this shows whether the value was refused or
    // stored.
    GetSetting(row.name, got);
    EXPECT_TRUE(Matches(got, row.afterOther));
  }
}

TEST_F(SettingsTest, NamesInAnyCaseAndUnknownNames) {
  TRPar previous, got;
  ASSERT_TRUE(SetSetting("Decimals", Int(99), previous));
  // 6 is the default number of decimals, and the 99 just set is cut to 35, so both calls reached
  // the same setting despite the different case.
  EXPECT_EQ(previous.IntValue, 6);
  ASSERT_TRUE(GetSetting("decimals", got));
  EXPECT_EQ(got.IntValue, 35);
  // A false return tells the caller that the name is not a setting, which is different from a
  // setting that raises an error.
  EXPECT_FALSE(GetSetting("NOSUCH", got));
  EXPECT_FALSE(GetSetting("FILEINFO", got));  // belongs to the file functions
  EXPECT_FALSE(SetSetting("NOSUCH", Int(1), previous));
}

TEST_F(SettingsTest, GetNeverChangesASetting) {
  TRPar got;
  for (int i = 0; i < 3; ++i) {
    GetSetting("AUTOPAINT", got);
    EXPECT_EQ(got.IntValue, 2);
  }
  // The field itself is checked too, as a GET that altered it could still have returned 2 each
  // time.
  EXPECT_EQ(Settings.AutoPaint, 2);
}

// SubclassDepth decides whether WINPROC may be used: at 0 both GET and SET raise 154 and answer 1,
// above 0 they work on SkipOldWndProc.
TEST_F(SettingsTest, WinProcOnlyInsideASubclassProc) {
  Settings.ErrorLevel = -3;
  TRPar got, previous;
  GetSetting("WINPROC", got);
  EXPECT_EQ(ErrorNumber, 154);
  EXPECT_EQ(got.IntValue, 1);

  ErrorNumber = 0;
  bool evaluated = false;
  // This overload receives the value as a callback. The depth check has to come first, so that a
  // refused SET never evaluates its argument and none of its side effects happen.
  SetSetting(
      "WINPROC",
      [&](int, TRPar& v) {
        evaluated = true;
        v = Int(0);
        return true;
      },
      previous);
  EXPECT_EQ(ErrorNumber, 154);
  EXPECT_FALSE(evaluated);
  EXPECT_EQ(previous.IntValue, 1);
  EXPECT_FALSE(SkipOldWndProc);

  ErrorNumber = 0;
  // Stands for running inside one subclass procedure.
  SubclassDepth = 1;
  SetSetting("WINPROC", Int(0), previous);
  EXPECT_EQ(previous.IntValue, 1);
  // The flag is the inverse of the setting: WINPROC 0 skips the old window procedure, and a
  // nonzero value such as 3 calls it again.
  EXPECT_TRUE(SkipOldWndProc);
  GetSetting("WINPROC", got);
  EXPECT_EQ(got.IntValue, 0);
  SetSetting("WINPROC", Int(3), previous);
  EXPECT_EQ(previous.IntValue, 0);
  EXPECT_FALSE(SkipOldWndProc);
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(SettingsTest, PdcRedirectsDrawingAndBack) {
  // A memory DC takes the place of a printer's, so no printer is needed.
  HDC memory = CreateCompatibleDC(nullptr);
  const HDC windowDC = MainWindowDC, backingDC = MainBackingDC;
  TRPar previous;
  // The handle is passed as its unsigned low 32 bits, the same form in which the next SET must
  // return it as the previous value.
  SetSetting("PDC", Int(static_cast<int64_t>(reinterpret_cast<uintptr_t>(memory)) & 0xFFFFFFFF),
             previous);
  EXPECT_EQ(DrawDC, memory);
  EXPECT_EQ(BackingDC, memory);
  EXPECT_TRUE(PrintJobActive);
  // 0 brings back the window's own DCs and ends the print job. It has to precede DeleteDC, or
  // DrawDC and BackingDC would still hold a deleted handle.
  SetSetting("PDC", Int(0), previous);
  EXPECT_EQ(previous.ValueType, VT_INT64);
  EXPECT_EQ(previous.Int64Value, static_cast<int64_t>(reinterpret_cast<uintptr_t>(memory)) & 0xFFFFFFFF);
  EXPECT_EQ(DrawDC, windowDC);
  EXPECT_EQ(BackingDC, backingDC);
  EXPECT_FALSE(PrintJobActive);
  DeleteDC(memory);
}

TEST_F(SettingsTest, LogFileWritesTheSessionHeader) {
  const std::string name = TempName();
  TRPar previous;
  SetSetting("LOGFILE", Text(name), previous);
  SetSetting("LOGFILE", Text(""), previous);  // an empty name writes nothing
  EXPECT_EQ(previous.Text, name);
  // Binary mode keeps each \r\n as two bytes, which the size check below counts.
  std::ifstream in(name, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string dashes(53, '-');
  const std::string expectedStart = " \r\n" + dashes + "\r\n" + CurrentLongDateText() + " - ";
  EXPECT_EQ(all.str().substr(0, expectedStart.size()), expectedStart);
  // The time is checked by length only, because its value is not known in advance: 5 for hh:mm, 2
  // for the line end, 53 dashes and 2 for the last line end.
  EXPECT_EQ(all.str().size(), expectedStart.size() + 5 + 2 + 53 + 2);  // hh:mm, dashes
  EXPECT_EQ(all.str().substr(all.str().size() - 55), dashes + "\r\n");
}

// No memo functions are installed here, and TearDown clears those of the table test, so GET and
// the previous value of SET are both 0.
TEST_F(SettingsTest, MemoWidthWithoutAnOpenTable) {
  TRPar got, previous;
  GetSetting("DBMEMOWIDTH", got);
  EXPECT_EQ(got.IntValue, 0);
  SetSetting("DBMEMOWIDTH", Int(50), previous);
  EXPECT_EQ(previous.IntValue, 0);
}

TEST_F(SettingsTest, MenuFontKeepsItsSign) {
  TRPar previous;
  SetSetting("MENUFONT", Int(-5), previous);
  EXPECT_EQ(MenuStyle.Font, -5);
  // One setting fills two fields, which must stay equal.
  SetSetting("ORIENTATION", Int(450), previous);
  EXPECT_EQ(Settings.FontEscapement, 450);
  EXPECT_EQ(Settings.FontOrientation, 450);
}

}  // namespace
