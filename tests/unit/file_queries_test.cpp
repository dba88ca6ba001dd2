// Unit tests of the file and system queries: the directory search, file
// names in their short, long and searched forms, drives, INI files, version
// texts, icons and string resources of a DLL, command-line arguments, MCI
// command strings and the OEM code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "builtins/mci_state.h"
#include "core/function_families.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "exec/upcall_setup.h"
#include "tests/unit/res_image.h"
#include "tests/unit/statement_fixture.h"

namespace {

std::string Lit(const std::string& text) { return "\"" + ReplaceAll(text, "\\", "\\\\") + "\""; }

class FileQueries : public StatementTest {
 protected:
  std::string Text(void (*handler)(TFunctionCall&), const std::string& args) {
    ErrorNumber = 0;
    return Fn(handler, args).Text;
  }
};

// One search at a time: every entry once, directories in brackets, then the
// empty text with 18 for %IORESULT, and FINDNEXT$ without a search is 311.
TEST_F(FileQueries, DirectorySearchRunsOutAndCloses) {
  WriteAll("a.txt", "");
  CreateDirectoryA("b", nullptr);
  std::vector<std::string> names{Text(FnFindFirst, "\"*.*\"")};
  for (int i = 0; i < 3; ++i) names.push_back(Text(FnFindNext, ""));
  EXPECT_EQ(ReadAndClearIoResult(), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"[..]", "[.]", "[b]", "a.txt"}));
  EXPECT_EQ(Text(FnFindNext, ""), "");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(ReadAndClearIoResult(), 18);
  EXPECT_EQ(Text(FnFindNext, ""), "");
  EXPECT_EQ(ErrorNumber, 311);

  EXPECT_EQ(Text(FnFindFirst, "\"*.txt\""), "a.txt");
  EXPECT_EQ(Text(FnFindFirst, "\"*.none\""), "");  // closes the open search
  EXPECT_EQ(ReadAndClearIoResult(), 18);
  EXPECT_EQ(Text(FnFindNext, ""), "");
  EXPECT_EQ(ErrorNumber, 311);
}

TEST_F(FileQueries, FileSearchTriesTheNameThenEachDirectory) {
  CreateDirectoryA("eins", nullptr);
  CreateDirectoryA("zwei", nullptr);
  WriteAll("hier.txt", "");
  WriteAll("zwei\\dort.txt", "");
  struct Case {
    std::string Name, Directories, Result;
  } cases[] = {
      {"hier.txt", "eins;zwei", "hier.txt"},
      {"dort.txt", "eins;zwei", "zwei\\dort.txt"},
      {"dort.txt", ";eins;zwei\\", "zwei\\dort.txt"},
      {"dort.txt", dir_ + "\\eins", ""},
      {"zwei", "", ""},  // a directory is no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name + " in " + c.Directories);
    EXPECT_EQ(Text(FnFileSearch, Lit(c.Name) + ", " + Lit(c.Directories)), c.Result);
  }
}

TEST_F(FileQueries, LongNamesComponentByComponent) {
  CreateDirectoryA("Langes Verzeichnis", nullptr);
  WriteAll("Langes Verzeichnis\\Lange Datei.text", "");
  const std::string longPath = dir_ + "\\Langes Verzeichnis\\Lange Datei.text";
  const std::string shortPath = Text(FnShortName, Lit(longPath));
  ASSERT_NE(shortPath, "");
  EXPECT_NE(shortPath, longPath);
  EXPECT_EQ(Text(FnShortName, Lit(dir_ + "\\fehlt")), "");

  const std::string drive = dir_.substr(0, 2);
  const std::string lowerDrive = std::string(1, char(drive[0] | 0x20)) + ":";
  const std::string rest = dir_.substr(2);
  struct Case {
    std::string Path, Result;
    int32_t IoResult;
  } cases[] = {
      {shortPath, longPath, 0},
      {"langes verzeichnis\\LANGE DATEI.TEXT", "Langes Verzeichnis\\Lange Datei.text", 0},
      {"Langes Verzeichnis\\", "Langes Verzeichnis\\", 0},
      {"Langes Verzeichnis/Lange Datei.text", "Langes Verzeichnis\\Lange Datei.text", 0},
      {lowerDrive + rest, lowerDrive + rest, 0},
      {"Langes Verzeichnis\\fehlt\\x.txt", "Langes Verzeichnis\\", 2},
      {"fehlt", "", 2},
      {"\\Langes Verzeichnis", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(Text(FnLongName, Lit(c.Path)), c.Result);
    EXPECT_EQ(ReadAndClearIoResult(), c.IoResult);
  }
}

TEST_F(FileQueries, CurrentDirectoryAndDriveSizes) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  const std::string letter(1, char(current[0] | 0x20));
  EXPECT_EQ(Text(FnGetDir, "\"\""), current);
  EXPECT_EQ(Text(FnGetDir, Lit(letter)), current);

  const int64_t size = Fn(FnDiskSize, Lit(letter)).Int64Value;
  const int64_t free = Fn(FnDiskFree, "\"\"").Int64Value;
  EXPECT_GT(size, 0);
  EXPECT_GE(free, 0);
  EXPECT_LE(free, size);
  EXPECT_EQ(Fn(FnDiskSize, "\"\"").IntValue, size > INT32_MAX ? INT32_MAX : int32_t(size));
  // A drive letter the system does not have.
  const DWORD drives = GetLogicalDrives();
  char missing = 0;
  for (char d = 'Z'; d >= 'D' && !missing; --d)
    if (!(drives & (1u << (d - 'A')))) missing = d;
  ASSERT_NE(missing, 0);
  EXPECT_EQ(Fn(FnDiskFree, Lit(std::string(1, missing))).Int64Value, -1);
  EXPECT_EQ(Fn(FnDiskSize, Lit(std::string(1, missing))).IntValue, -1);
  EXPECT_EQ(Fn(FnDiskSize, "\"1\"").Int64Value, -1);
}

