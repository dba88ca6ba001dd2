// The .RES reader: the entry walk (names and numbers, padding, alignment,
// damaged images), the finder, the type names, and the import into a copy
// of a DLL read back through the system's resource functions.
#include <gtest/gtest.h>

#include "builtins/res_files.h"
#include "core/settings.h"
#include "core/error_reporting.h"
#include "res_image.h"

using namespace restest;

namespace {

std::string Text(const TResId& id) { return ResIdText(id); }

}  // namespace

// An entry written byte by byte: TYPE and NAME numbered make a 32-byte
// header whose language sits at offset 22; DataSize 5 is followed by 3
// padding bytes, after which the next entry (a named type and a name of
// three characters plus the zero unit: no padding) begins.
TEST(ResFiles, WalkReadsNumberedAndNamedEntries) {
  Image image;
  std::string& b = image.Bytes();
  const size_t first = b.size();
  b += std::string("\x05\0\0\0" "\x20\0\0\0" "\xFF\xFF\x06\0" "\xFF\xFF\x01\0", 16);
  b += std::string("\0\0\0\0" "\0\0" "\x07\x04" "\0\0\0\0" "\0\0\0\0", 16);
  b += std::string("HELLO\0\0\0", 8);
  const size_t second = b.size();
  image.Add(Named(L"MYTYPE"), Named(L"ABC"), 0, "xy");
  const size_t third = image.Add(Num(3), Named(L"AB"), 0x409, "1234");

  const std::vector<TResEntry> entries = ReadResEntries(image.Data(), image.Size());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Offset, first);
  EXPECT_EQ(entries[0].HeaderSize, 32u);
  EXPECT_EQ(entries[0].DataSize, 5u);
  EXPECT_EQ(Text(entries[0].Type), "#6");
  EXPECT_EQ(Text(entries[0].Name), "#1");
  EXPECT_EQ(entries[0].Language, 0x0407);
  EXPECT_EQ(entries[1].Offset, second);
  EXPECT_EQ(second - first, 32u + 5u + 3u);
  EXPECT_EQ(Text(entries[1].Type), "MYTYPE");
  EXPECT_EQ(Text(entries[1].Name), "ABC");
  // 8 + 14 (MYTYPE) + 8 (ABC) = 30 bytes, padded to 32, then the 16 fixed bytes.
  EXPECT_EQ(entries[1].HeaderSize, 48u);
  EXPECT_EQ(entries[2].Offset, third);
  EXPECT_EQ(Text(entries[2].Type), "#3");
  EXPECT_EQ(Text(entries[2].Name), "AB");
  EXPECT_EQ(entries[2].Language, 0x409);
  const std::string data(reinterpret_cast<const char*>(image.Data()) + third +
                             entries[2].HeaderSize, entries[2].DataSize);
  EXPECT_EQ(data, "1234");
}

// A name of odd length (three characters and the zero unit: 8 bytes after a
// numbered type) ends on a multiple of 4, so DataVersion follows at once.
TEST(ResFiles, OddNameNeedsNoPadding) {
  Image image;
  std::string& b = image.Bytes();
  b += std::string("\x01\0\0\0" "\x24\0\0\0" "\xFF\xFF\x0A\0" "A\0B\0C\0\0\0", 20);
  b += std::string("\0\0\0\0" "\0\0" "\x09\x04" "\0\0\0\0" "\0\0\0\0" "Z\0\0\0", 20);
  const std::vector<TResEntry> entries = ReadResEntries(image.Data(), image.Size());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(Text(entries[0].Name), "ABC");
  EXPECT_EQ(entries[0].Language, 0x409);
}

