// The linker run in-process in console mode: the made program holds the
// compiled code and the .res entries as resources; every failure stops with
// its text, exit code 2 and no output file left behind.
#include <gtest/gtest.h>

#include "compiler/block_copy.h"
#include "compiler/linker.h"
#include "compiler_fixture.h"
#include "res_image.h"

using namespace restest;

namespace {

class LinkerTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    folder_ = ScratchFolder("tm_linker");
    code_ = folder_ + "prog.tmc";
    codeBytes_ = std::string(" KVB-TOLMICF DATEI\x1A", 19) + std::string(13, ' ') +
                 std::string("\x00\x01\x00\x27\x02\x00\xA2" "1\x01\x00\x02", 11);
    ASSERT_TRUE(WriteFileBytes(code_, codeBytes_));
    Compiler::LinkOnly = true;
    Compiler::RuntimeFileName = BuildFolder() + "TOLMRT32.EXE";
  }
  void TearDown() override {
    for (const char* name : {"prog.exe", "prog.scr", "prog.tmc", "x.res", "bad.res", "notpe.exe"})
      DeleteFileA((folder_ + name).c_str());
    CompilerTest::TearDown();
  }
  // Runs the linker; the exit code when it stopped, else -1.
  int Link(const std::vector<std::string>& args) {
    try {
      Compiler::LinkProgram(args);
    } catch (const CompilerEnded& ended) {
      return ended.ExitCode;
    }
    return -1;
  }
  std::string folder_, code_, codeBytes_;
};

}  // namespace

// The output is the runtime's copy with the compiled-code file, byte for
// byte, as resource "PROGRAMM" of type "TMRC"; "/S" makes a ".scr". The
// console names the output and the runtime used.
TEST_F(LinkerTest, MakesProgramOrScreensaver) {
  for (const bool screensaver : {false, true}) {
    Console().clear();
    DeleteFileA((folder_ + "prog.exe").c_str());
    Compiler::Screensaver = screensaver;
    const std::string output = folder_ + (screensaver ? "prog.scr" : "prog.exe");
    EXPECT_EQ(Link({code_, "-link"}), -1) << Console();
    EXPECT_EQ(Console(), "Erzeugung des Programmes: " + output + "\r\nRuntime: " +
                             Compiler::RuntimeFileName + "\r\n");
    EXPECT_EQ(ResourceOfFile(output, L"TMRC", L"PROGRAMM", 0), codeBytes_);
    // The runtime's own resources came along.
    EXPECT_NE(ResourceOfFile(output, MAKEINTRESOURCEW(10), L"TOLMRT32", 1033), "<missing>");
  }
  EXPECT_FALSE(FileExists(folder_ + "prog.exe"));
}

// A code file named without a "." gets "." and the code extension.
TEST_F(LinkerTest, CodeFileWithoutExtension) {
  Compiler::CodeExtension = "tmc";
  EXPECT_EQ(Link({folder_ + "prog", "-link"}), -1) << Console();
  EXPECT_EQ(ResourceOfFile(folder_ + "prog.exe", L"TMRC", L"PROGRAMM", 0), codeBytes_);
}

// Every entry of the .res files, in list order, joins the program.
TEST_F(LinkerTest, AddsResFiles) {
  Image image;
  image.Add(Num(6), Num(1), 0x407, "strings");
  image.Add(Named(L"MYDATA"), Named(L"ABC"), 0, "12345");
  image.Add(Num(10), Named(L"AB"), 0x409, "ab");
  ASSERT_TRUE(WriteFileBytes(folder_ + "x.res", image.Bytes()));
  Compiler::ResourceFileList = {folder_ + "x.res"};
  EXPECT_EQ(Link({code_, "-link"}), -1) << Console();
  const std::string output = folder_ + "prog.exe";
  EXPECT_EQ(ResourceOfFile(output, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(1), 0x407), "strings");
  EXPECT_EQ(ResourceOfFile(output, L"MYDATA", L"ABC", 0), "12345");
  EXPECT_EQ(ResourceOfFile(output, MAKEINTRESOURCEW(10), L"AB", 0x409), "ab");
  EXPECT_EQ(ResourceOfFile(output, L"TMRC", L"PROGRAMM", 0), codeBytes_);
}

// A runtime named by a source's "$R" must be the runtime's executable.
TEST_F(LinkerTest, DirectiveRuntimeMustBeTheRuntime) {
  Compiler::RuntimeFromDirective = true;
  EXPECT_EQ(Link({code_, "-link"}), -1) << Console();
  EXPECT_EQ(ResourceOfFile(folder_ + "prog.exe", L"TMRC", L"PROGRAMM", 0), codeBytes_);
}

