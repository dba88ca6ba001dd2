// Code numbers are written only in the code lists (core/codes): the
// statement, function and system-variable codes, the special function codes
// and the marks of coded text. This reads the sources of the folders that
// code and run programs and fails on a code number written there: a constant
// whose name ends in "Code" set to a number, a code variable compared with a
// number other than 0, or a table row pairing a number with a handler or
// runner. It also checks that the special codes and the runtime's runners
// fit the lists.
#include <windows.h>  // first, so that its ERROR macro meets the lists

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/codes/code_names.h"

namespace {

namespace fs = std::filesystem;

// The source tree, as the build names it; under Wine its Unix path is
// reached through the drive Z:.
fs::path SourceRoot() {
  const std::string root = TOLMIC_SOURCE_DIR;
  for (const std::string& candidate : {root, "Z:" + root})
    if (fs::is_directory(fs::path(candidate) / "core" / "codes")) return candidate;
  return {};
}

struct TFinding {
  std::string Where;
  std::string Line;
};

std::vector<TFinding> CodeNumbersOutsideLists(const fs::path& root) {
  static const std::regex patterns[] = {
      // constexpr uint8_t LabelLineCode = 254;  #define METHOD_CODE 19
      std::regex(R"(\b(constexpr|const)\b[^=;(]*\b\w*Code\s*=\s*(\d+|'[^']+')\s*;)"),
      std::regex(R"(#\s*define\s+\w*CODE\s+\d+)"),
      // code == 255, CurrentStatementCode != 39, (code) >= 17
      std::regex(R"(\b\w*[cC]ode\)?\s*(==|!=|>=|<=|<|>)\s*(?!0\b)\d+)"),
      std::regex(R"(\b\d+\s*(==|!=|>=|<=|<|>)\s*\(?\w*[cC]ode\b)"),
      // {139, CodeReturn}
      std::regex(R"(\{\s*\d+\s*,\s*(Stmt|Code|Fn)\w+\s*\})"),
  };
  std::vector<TFinding> found;
  for (const char* folder : {"core", "exec", "interpreter", "compiler", "runtime"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file()) continue;
      if (path.parent_path().filename() == "codes") continue;  // the lists themselves
      const std::string ext = path.extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(path);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        if (code.find("ode") == std::string::npos && code.find("ODE") == std::string::npos)
          continue;
        for (const std::regex& pattern : patterns) {
          if (std::regex_search(code, pattern)) {
            found.push_back({fs::relative(path, root).generic_string() + ":" +
                                 std::to_string(number),
                             line});
            break;
          }
        }
      }
    }
  }
  return found;
}

TEST(CodeNumbers, AreWrittenOnlyInTheLists) {
  const fs::path root = SourceRoot();
  ASSERT_FALSE(root.empty()) << "source tree not found: " << TOLMIC_SOURCE_DIR;
  const std::vector<TFinding> found = CodeNumbersOutsideLists(root);
  for (const TFinding& f : found) ADD_FAILURE() << f.Where << ": " << f.Line;
  EXPECT_TRUE(found.empty());
}

// The scan knows the forms the code numbers took before they moved into the
// lists, and passes what only looks like them.
TEST(CodeNumbers, ScanTellsCodeNumbersFromOtherNumbers) {
  const fs::path dir = fs::temp_directory_path() / "tolmic_code_numbers";
  fs::remove_all(dir);
  fs::create_directories(dir / "compiler");
  for (const char* folder : {"core", "exec", "interpreter", "runtime"})
    fs::create_directories(dir / folder);
  {
    std::ofstream out(dir / "compiler" / "sample.cpp");
    out << "constexpr char kMethodCode = 19;\n"              // found
           "constexpr uint8_t LabelLineCode = 254;\n"        // found
           "  if (code == 168 || x) {}\n"                    // found
           "  {139, CodeReturn},\n"                          // found
           "constexpr char kMethodCode = FN_METHOD_CALL;\n"  // named: passes
           "  if (code == 0) return;\n"                      // no code: passes
           "constexpr size_t CodeHeaderSize = 32;\n"         // not a code: passes
           "  ProgramExitCode = 2;\n"                        // passes
           "  // code == 255 in a comment passes\n";
  }
  const std::vector<TFinding> found = CodeNumbersOutsideLists(dir);
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].Where, "compiler/sample.cpp:1");
  EXPECT_EQ(found[1].Where, "compiler/sample.cpp:2");
  EXPECT_EQ(found[2].Where, "compiler/sample.cpp:3");
  EXPECT_EQ(found[3].Where, "compiler/sample.cpp:4");
}

// The special function codes stand for no name of the function list.
TEST(CodeNumbers, SpecialFunctionCodesNameNoFunction) {
  for (const int code : {FN_METHOD_CALL, FN_PROCEDURE_CALL, FN_IMPORTED_CALL,
                         FN_DEF_FUNCTION_CALL})
    EXPECT_EQ(FunctionNameOf(code), nullptr) << code;
  EXPECT_EQ(ListedFunctionCode("PROCADDR"), FunctionCodeOf("PROCADDR"));
  EXPECT_EQ(ListedFunctionCode("NO SUCH NAME"), -1);
  EXPECT_TRUE(IsLineTargetCode(FN_PROCEDURE_CALL));
  EXPECT_TRUE(IsLineTargetCode(FN_DEF_FUNCTION_CALL));
  EXPECT_TRUE(IsLineTargetCode(static_cast<unsigned char>(CodedDefMark)));
  EXPECT_FALSE(IsLineTargetCode(FN_METHOD_CALL));
}

// Every code that the runtime runs itself is a code of the statement list.
TEST(CodeNumbers, RunnersRunListedCodes) {
  std::set<int> runners;
#define CODE_RUNNER(id, runner)                                 \
  EXPECT_NE(StatementNameOf(STMT_##id), nullptr) << #id;        \
  EXPECT_TRUE(runners.insert(STMT_##id).second) << #id << " has two runners";
#include "core/codes/code_runners.def"
}

}  // namespace