// Images that are not .RES files, or that end inside an entry: the walk
// reads nothing outside the image.
TEST(ResFiles, WalkRefusesOrStopsOnDamagedImages) {
  Image good;
  good.Add(Num(10), Num(1), 0, "abcdef");
  good.Add(Num(10), Num(2), 0, "ghijkl");
  struct Case {
    const char* what;
    std::string bytes;
    size_t entries;
  };
  std::string header28 = good.Bytes();
  header28[4] = 28;
  std::string dataPastEnd = good.Bytes();
  dataPastEnd.resize(dataPastEnd.size() - 4);
  std::string nameRunsOut = good.Bytes().substr(0, 32);
  nameRunsOut += std::string("\x00\0\0\0" "\x40\0\0\0" "A\0B\0", 12);
  std::string headerTooShort = good.Bytes();
  headerTooShort[32 + 4] = 8;  // HeaderSize shorter than its own fields
  const Case cases[] = {
      {"whole", good.Bytes(), 2},
      {"first entry with HeaderSize 28", header28, 0},
      {"too short for the empty entry", good.Bytes().substr(0, 31), 0},
      {"last entry's data cut off", dataPastEnd, 1},
      {"name without its zero unit", nameRunsOut, 0},
      {"HeaderSize shorter than the fields", headerTooShort, 0},
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(ReadResEntries(data, c.bytes.size()).size(), c.entries) << c.what;
  }
  EXPECT_FALSE(HasEmptyFirstEntry(reinterpret_cast<const uint8_t*>(header28.data()),
                                  header28.size()));
}

TEST(ResFiles, TypeNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "UNKNOWN"},   {1, "RT_CURSOR"},      {3, "RT_ICON"},    {6, "RT_STRING"},
      {12, "RT_GROUP_CURSOR"}, {13, "UNKNOWN"}, {14, "RT_GROUP_ICON"}, {15, "UNKNOWN"},
      {18, "UNKNOWN"},  {19, "RT_PLUGPLAY"},    {24, "RT_MANIFEST"}, {25, "UNKNOWN"},
  };
  for (const auto& [number, name] : cases) EXPECT_EQ(ResourceTypeName(number), name) << number;
}

// The sought type and name are upper-cased, the entry's are compared as
// stored; language 0 takes any language.
TEST(ResFiles, FindResourceInRes) {
  Image image;
  const size_t stringsGerman = image.Add(Num(6), Num(1), 0x407, "de");
  const size_t stringsEnglish = image.Add(Num(6), Num(1), 0x409, "en");
  const size_t about = image.Add(Num(5), Named(L"ABOUT"), 0x409, "dlg");
  image.Add(Named(L"Mixed"), Named(L"Case"), 0, "mc");
  const size_t custom = image.Add(Named(L"DATA"), Num(7), 0, "d7");
  struct Case {
    const char* type;
    const char* name;
    uint16_t language;
    long long offset;  // -1: not found
  };
  const Case cases[] = {
      {"#6", "#1", 0, static_cast<long long>(stringsGerman)},
      {"#6", "#1", 0x409, static_cast<long long>(stringsEnglish)},
      {"#6", "#1", 0x40C, -1},
      {"#5", "about", 0, static_cast<long long>(about)},
      {"#5", "About", 0x409, static_cast<long long>(about)},
      {"#5", "#1", 0, -1},
      {"Mixed", "Case", 0, -1},
      {"data", "#7", 0, static_cast<long long>(custom)},
      {"#10", "#7", 0, -1},
  };
  for (const Case& c : cases) {
    const uint8_t* found = FindResourceInRes(image.Data(), image.Size(), c.type, c.name, c.language);
    const long long offset = found ? static_cast<long long>(found - image.Data()) : -1;
    EXPECT_EQ(offset, c.offset) << c.type << " " << c.name << " " << c.language;
  }
  std::string broken = image.Bytes();
  broken[4] = 28;
  EXPECT_EQ(FindResourceInRes(reinterpret_cast<const uint8_t*>(broken.data()), broken.size(), "#6",
                              "#1", 0),
            nullptr);
}

class ResImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ScratchFolder("tm_res_import");
    target_ = folder_ + "target.dll";
    ASSERT_TRUE(CopyFileA((BuildFolder() + "tolmic_testdll.dll").c_str(), target_.c_str(), FALSE));
    savedLevel_ = Settings.ErrorLevel;
    Settings.ErrorLevel = -3;
    ErrorNumber = 0;
  }
  void TearDown() override {
    Settings.ErrorLevel = savedLevel_;
    ErrorNumber = 0;
    DeleteFileA(target_.c_str());
  }
  std::string folder_, target_;
  int32_t savedLevel_ = 0;
};

