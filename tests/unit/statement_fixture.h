// Test fixture for statement and function handlers run directly: the
// evaluator fixture (empty tables, error level -3) plus a fresh numbered-file
// table, no pending I/O result, a private temporary working directory, and
// helpers that run a statement or function handler on an argument text and
// give a variable a memory area of its own.
#pragma once
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "builtins/file_slots.h"
#include "builtins/io_result.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "tests/unit/eval_fixture.h"

class StatementTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    AllocateFileSlots();
    PendingIoResult = 0;
    FileSearchError = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    GetCurrentDirectoryA(MAX_PATH, savedDir_);
    dir_ = std::string(temp) + "tmstmt" + std::to_string(GetCurrentProcessId()) + "_" +
           std::to_string(counter_++);
    CreateDirectoryA(dir_.c_str(), nullptr);
    SetCurrentDirectoryA(dir_.c_str());
  }
  void TearDown() override {
    FreeFileSlots();
    PendingIoResult = 0;
    SetCurrentDirectoryA(savedDir_);
    RemoveTree(dir_);
    EvalTest::TearDown();
  }

  // Runs a statement handler with args as its argument text.
  void Stmt(void (*handler)(TInterpretState&), const std::string& args) {
    StatementArgs = args;
    StatementHandled = false;
    handler(state_);
  }
  // Runs a function handler with args as its argument text (the closing
  // bracket already taken off, as the evaluator hands it over).
  const TRPar& Fn(void (*handler)(TFunctionCall&), const std::string& args) {
    StatementArgs = args;
    TFunctionCall call;
    handler(call);
    EXPECT_TRUE(call.FunctionFound);
    return EvalResult;
  }

  // Declares name (a "#" variable) and points it at a static block.
  void GiveArea(const std::string& upperName, void* block, int32_t size) {
    Declare(upperName);
    TVar* var = Variable(upperName);
    ASSERT_NE(var, nullptr);
    var->Cell->Area.Kind = 'b';
    var->Cell->Area.Address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
    var->Cell->Area.Size = size;
    var->Cell->Area.StructIndex = -1;
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  TInterpretState state_;
  std::string dir_;

 private:
  static void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const std::string full = path + "\\" + name;
        SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(full);
        else DeleteFileA(full.c_str());
      } while (FindNextFileA(h, &data));
      FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
  }
  char savedDir_[MAX_PATH] = "";
  static inline int counter_ = 0;
};