// Each failure: its text, exit code 2, no output file; the compiled-code
// file stays as it was.
TEST_F(LinkerTest, FailuresLeaveNoOutput) {
  ASSERT_TRUE(WriteFileBytes(folder_ + "notpe.exe", "not a program"));
  Image bad;
  bad.Bytes()[4] = 28;
  ASSERT_TRUE(WriteFileBytes(folder_ + "bad.res", bad.Bytes()));
  const std::string testDll = BuildFolder() + "tolmic_testdll.dll";
  struct Case {
    const char* what;
    std::string codeFile, runtime;
    bool fromDirective;
    std::vector<std::string> res;
    std::string console;
    int32_t error;  // reported through the shared error reporting
    std::string output;
  };
  const std::string runtime = BuildFolder() + "TOLMRT32.EXE";
  const std::string exe = folder_ + "prog.exe";
  const Case cases[] = {
      {"code file missing", folder_ + "none.tmc", runtime, false, {},
       "FEHLER: Datei kann nicht gelesen werden.\r\n", 0, folder_ + "none.exe"},
      {"runtime missing", code_, folder_ + "rt.exe", false, {},
       "FEHLER: Runtime-Modul nicht gefunden: " + folder_ + "rt.exe\r\n", 0, exe},
      {"$R names a DLL", code_, testDll, true, {},
       "FEHLER: Kein Runtime-Modul: " + testDll + "\r\n", 0, exe},
      {"$R names a text file", code_, folder_ + "notpe.exe", true, {},
       "FEHLER: Kein Runtime-Modul: " + folder_ + "notpe.exe\r\n", 0, exe},
      {"res file missing", code_, runtime, false, {folder_ + "gone.res"},
       "Erzeugung des Programmes: " + exe + "\r\nRuntime: " + runtime +
           "\r\nFEHLER: Res-Datei nicht gefunden.\r\n"
           "FEHLER: Ressorce kann nicht hinzugefügt werden.\r\n",
       300, exe},
      {"not a res file", code_, runtime, false, {folder_ + "bad.res"},
       "Erzeugung des Programmes: " + exe + "\r\nRuntime: " + runtime +
           "\r\nFEHLER: Ressorce kann nicht hinzugefügt werden.\r\n",
       658, exe},
      {"runtime not a program (no check without $R)", code_, folder_ + "notpe.exe", false, {},
       "Erzeugung des Programmes: " + exe + "\r\nRuntime: " + folder_ +
           "notpe.exe\r\nFEHLER: Compilat kann nicht hinzugefügt werden.\r\n",
       0, exe},
  };
  for (const Case& c : cases) {
    Console().clear();
    ErrorNumber = 0;
    Compiler::RuntimeFileName = c.runtime;
    Compiler::RuntimeFromDirective = c.fromDirective;
    Compiler::ResourceFileList = c.res;
    EXPECT_EQ(Link({c.codeFile, "-link"}), 2) << c.what;
    EXPECT_EQ(Console(), c.console) << c.what;
    EXPECT_EQ(ErrorNumber, c.error) << c.what;
    EXPECT_FALSE(FileExists(c.output)) << c.what;
  }
}

// A code file whose output name is its own name ("-E exe") is not emptied.
TEST_F(LinkerTest, OutputMustNotBeTheCodeFile) {
  const std::string code = folder_ + "prog.exe";
  ASSERT_TRUE(WriteFileBytes(code, codeBytes_));
  EXPECT_EQ(Link({code, "-link"}), 2);
  EXPECT_EQ(Console(), "FEHLER: Programm kann nicht erzeugt werden.\r\n");
  std::string bytes;
  HANDLE f = CreateFileA(code.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  char buffer[256];
  DWORD got = 0;
  ReadFile(f, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(f);
  EXPECT_EQ(std::string(buffer, got), codeBytes_);
}

// Nor is the runtime itself, when the code file lies beside it under the
// same name: the runtime is kept whole.
TEST_F(LinkerTest, OutputMustNotBeTheRuntime) {
  const std::string runtime = folder_ + "rt.exe";
  const std::string testDll = BuildFolder() + "tolmic_testdll.dll";
  ASSERT_TRUE(CopyFileA(testDll.c_str(), runtime.c_str(), FALSE));
  ASSERT_TRUE(WriteFileBytes(folder_ + "rt.tmc", codeBytes_));
  Compiler::RuntimeFileName = runtime;
  EXPECT_EQ(Link({folder_ + "rt.tmc", "-link"}), 2);
  EXPECT_EQ(Console(), "FEHLER: Programm kann nicht erzeugt werden.\r\n");
  WIN32_FILE_ATTRIBUTE_DATA copy{}, original{};
  ASSERT_TRUE(GetFileAttributesExA(runtime.c_str(), GetFileExInfoStandard, &copy));
  ASSERT_TRUE(GetFileAttributesExA(testDll.c_str(), GetFileExInfoStandard, &original));
  EXPECT_EQ(copy.nFileSizeLow, original.nFileSizeLow);
  EXPECT_GT(copy.nFileSizeLow, 0u);
  DeleteFileA(runtime.c_str());
  DeleteFileA((folder_ + "rt.tmc").c_str());
}

// Blocks are copied whole until a read gives nothing; a read error or a
// write that wrote fewer bytes than asked stops the copy.
TEST(BlockCopy, ReadAndWriteFailures) {
  struct Case {
    const char* what;
    size_t total;
    int failReadAt;          // block index whose read fails, -1 none
    int shortWriteAt;        // block index written short, -1 none
    TCopyResult result;
    size_t written;
  };
  const Case cases[] = {
      {"two blocks and a bit", 2 * CopyBlockSize + 7, -1, -1, TCopyResult::Done,
       2 * CopyBlockSize + 7},
      {"exactly one block", CopyBlockSize, -1, -1, TCopyResult::Done, CopyBlockSize},
      {"empty", 0, -1, -1, TCopyResult::Done, 0},
      {"read error", 3 * CopyBlockSize, 1, -1, TCopyResult::ReadFailed, CopyBlockSize},
      {"short write", 3 * CopyBlockSize, -1, 1, TCopyResult::WriteFailed, CopyBlockSize + 100},
  };
  for (const Case& c : cases) {
    size_t readPos = 0, written = 0;
    int readBlock = 0, writeBlock = 0;
    const TCopyResult result = CopyInBlocks(
        [&](char* buffer, DWORD size, DWORD& got) {
          if (readBlock++ == c.failReadAt) return false;
          got = static_cast<DWORD>(std::min<size_t>(size, c.total - readPos));
          std::fill(buffer, buffer + got, 'x');
          readPos += got;
          return true;
        },
        [&](const char*, DWORD size, DWORD& done) {
          done = writeBlock++ == c.shortWriteAt ? 100 : size;
          written += done;
          return true;
        });
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(written, c.written) << c.what;
  }
}
