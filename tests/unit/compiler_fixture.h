// Test fixture of the compiler's unit tests: runs the compiler's passes over
// source text in console mode, collects the console text, and turns every
// end of the compiler into an exception that carries the exit code.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "compiler/compile_program.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "core/compiled_code_file.h"
#include "core/error_reporting.h"

// The compiler ended with this exit code.
struct CompilerEnded {
  int ExitCode;
};

class CompilerTest : public ::testing::Test {
 protected:
  static std::string& Console() {
    static std::string text;
    return text;
  }

  void SetUp() override {
    Compiler::ResetCompilerState();
    Compiler::ConsoleMode = true;
    Compiler::CurrentFileName = "t.tms";
    Console().clear();
    savedSink_ = Compiler::ConsoleOutput;
    savedExit_ = Compiler::EndCompiler;
    savedLevel_ = Settings.ErrorLevel;
    Compiler::ConsoleOutput = [](const std::string& text) { Console() += text; };
    Compiler::EndCompiler = [](int exitCode) { throw CompilerEnded{exitCode}; };
    // Errors that go through the shared reporting are only recorded.
    Settings.ErrorLevel = -3;
    ErrorNumber = 0;
  }

  void TearDown() override {
    Compiler::ConsoleOutput = savedSink_;
    Compiler::EndCompiler = savedExit_;
    Settings.ErrorLevel = savedLevel_;
    ErrorNumber = 0;
    Compiler::ResetCompilerState();
  }

  // Random numbers 0x41, 0x42, ... for the header.
  static int CountingRandom(int bound) {
    static int next = 0x41;
    return next++ % bound;
  }

  // The compiled-code file of a source, compiled by a fresh run (the file
  // name, console mode and console text are kept).
  std::string CompileFile(const std::string& source, std::string* map = nullptr) {
    const std::string fileName = Compiler::CurrentFileName;
    Compiler::ResetCompilerState();
    Compiler::ConsoleMode = true;
    Compiler::CurrentFileName = fileName;
    Console().clear();
    ErrorNumber = 0;
    return Compiler::CompileSourceText(source, map, CountingRandom);
  }

  // The line data of every record of a source compiled without protection.
  std::vector<std::string> CodedLines(const std::string& source) {
    const std::string file = CompileFile("$P-\r\n" + source);
    TCompiledCode code;
    EXPECT_EQ(ReadCompiledCode(file, 0, code), TCodeReadResult::Ok);
    // Drop the record of the "$P-" line.
    return std::vector<std::string>(code.Lines.begin() + 1, code.Lines.end());
  }

  // The line data of source line `line` (1-based).
  std::string CodedLine(const std::string& source, size_t line) {
    const std::vector<std::string> lines = CodedLines(source);
    return line <= lines.size() ? lines[line - 1] : std::string("<no line>");
  }

  // The exit code with which compiling the source ends the compiler; 0 when
  // it compiles.
  int CompileFails(const std::string& source) {
    try {
      CompileFile(source);
    } catch (const CompilerEnded& ended) {
      return ended.ExitCode;
    }
    return 0;
  }

 private:
  Compiler::ConsoleSink savedSink_ = nullptr;
  Compiler::CompilerExit savedExit_ = nullptr;
  int32_t savedLevel_ = 0;
};

// A 4-byte line target as text.
inline std::string Target(uint32_t line) { return EncodeTarget(line); }
