// Unit tests of the process, thread, shared-memory, serial-port, resource
// and download pieces: PEXEC's quoting read back by the system's own
// command-line splitting, replacing a file's contents without losing it, the
// background threads' stop, the serial port names, the RES members on a
// .RES image in a memory area and on a DLL, the file-mapping members, and
// the download's state before and after a refused start.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/background_state.h"
#include "builtins/background_threads.h"
#include "builtins/download.h"
#include "builtins/pexec_command.h"
#include "builtins/safe_file_replace.h"
#include "builtins/serial_ports.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/function_families.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "exec/upcall_setup.h"
#include "tests/unit/res_image.h"
#include "tests/unit/statement_fixture.h"

namespace {

// Widens byte by byte without a code page, so the byte E4 becomes U+00E4. The inner cast matters
// where char is signed: without it, bytes from 80 hex on would be sign-extended, E4 to FFE4.
std::wstring Wide(const std::string& text) {
  std::wstring out;
  for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return out;
}

// The arguments as a started program gets them from its command line.
std::vector<std::wstring> SplitCommandLine(const std::string& line) {
  int count = 0;
  // The pointers and the strings they point to share one block, so the texts are copied into out
  // before the single LocalFree releases them all.
  LPWSTR* parts = CommandLineToArgvW(Wide(line).c_str(), &count);
  std::vector<std::wstring> out(parts, parts + count);
  LocalFree(parts);
  return out;
}

TEST(PexecCommand, QuotesByTheCommandLineRules) {
  struct Case {
    std::string Text, Quoted;
  } cases[] = {
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"a\"b", "\"a\\\"b\""},
      {"end\\", "\"end\\\\\""},
      {"x\\\"y", "\"x\\\\\\\"y\""},
      {"a\\b", "\"a\\b\""},
      {"\\\\", "\"\\\\\\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteCommandArgument(c.Text), c.Quoted) << c.Text;
}

// Whatever an argument holds, the child reads back exactly the arguments
// given, and the program part (with its start procedure) stays whole.
TEST(PexecCommand, ArgumentsArriveIntact) {
  const std::vector<std::string> arguments = {
      "a \"q\" b", "end\\", "x\\\"y", "\\\\", "", "\" \"|Other", "tab\there", "5"};
  const std::string line =
      BuildPexecCommandLine("C:\\Pro gramme\\TOLMIC.EXE", "Z:\\a b\\p.tms|Worker", arguments);
  const std::vector<std::wstring> got = SplitCommandLine(line);
  // Fatal on a mismatch, since the loop below reads got[i + 2]: the two leading parts are the
  // executable and the program, so eight arguments make ten parts.
  ASSERT_EQ(got.size(), arguments.size() + 2);
  EXPECT_EQ(got[0], L"C:\\Pro gramme\\TOLMIC.EXE");
  EXPECT_EQ(got[1], L"Z:\\a b\\p.tms|Worker");
  for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(got[i + 2], Wide(arguments[i])) << i;
  // The cut is at the first bar, so a second one does not end up in the file name.
  EXPECT_EQ(PexecProgramFile("Z:\\p.tms|Worker|x"), "Z:\\p.tms");
  EXPECT_EQ(PexecProgramFile("p.tms"), "p.tms");
  // Each part is quoted, even a plain 5, and followed by a blank, also the last.
  EXPECT_EQ(BuildPexecCommandLine("t.exe", "p.tms", {"5", "x"}), "\"t.exe\" \"p.tms\" \"5\" \"x\" ");
}

class FileReplace : public StatementTest {};

TEST_F(FileReplace, NewContentsOrTheOldFileUnchanged) {
  // The explicit length keeps the zero byte. Converted from the bare literal, the string would end
  // after "a" and the test would miss a writer that stops at zeros.
  EXPECT_EQ(ReplaceFileContents("neu.bin", std::string("a\0b", 3)), TFileReplace::Done);
  EXPECT_EQ(ReadAll("neu.bin"), std::string("a\0b", 3));
  EXPECT_EQ(ReplaceFileContents("neu.bin", "zweite"), TFileReplace::Done);
  EXPECT_EQ(ReadAll("neu.bin"), "zweite");
  EXPECT_EQ(ReplaceFileContents("fehlt\\x.bin", "x"), TFileReplace::NotCreated);

  // A target held open without sharing cannot be replaced: it keeps its bytes.
  HANDLE held = CreateFileA("neu.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReplaceFileContents("neu.bin", "dritte"), TFileReplace::NotWritten);
  // The share mode of 0 shuts out other readers too, so the handle has to go before ReadAll opens
  // the file.
  CloseHandle(held);
  EXPECT_EQ(ReadAll("neu.bin"), "zweite");
  // Nothing is left beside it.
  WIN32_FIND_DATAA data;
  // A search that matches nothing yields INVALID_HANDLE_VALUE, which is the wanted result here; a
  // valid handle means that a temporary file was left behind.
  HANDLE search = FindFirstFileA("*.tmp", &data);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// Set by the thread and polled by the test, hence atomic. It is not reset, so it can announce just
// one start.
std::atomic<bool> BodyRan{false};
// Global because StoppingBody asks this very object whether it should stop; the test starts it
// twice, one body after the other.
TBackgroundThread TestThread;

// Its exit code 7 differs from the 9 that the test hands to Stop, which tells a voluntary end from
// a forced one.
DWORD WINAPI StoppingBody(void*) {
  BodyRan = true;
  while (!TestThread.StopRequested()) Sleep(5);
  return 7;
}

// Ignores the stop request, so nothing but force can end it.
DWORD WINAPI DeafBody(void*) {
  for (;;) Sleep(5);
}

TEST(BackgroundThreads, AskedToStopOrEndedByForceAfterTheTimeOut) {
  TBackgroundThread never;
  EXPECT_FALSE(never.Stop(10, 0));
  EXPECT_EQ(never.Id(), 0u);

  const uint32_t id = TestThread.Start(StoppingBody, nullptr);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(TestThread.Id(), id);
  while (!BodyRan) Sleep(1);
  const DWORD start = GetTickCount();
  EXPECT_TRUE(TestThread.Stop(5000, 9));
  // The body polls about every 5 ms, so it ends long before the 5000 ms limit; 2000 leaves room
  // for a slow machine and still shows that Stop did not wait out its time. The unsigned
  // difference stays right when the tick count wraps.
  EXPECT_LT(GetTickCount() - start, 2000u);
  HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
  // The thread can no longer be opened once its last handle is closed, so the exit code is checked
  // just when the system still knows the id.
  if (thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);  // it ended itself
    CloseHandle(thread);
  }

  const uint32_t deaf = TestThread.Start(DeafBody, nullptr);
  ASSERT_NE(deaf, 0u);
  EXPECT_NE(deaf, id);
  // Stop reports true for a forced end as well; it waits 100 ms for a body that does not listen.
  EXPECT_TRUE(TestThread.Stop(100, 9));
}

// COM10 is the first name that gets the prefix, in either case of letters and with the spelling
// kept; LPT12 shows that the number alone does not decide.
TEST(SerialPorts, DeviceNamesFromTenOnInTheDeviceNameSpace) {
  EXPECT_EQ(SerialPortDeviceName("COM12"), "\\\\.\\COM12");
  EXPECT_EQ(SerialPortDeviceName("com12"), "\\\\.\\com12");
  EXPECT_EQ(SerialPortDeviceName("COM2"), "COM2");
  EXPECT_EQ(SerialPortDeviceName("com1"), "com1");
  EXPECT_EQ(SerialPortDeviceName("COM10"), "\\\\.\\COM10");
  EXPECT_EQ(SerialPortDeviceName("LPT12"), "LPT12");
}

// A .RES image in a memory area below 4 GiB, as programs hold one.
alignas(4) uint8_t ImageBlock[4096];

class ResMembers : public StatementTest {
 protected:
  // Puts the image into the block and gives the area IMG# its bytes.
  void HoldImage(const restest::Image& image) {
    // A fatal assertion leaves just this helper, not the test that called it; it guards the copy
    // below against running past the block.
    ASSERT_LE(image.Size(), sizeof ImageBlock);
    std::memcpy(ImageBlock, image.Data(), image.Size());
    GiveArea("IMG#", ImageBlock, static_cast<int32_t>(image.Size()));
  }
  int64_t Int64(void (*handler)(TFunctionCall&), const std::string& args) {
    return Fn(handler, args).Int64Value;
  }
};

// Builds the layout of a string table block: for each string a length word and then its UTF-16
// units, without a terminator. An empty string is a single zero word; "a" and "bc" give the words
// 1, a, 2, b, c.
std::string StringBlock(const std::vector<std::wstring>& strings) {
  std::string data;
  for (const std::wstring& s : strings) {
    restest::PutWord(data, static_cast<uint16_t>(s.size()));
    for (wchar_t c : s) restest::PutWord(data, static_cast<uint16_t>(c));
  }
  return data;
}

TEST_F(ResMembers, ImageEntriesFoundReadAndSaved) {
  restest::Image image;
  const size_t daten = image.Add(restest::Num(10), restest::Named(L"DATEN"), 1031, "Hallo");
  image.Add(restest::Num(6), restest::Num(2), 0, StringBlock({L"eins", L"", L"dr\u00E4i"}));
  HoldImage(image);

  const int64_t reference = Int64(FnResInfo, "img#, 10, \"daten\", 0");
  // Add returned the entry's offset in the image, so the reference is that offset plus the block's
  // address. The entry is stored as DATEN and found as daten: the search ignores case.
  EXPECT_EQ(reference, static_cast<int64_t>(reinterpret_cast<uintptr_t>(ImageBlock + daten)));
  EXPECT_EQ(Int64(FnResInfo, "img#, 10, \"FEHLT\", 0"), 0);
  EXPECT_EQ(Fn(FnResSize, "img#, " + std::to_string(reference)).IntValue, 5);
  const int64_t data = Int64(FnResGet, "img#, " + std::to_string(reference));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<uintptr_t>(data)), 5), "Hallo");
  // A failed INFO gives 0, and GET and SIZE answer 0 for it, so a program may pass the result on
  // unchecked.
  EXPECT_EQ(Int64(FnResGet, "img#, 0"), 0);
  EXPECT_EQ(Fn(FnResSize, "img#, 0").IntValue, 0);

