// Helpers of the dBase engine tests: a fresh scratch directory per test,
// whole files as bytes, and files written from bytes.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/dbase/db_error.h"
#include "services/dbase/memo_lines.h"

using Bytes = std::vector<uint8_t>;

// Binary mode keeps line ends and control bytes as they are. A file that can't be opened gives an
// empty result.
inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncating matters when a test rewrites the same file with fewer bytes: no old tail remains. The
// stream closes on return, so the engine can open the file at once.
inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps "\n" a single byte, where text mode on Windows would write two.
inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A plain list of lines for the memo routines.
class VectorLines final : public MemoLines {
 public:
  // Needed because the list constructor below suppresses the implicit one.
  VectorLines() = default;
  VectorLines(std::initializer_list<std::string> lines) : items(lines) {}
  void Clear() override { items.clear(); }
  void Add(const std::string& line) override { items.push_back(line); }
  int32_t Count() const override { return static_cast<int32_t>(items.size()); }
  // Lines count from 0, and the index isn't checked, so it must be below Count().
  std::string Get(int32_t i) const override { return items[static_cast<size_t>(i)]; }
  std::vector<std::string> items;
};

class DbaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name go into the path, so tests can reuse short file names without meeting
    // each other's files.
    dir_ = ::testing::TempDir() + "dbase_" + info->test_suite_name() + "_" + info->name() + "\\";
    CreateDirectoryA(dir_.c_str(), nullptr);
    // An error left by an earlier test would otherwise keep a new I/O error from being recorded.
    // Derived fixtures have to call this SetUp before using Path.
    DbRecordError(0, "");
  }
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string dir_;
};
