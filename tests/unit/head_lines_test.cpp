// Unit tests of the index of head lines: every kind gives the line a search
// from line 1 with the kind's matching rule gives (first of duplicates, case,
// blanks, names that are missing), and a change of the program lines is seen.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/codes/code_names.h"
#include "core/def_functions.h"
#include "core/head_lines.h"
#include "core/procedures.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"

namespace {

class HeadLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedLines_ = ProgramLines;
    savedCount_ = LineCount;
  }
  void TearDown() override {
    ProgramLines = savedLines_;
    LineCount = savedCount_;
    NoteProgramLinesChanged();
  }

  static void Load(const std::vector<std::string>& lines) {
    ProgramLines.assign(1, std::string());
    for (const std::string& line : lines) ProgramLines.push_back(line);
    LineCount = int32_t(lines.size());
    NoteProgramLinesChanged();
  }

 private:
  Prog savedLines_;
  int32_t savedCount_ = 0;
};

// The searches from line 1 that the index stands for.
int32_t ScanHead(std::string_view head, const std::string& name) {
  for (int32_t i = 1; i <= LineCount; ++i)
    if (IsHeadLineOf(ProgramLines[size_t(i)], head, name)) return i;
  return 0;
}

int32_t ScanDef(const std::string& name) {
  std::string definition;
  size_t open = 0;
  for (int32_t i = 1; i <= LineCount; ++i)
    if (IsDefFunctionLine(ProgramLines[size_t(i)], name, definition, open)) return i;
  return 0;
}

int32_t ScanDefConstant(const std::string& wanted) {
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string& line = ProgramLines[size_t(i)];
    if (line.size() < 4 || (line[0] | 0x20) != 'd' || UpperCaseAscii(line.substr(0, 4)) != "DEF ")
      continue;
    const std::string rest = Trim(line.substr(4));
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    std::string name = rest.substr(0, blank);
    CharUpperBuffA(name.data(), static_cast<DWORD>(name.size()));
    if (name == wanted) return i;
  }
  return 0;
}

int32_t ScanLabel(const std::string& label) {
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string& line = ProgramLines[size_t(i)];
    if (line.size() < label.size()) continue;
    bool same = true;
    for (size_t k = 0; k < label.size() && same; ++k) {
      char c = line[k];
      if (c >= 'a' && c <= 'z') c = char(c - 32);
      same = c == label[k];
    }
    if (same) return i;
  }
  return 0;
}

TEST_F(HeadLinesTest, SourceKindsFindWhatTheScanFromLineOneFinds) {
  Load({
      "PRINT 1",
      "PROCX",
      "PROC\tTAB",
      "proc  Alpha \t",
      "PROC ALPHA",
      "PROC Beta extra",
      "PROC Gru\xe4n",
      "PROC ",
      "SUBPROC Sub1",
      "subproc SUB1",
      "SUBPROCSUB2",
      "DEF fn(1) %(1)",
      "DEF FN(2) 2",
      "def @Twice(1) 2 * %(1)",
      "DEF spaced (1) 1",
      "DEF CONST 5",
      "DEF Gr\xfcn(0) 1",
      "PROC FN",
      "start: PRINT 1",
      "Start:",
      "a:b: x",
      "PRINT \"q:\"",
      "PROC Beta",
      "def $Title \"x\"",
      "DEF $TITLE \"y\"",
      "DEF  %N\t 5 ",
      "DEF %LONE",
  });
  const std::vector<std::string> names = {
      "",      "X",       "TAB",    "ALPHA",   "alpha", "BETA", "BETA EXTRA", "GRU\xe4N",
      "GRU\xc4N", "SUB1", "SUB2",   "FN",      "fn",    "TWICE", "@TWICE",   "SPACED",
      "SPACED ", "CONST", "GR\xdcN", "START:", "start:", "A:",  "A:B:",      "A:B",
      "PRINT \"Q:", "PROC FN", "MISSING", ":", "$TITLE", "%N\t", "%N", "%LONE", "FN(1)", "FN(2)",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_EQ(FindHeadLine(THeadKind::Proc, name), ScanHead("PROC ", name));
    EXPECT_EQ(FindHeadLine(THeadKind::SubProc, name), ScanHead("SUBPROC ", name));
    EXPECT_EQ(FindHeadLine(THeadKind::DefFunction, name), ScanDef(name));
    EXPECT_EQ(FindHeadLine(THeadKind::DefConstant, name), ScanDefConstant(name));
    EXPECT_EQ(FindHeadLine(THeadKind::Label, name), ScanLabel(name));
  }
  // The cases the table is there for, spelled out.
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "ALPHA"), 4);       // first of two, any case
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "alpha"), 0);       // names are looked up upper-cased
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "BETA"), 23);       // the head is the whole rest
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "GRU\xe4N"), 7);    // only ASCII letters upper-cased
  EXPECT_EQ(FindHeadLine(THeadKind::SubProc, "SUB1"), 9);
  EXPECT_EQ(FindHeadLine(THeadKind::DefFunction, "FN"), 12);
  EXPECT_EQ(FindHeadLine(THeadKind::DefFunction, "TWICE"), 14);
  EXPECT_EQ(FindHeadLine(THeadKind::DefFunction, "CONST"), 0);
  EXPECT_EQ(FindHeadLine(THeadKind::DefConstant, "CONST"), 16);
  EXPECT_EQ(FindHeadLine(THeadKind::DefConstant, "$TITLE"), 24);
  EXPECT_EQ(FindHeadLine(THeadKind::DefConstant, "%N\t"), 26);
  EXPECT_EQ(FindHeadLine(THeadKind::Label, "START:"), 19);
  EXPECT_EQ(FindHeadLine(THeadKind::Label, "A:B:"), 21);
  EXPECT_EQ(FindStartProcedure("beta"), 23);
  EXPECT_EQ(FindStartProcedure("nothing"), 0);
}