  EXPECT_EQ(Fn(FnResSave, "img#, 10, \"DATEN\", \"d.bin\"").IntValue, 1);
  EXPECT_EQ(ReadAll("d.bin"), "Hallo");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Fn(FnResSave, "img#, 10, \"FEHLT\", \"f.bin\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 657);
  EXPECT_EQ(ErrorText, "FEHLT");
  EXPECT_FALSE(Exists("f.bin"));
  ErrorNumber = 0;

  const TRPar& strings = Fn(FnResGetStrings, "img#, 2, 0");
  ASSERT_EQ(strings.ValueType, VT_WHOLEARRAY);
  // A whole-array result carries the array's index in ArrayTable in IntValue; the name "*" marks a
  // temporary array.
  const TVarArr& array = ArrayTable[strings.IntValue];
  EXPECT_EQ(array.Name, "*");
  ASSERT_EQ(array.Storage->StrArr.size(), 3u);
  EXPECT_EQ(array.Storage->StrArr[0].Get(), "eins");
  EXPECT_EQ(array.Storage->StrArr[1].Get(), "");
  EXPECT_EQ(array.Storage->StrArr[2].Get(), "dr\xE4i");

  Fn(FnResGetStrings, "img#, 3, 0");
  // The missing block is reported by its number, written as "#3".
  EXPECT_EQ(ErrorNumber, 654);
  EXPECT_EQ(ErrorText, "#3");
}

// String blocks written into a copy of a DLL and read back: ADDSTRINGS gives
// the first string's id, empties the temporary array it was handed, and
// refuses what is no string array.
TEST_F(ResMembers, StringBlocksWrittenIntoACopy) {
  const std::string dll = dir_ + "\\kopie.dll";
  ASSERT_TRUE(CopyFileA((restest::BuildFolder() + "tolmic_testdll.dll").c_str(), dll.c_str(), FALSE));
  restest::Image image;
  image.Add(restest::Num(6), restest::Num(4), 0, StringBlock({L"a", L"bc"}));
  HoldImage(image);
  // The path becomes a string literal of the language, whose escape expansion halves the doubled
  // backslashes again.
  const std::string target = "\"" + ReplaceAll(dll, "\\", "\\\\") + "\"";
  // The nested RES calls need the function dispatcher.
  InstallUpcalls();

  // Fetched by a call of its own, not as an argument of ADDSTRINGS, so this array must still hold
  // its two strings at the end.
  const int32_t temporary = Fn(FnResGetStrings, "img#, 4, 0").IntValue;
  // Block n holds the ids from (n - 1) * 16 on, so block 2 starts at 16. A named block has no such
  // id and gives 1.
  EXPECT_EQ(Fn(FnResAddStrings, target + ", 2, 0, RES(\"GETSTRINGS\", img#, 4, 0)").IntValue, 16);
  EXPECT_EQ(Fn(FnResAddStrings, target + ", \"NAMEN\", 0, RES(\"GETSTRINGS\", img#, 4, 0)").IntValue, 1);
  // The nested GETSTRINGS made the newest array, which sits at ArrayCount; that one was handed
  // over and is emptied.
  EXPECT_EQ(ArrayTable[ArrayCount].Name, "*");
  EXPECT_TRUE(ArrayTable[ArrayCount].Storage->StrArr.empty());
  EXPECT_EQ(ArrayTable[temporary].Storage->StrArr.size(), 2u);
  EXPECT_EQ(ErrorNumber, 0);

  EXPECT_EQ(Fn(FnResAddStrings, target + ", 2, 0, 5").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 653);
  ErrorNumber = 0;

  // Puts the default upcalls back, so that later tests do not run with the dispatcher installed
  // above.
  Upcalls.CallFunction = DefaultCallFunction;
  Upcalls.GetSystemVar = DefaultGetSystemVar;
  const std::string block = restest::ResourceOfFile(dll, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(2), 0);
  EXPECT_EQ(block, StringBlock({L"a", L"bc"}));
}

// A block that a resource compiler wrote holds 16 strings, empty where an id
// has none; the module's search takes numbers written as such.
TEST_F(ResMembers, ModuleStringBlockOfAResourceCompiler) {
  HMODULE dll = LoadLibraryA((restest::BuildFolder() + "tolmic_testdll.dll").c_str());
  ASSERT_NE(dll, nullptr);
  const std::string module = std::to_string(reinterpret_cast<intptr_t>(dll));
  const TRPar& strings = Fn(FnResGetStrings, module + ", 7, 0");
  ASSERT_EQ(strings.ValueType, VT_WHOLEARRAY);
  const std::vector<TVarText>& got = ArrayTable[strings.IntValue].Storage->StrArr;
  ASSERT_EQ(got.size(), 16u);
  // The index is the id's place in its block: block 7 begins at id 96, so index 5 is id 101.
  EXPECT_EQ(got[5].Get(), "Erste Zeichenkette");
  EXPECT_EQ(got[6].Get(), "Zweite");
  EXPECT_EQ(got[0].Get(), "");
  const int64_t block = Fn(FnResInfo, module + ", 6, 7, 0").Int64Value;
  EXPECT_NE(block, 0);
  // FindResourceA takes the name before the type, the reverse of INFO's order; "#7" is the text
  // form of a numeric id.
  EXPECT_EQ(Fn(FnResSize, module + ", " + std::to_string(block)).IntValue,
            static_cast<int32_t>(SizeofResource(dll, FindResourceA(dll, "#7", "#6"))));
  EXPECT_EQ(Fn(FnResSave, module + ", 10, \"FEHLT\", \"f.bin\"").IntValue, 0);
  // An entry missing from a module leaves the error number at 0, whereas the same miss in a memory
  // area gives 657.
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_FALSE(Exists("f.bin"));
  FreeLibrary(dll);
}

TEST_F(ResMembers, WritesNeedTheirFiles) {
  EXPECT_EQ(Fn(FnResAddRes, "\"fehlt.exe\", \"fehlt.res\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 306);
  EXPECT_EQ(ErrorText, "fehlt.exe");
  ErrorNumber = 0;
  EXPECT_EQ(Fn(FnResLoad, "\"fehlt.exe\", 10, 1, \"fehlt.bin\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 300);
  ErrorNumber = 0;
  // With both files missing LOAD complained about the data file (300); now that this one exists,
  // the target is what fails (313).
  WriteAll("d.bin", "x");
  EXPECT_EQ(Fn(FnResLoad, "\"fehlt.exe\", 10, 1, \"d.bin\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 313);
  ErrorNumber = 0;
}

class FileMapMembers : public StatementTest {};

TEST_F(FileMapMembers, CreatedMappedOpenedAndClosed) {
  // Mapping names are shared between processes, so the process id keeps two test runs at the same
  // time apart.
  const std::string name = "\"TolmicEinheit" + std::to_string(GetCurrentProcessId()) + "\"";
  const int64_t mapping = Fn(FnCreateFileMap, name + ", 4096").Int64Value;
  ASSERT_NE(mapping, 0);
  EXPECT_EQ(EvalResult.ValueType, VT_INT64);
  const int64_t view = Fn(FnFileMapMap, std::to_string(mapping)).Int64Value;
  ASSERT_NE(view, 0);
  std::strcpy(reinterpret_cast<char*>(static_cast<uintptr_t>(view)), "geteilt");

  const int64_t opened = Fn(FnFileMapOpen, name).Int64Value;
  ASSERT_NE(opened, 0);
  const int64_t second = Fn(FnFileMapMap, std::to_string(opened)).Int64Value;
  ASSERT_NE(second, 0);
  // Mapping the same object again gives another address over the same bytes, which is why the text
  // written through view shows up in second.
  EXPECT_NE(second, view);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(second)), "geteilt");

  EXPECT_EQ(Fn(FnFileMapClose, std::to_string(opened)).IntValue, 1);
  EXPECT_EQ(Fn(FnFileMapClose, std::to_string(mapping)).IntValue, 1);
  EXPECT_EQ(Fn(FnFileMapClose, "0").IntValue, 0);
  EXPECT_EQ(Fn(FnFileMapOpen, "\"TolmicGibtEsNicht\"").Int64Value, 0);
  // Closing a mapping handle does not end its views; each keeps the memory alive until it is
  // unmapped itself.
  UnmapViewOfFile(reinterpret_cast<void*>(static_cast<uintptr_t>(view)));
  UnmapViewOfFile(reinterpret_cast<void*>(static_cast<uintptr_t>(second)));
}

class DownloadState : public StatementTest {};

// While a download runs another one is refused with error 155 and changes
// nothing; a failure recorded by the thread is reported once.
TEST_F(DownloadState, SecondStartRefusedAndFailuresReportedOnce) {
  // Pretends that a download is running, without a thread; 123 and "alt" are marks that a refused
  // start must leave in place.
  DownloadLoading = 1;
  DownloadBytesRead = 123;
  DownloadText.Set("alt");
  EXPECT_EQ(Fn(FnDownloadFile, "\"http://127.0.0.1:1/x\", \"x.bin\"").IntValue, 0);
  EXPECT_EQ(ErrorNumber, 155);
  EXPECT_EQ(DownloadBytesRead.load(), 123);
  EXPECT_EQ(DownloadText.Get(), "alt");
  EXPECT_FALSE(Exists("x.bin"));
  ErrorNumber = 0;
  // Ends the pretended download, or later starts in this process would be refused too.
  DownloadLoading = 0;
  DownloadText.Set("");

  DownloadFailureDetail.Set("y.bin");
  DownloadFailureNumber = 301;
  ReportDownloadFailure();
  EXPECT_EQ(ErrorNumber, 301);
  EXPECT_EQ(ErrorText, "y.bin");
  ErrorNumber = 0;
  // The first report used up the recorded failure, so this one must leave the cleared error number
  // alone.
  ReportDownloadFailure();
  EXPECT_EQ(ErrorNumber, 0);
}

}  // namespace
