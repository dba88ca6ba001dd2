// Test fixture for the runtime's loader and executor: compiled-code files
// built byte for byte or compiled from source by the compiler, loaded with
// the runtime's reader (a loader stop becomes an exception that carries its
// box and exit code) and run by ExecuteCode in compiled-code mode at error
// level -3, so the first error is only recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "coded_executor.h"
#include "core/compiled_code_file.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "exec/program_setup.h"
#include "exec/source_reader.h"
#include "exec_fixture.h"
#include "runtime/coded_syntax.h"
#include "runtime/code_executor.h"
#include "runtime/code_functions.h"
#include "runtime/code_loader.h"
#include "runtime/code_program.h"

// A loader box: its text, caption and the exit code it ends with.
struct LoaderStopped {
  std::string Text;
  std::string Caption;
  int ExitCode;
};

struct CompileEnded {
  int ExitCode;
};

// A plain header block (blanks in the random and selector bytes).
inline std::string PlainCodeHeader(char letter = 'F') {
  std::string h = CompiledCodeSignature(letter);
  h += '\x1A';
  h += std::string(12, ' ');
  h += '\0';
  return h;
}

// A scrambled header: random bytes 19-25 and selectors 26-29.
inline std::string ScrambledCodeHeader(char letter = 'F') {
  std::string h = PlainCodeHeader(letter);
  const char random[] = {'\x11', '\x7F', '\xC3', '\x05', '\x9A', '\x40', '\xEE'};
  for (int i = 0; i < 7; ++i) h[size_t(19 + i)] = random[i];
  const char selectors[] = {3, 0, 6, 2};
  for (int i = 0; i < 4; ++i) h[size_t(26 + i)] = selectors[i];
  return h;
}

// One line's data: the statement code, an optional target, the argument text.
inline std::string CodeLine(uint8_t code, const std::string& args = std::string()) {
  return std::string(1, char(code)) + args;
}
inline std::string TargetLine(uint8_t code, uint32_t target, const std::string& args = std::string()) {
  return std::string(1, char(code)) + EncodeTarget(target) + args;
}

// A whole file of the given header and lines.
inline std::string CodeFile(const std::string& header, const std::vector<std::string>& lines) {
  std::string file = header;
  for (const std::string& line : lines) AppendCodeLine(file, header, line);
  return file;
}

class CodeLoadTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    savedStop_ = LoaderStop;
    LoaderStop = [](const std::string& text, const std::string& caption, int exitCode) {
      throw LoaderStopped{text, caption, exitCode};
    };
    StartProcName.clear();
    CodeScrambled = false;
  }
  void TearDown() override {
    LoaderStop = savedStop_;
    UseCodedExecutor(false);
    CodeScrambled = false;
    ErrorProcLine = SubclassProcLine = 0;
    StartProcName.clear();
    ExecTest::TearDown();
  }

  // Loads the bytes; the loader box when it stops (Text empty when not).
  LoaderStopped Load(const std::string& bytes, size_t offset = 0) {
    try {
      ReadCodeProgram(bytes, offset);
    } catch (const LoaderStopped& stop) {
      return stop;
    }
    return LoaderStopped{"", "", 0};
  }

  // The compiled-code file of a source, compiled without protection unless
  // the source says otherwise.
  static std::string Compile(const std::string& source, bool protect = false) {
    Compiler::ResetCompilerState();
    Compiler::ConsoleMode = true;
    Compiler::CurrentFileName = "t.tms";
    const auto savedSink = Compiler::ConsoleOutput;
    const auto savedExit = Compiler::EndCompiler;
    Compiler::ConsoleOutput = [](const std::string&) {};
    Compiler::EndCompiler = [](int exitCode) { throw CompileEnded{exitCode}; };
    std::string file;
    ErrorNumber = 0;
    try {
      file = Compiler::CompileSourceText((protect ? "" : "$P-\r\n") + source, nullptr,
                                         [](int bound) { return 0x5A % bound; });
    } catch (const CompileEnded&) {
    }
    Compiler::ConsoleOutput = savedSink;
    Compiler::EndCompiler = savedExit;
    Compiler::ResetCompilerState();
    return file;
  }

  // Loads the bytes and runs them from the first line (or after startLine)
  // in compiled-code mode; the error recorded first stays in ErrorNumber.
  void RunCode(const std::string& bytes, int32_t startLine = 0) {
    ResetTables();
    ResetControlState();
    ASSERT_EQ(Load(bytes).Text, "");
    ErrorNumber = 0;
    ErrorText.clear();
    UseCodedExecutor(true);
    ExecuteCode(TParStack{}, startLine);
    UseCodedExecutor(false);
  }

  // Compiles the source lines (joined with CR LF) and runs them.
  void RunSource(const std::vector<std::string>& lines, bool protect = false) {
    std::string source;
    for (const std::string& line : lines) source += line + "\r\n";
    const std::string file = Compile(source, protect);
    ASSERT_FALSE(file.empty()) << "did not compile";
    RunCode(file);
  }

 private:
  LoaderStopFn savedStop_ = nullptr;
};