// Every entry reaches the file with its type, name, language and data.
TEST_F(ResImportTest, AddsEveryEntry) {
  Image image;
  image.Add(Num(10), Num(1), 0, "first");
  image.Add(Num(10), Named(L"ABOUT"), 0x407, "named, five");
  image.Add(Named(L"MYDATA"), Num(300), 0x409, std::string("\0\x01\x02", 3));
  image.Add(Named(L"MYDATA"), Named(L"ODD"), 0, "12345");
  const std::string res = folder_ + "several.res";
  ASSERT_TRUE(WriteFileBytes(res, image.Bytes()));
  EXPECT_TRUE(AddResFileToExe(target_, res));
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(ResourceOfFile(target_, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), 0), "first");
  EXPECT_EQ(ResourceOfFile(target_, MAKEINTRESOURCEW(10), L"ABOUT", 0x407), "named, five");
  EXPECT_EQ(ResourceOfFile(target_, L"MYDATA", MAKEINTRESOURCEW(300), 0x409),
            std::string("\0\x01\x02", 3));
  EXPECT_EQ(ResourceOfFile(target_, L"MYDATA", L"ODD", 0), "12345");
}

// Each failure names its error and leaves the target unchanged.
TEST_F(ResImportTest, FailuresNameTheirError) {
  Image image;
  image.Add(Num(10), Num(1), 0, "x");
  const std::string res = folder_ + "one.res";
  ASSERT_TRUE(WriteFileBytes(res, image.Bytes()));
  std::string notRes = image.Bytes();
  notRes[4] = 28;
  const std::string bad = folder_ + "bad.res";
  ASSERT_TRUE(WriteFileBytes(bad, notRes));
  const std::string missingExe = folder_ + "nothere.exe";
  struct Case {
    std::string exe, res;
    int32_t number;
    std::string detail;
  };
  const Case cases[] = {
      {target_, folder_ + "missing.res", 300, folder_ + "missing.res"},
      {target_, bad, 658, bad},
      {missingExe, res, 313, missingExe},
  };
  for (const Case& c : cases) {
    TResImportFailure failure;
    EXPECT_FALSE(ImportResFile(c.exe, c.res, failure)) << c.res;
    EXPECT_EQ(failure.Number, c.number) << c.res;
    EXPECT_EQ(failure.Detail, c.detail) << c.res;
    ErrorNumber = 0;
    EXPECT_FALSE(AddResFileToExe(c.exe, c.res));
    EXPECT_EQ(ErrorNumber, c.number);
    EXPECT_EQ(ErrorText, c.detail);
  }
  EXPECT_FALSE(FileExists(missingExe));
  EXPECT_EQ(ResourceOfFile(target_, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), 0), "<missing>");
}

// An entry the system refuses (an empty resource cannot be added here) stops
// the import with error 650 naming it; the entries before it are discarded
// with the update, and the file can be updated again afterwards.
TEST_F(ResImportTest, RefusedEntryDiscardsTheUpdate) {
  Image image;
  image.Add(Num(10), Num(1), 0, "first");
  image.Add(Num(10), Named(L"EMPTY"), 0, "");
  const std::string res = folder_ + "refused.res";
  ASSERT_TRUE(WriteFileBytes(res, image.Bytes()));
  TResImportFailure failure;
  ASSERT_FALSE(ImportResFile(target_, res, failure));
  EXPECT_EQ(failure.Number, 650);
  EXPECT_EQ(failure.Detail, "EMPTY");
  EXPECT_EQ(ResourceOfFile(target_, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1), 0), "<missing>");

  Image good;
  good.Add(Num(10), Num(2), 0, "second");
  ASSERT_TRUE(WriteFileBytes(res, good.Bytes()));
  EXPECT_TRUE(ImportResFile(target_, res, failure));
  EXPECT_EQ(ResourceOfFile(target_, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(2), 0), "second");
}