// A file of 5 GiB (sparse, its length set without writing): all 64 bits in
// the 64-bit form, the integer form capped.
TEST_F(FileQueries, FileSizeOfAHugeFile) {
  HANDLE file = CreateFileA("huge.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = int64_t(5) << 30;
  ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
  const TRPar& r = Fn(FnFileSize, "\"huge.bin\"");
  EXPECT_EQ(r.Int64Value, int64_t(5) << 30);
  EXPECT_EQ(r.IntValue, INT32_MAX);
  EXPECT_EQ(r.FloatValue, double(int64_t(5) << 30));
  EXPECT_EQ(ErrorNumber, 0);
  // Through the evaluator, which normalises the result again: still capped;
  // a value computed from it is a new value with its own 32-bit form.
  InstallUpcalls();
  EXPECT_EQ(Eval("FILESIZE(\"huge.bin\")").IntValue, INT32_MAX);
  EXPECT_EQ(Eval("-FILESIZE(\"huge.bin\")").Int64Value, -(int64_t(5) << 30));
  EXPECT_EQ(Eval("FILESIZE(\"huge.bin\") + 1").IntValue, (1 << 30) + 1);
  Upcalls.CallFunction = DefaultCallFunction;
  Upcalls.GetSystemVar = DefaultGetSystemVar;
}

TEST_F(FileQueries, IniFileValuesAreTrimmed) {
  WriteAll("t.ini", "[Teil]\r\nSchluessel =  Wert mit Blank  \r\n");
  const std::string file = Lit(dir_ + "\\t.ini");
  EXPECT_EQ(Text(FnReadIni, file + ", \"Teil\", \"Schluessel\""), "Wert mit Blank");
  EXPECT_EQ(Text(FnReadIni, file + ", \"Teil\", \"Fehlt\""), "");
  EXPECT_EQ(Text(FnReadIni, file + ", \"Fehlt\", \"Schluessel\""), "");
  EXPECT_EQ(ErrorNumber, 0);
}

// The test DLL carries version texts, two icons and two string resources.
TEST_F(FileQueries, ResourcesOfAFile) {
  const std::string dll = restest::BuildFolder() + "tolmic_testdll.dll";
  WriteAll("text.txt", "kein Programm");
  struct Case {
    std::string File, Item, Result;
  } infos[] = {
      {dll, "CompanyName", "Tolmic Testwerk"},
      {dll, "FileVersion", "1.2.3.4"},
      {dll, "Fehlt", ""},
      {"text.txt", "CompanyName", ""},
      {"fehlt.dll", "CompanyName", ""},
  };
  for (const Case& c : infos) {
    SCOPED_TRACE(c.File + " " + c.Item);
    EXPECT_EQ(Text(FnGetFileInfo, Lit(c.File) + ", " + Lit(c.Item)), c.Result);
  }
  EXPECT_EQ(Fn(FnIconCount, Lit(dll)).IntValue, 2);
  EXPECT_EQ(Fn(FnIconCount, "\"text.txt\"").IntValue, 0);
  EXPECT_EQ(Fn(FnIconCount, "\"fehlt.exe\"").IntValue, 0);

  HMODULE module = LoadLibraryA(dll.c_str());
  ASSERT_NE(module, nullptr);
  const std::string handle = std::to_string(reinterpret_cast<intptr_t>(module));
  EXPECT_EQ(Text(FnExtString, handle + ", 101"), "Erste Zeichenkette");
  EXPECT_EQ(Text(FnExtString, handle + ", 102"), "Zweite");
  EXPECT_EQ(Text(FnExtString, handle + ", 999"), "");
  FreeLibrary(module);
}

TEST_F(FileQueries, CommandLineMciAndCodePages) {
  EXPECT_EQ(Text(FnPar, "0"), __argv[0]);
  EXPECT_EQ(ErrorNumber, 0);
  for (int n : {__argc, -1}) {
    EXPECT_EQ(Text(FnPar, std::to_string(n)), "");
    EXPECT_EQ(ErrorNumber, 208);
  }

  EXPECT_NE(Text(FnMciSend, "\"kein Befehl\""), "");
  EXPECT_NE(MciErrorCode, 0);
  const std::string devices = Text(FnMciSend, "\"sysinfo all quantity\"");
  EXPECT_EQ(MciErrorCode, 0);
  EXPECT_FALSE(devices.empty());
  EXPECT_EQ(devices.find_first_not_of("0123456789"), std::string::npos);

  // The a-umlaut is 0x84 in the OEM code pages 437 and 850.
  EXPECT_EQ(Text(FnAnsiToOem, "\"x\xE4\""), "x\x84");
  EXPECT_EQ(Text(FnOemToAnsi, "\"x\x84\""), "x\xE4");
}

}  // namespace