TEST_F(HeadLinesTest, ChangedProgramLinesAreReadAgain) {
  Load({"PROC One", "ENDPROC", "PROC Two", "ENDPROC"});
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "TWO"), 3);
  // An edit in place that keeps the size, made known.
  ProgramLines[1] = "PROC Two";
  NoteProgramLinesChanged();
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "TWO"), 1);
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "ONE"), 0);
  // A shorter LineCount hides the lines after it, without a note.
  LineCount = 2;
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "TWO"), 1);
  ProgramLines[1] = "ENDPROC";
  NoteProgramLinesChanged();
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "TWO"), 0);
  // More lines, without a note: the size is different.
  LineCount = 4;
  ProgramLines.push_back("PROC Three");
  LineCount = 5;
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "THREE"), 5);
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "TWO"), 3);
  // A LineCount past the stored lines reads only the stored ones.
  LineCount = 9;
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "THREE"), 5);
}

// A line found in one build of the index may be kept while the build stays:
// each change the index notices gives a new build, and only a change does.
TEST_F(HeadLinesTest, TheBuildChangesWithEveryChangeTheIndexNotices) {
  Load({"PROC One", "ENDPROC", "PROC Two", "ENDPROC"});
  const struct {
    const char* change;
    void (*make)();
  } changes[] = {
      {"an edit made known", [] {
         ProgramLines[1] = "PROC Two";
         NoteProgramLinesChanged();
       }},
      {"a shorter line count", [] { LineCount = 2; }},
      {"more lines", [] {
         ProgramLines.push_back("PROC Three");
         LineCount = 5;
       }},
  };
  uint32_t build = SourceHeadsBuild();
  EXPECT_NE(build, 0u);
  for (const auto& c : changes) {
    EXPECT_EQ(SourceHeadsBuild(), build) << "before " << c.change;
    c.make();
    const uint32_t next = SourceHeadsBuild();
    EXPECT_NE(next, build) << c.change;
    EXPECT_NE(next, 0u) << c.change;
    build = next;
  }
  EXPECT_EQ(FindHeadLine(THeadKind::Proc, "THREE"), 5);
  EXPECT_EQ(SourceHeadsBuild(), build);
}

std::vector<std::string> CodeLines;

const std::string& ReadCodeLine(int32_t line) { return CodeLines[size_t(line)]; }

TEST_F(HeadLinesTest, CompiledCodeKindsReadTheirLinesThroughTheReader) {
  const std::string sub(1, char(STMT_SUBPROC));
  const std::string label(1, char(STMT_LABEL_LINE));
  CodeLines = {"",
               sub + "\x01\x02\x03\x04" + "Ab",
               sub + "\x01\x02\x03",  // too short for a name
               sub + "\x05\x06\x07\x08" + "AB",
               label + "loop:",
               "loop:",  // not a label line
               label + "Loop:",
               label + "x:y:",
               sub + "\x01\x02\x03\x04"};
  // The stored lines differ from what the reader gives, as for a scrambled
  // program.
  Load(std::vector<std::string>(CodeLines.size() - 1, "?"));
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeSubProc, "AB", ReadCodeLine), 1);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeSubProc, "Ab", ReadCodeLine), 0);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeSubProc, "", ReadCodeLine), 8);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "LOOP:", ReadCodeLine), 4);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "X:", ReadCodeLine), 7);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "X:Y:", ReadCodeLine), 7);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "Y:", ReadCodeLine), 0);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "X:Y", ReadCodeLine), 7);
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "", ReadCodeLine), 4);
  EXPECT_EQ(FindHeadLine(THeadKind::Label, "LOOP:"), 0);  // the source kinds read ProgramLines
  CodeLines[4] = label + "other:";
  NoteProgramLinesChanged();
  EXPECT_EQ(FindCodeHeadLine(THeadKind::CodeLabel, "LOOP:", ReadCodeLine), 6);
}

}  // namespace
