// Unit tests of the source reader: lexical rules, includes, headers, tilde
// constants, conditional sections, and the start-procedure helpers.
#include "exec/source_reader.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>

#include "core/error_reporting.h"
#include "core/program_lines.h"
#include "core/settings.h"
#include "interpreter/startup.h"

namespace {

// One stored program line with the file and line number recorded for it; a line swallowed by a
// continuation has an empty file and number 0.
struct Entry {
  std::string text, file;
  int line;
};

// Loads text as the main file "main.tms" and runs pass 2.
LoadStop Load(const std::string& text) {
  // The reader's state is global, so it is reset first; otherwise lines and constants of an
  // earlier load could show up in this one.
  ResetSourceReader();
  LoadStop stop;
  ReadMainSourceText(text, "main.tms", stop);
  // After a stop the text is only partly read, so the sections are left undecided and the caller
  // looks at the returned stop.
  if (!stop.Stopped) DecideConditionalSections();
  return stop;
}

std::vector<Entry> Entries() {
  std::vector<Entry> out;
  // Program lines count from 1; slot 0 holds no line, which is why Lines() below skips it too.
  for (int i = 1; i <= LineCount; ++i)
    out.push_back({ProgramLines[i], LineDebugInfo[i].FileName, LineDebugInfo[i].LineNo});
  return out;
}

void ExpectEntries(const std::vector<Entry>& expected) {
  std::vector<Entry> got = Entries();
  // A failed ASSERT leaves only this helper, before the loop could index past the shorter list;
  // the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, expected[i].text) << "entry " << i + 1;
    EXPECT_EQ(got[i].file, expected[i].file) << "entry " << i + 1;
    EXPECT_EQ(got[i].line, expected[i].line) << "entry " << i + 1;
  }
}

// A file in the working directory for the duration of one test.
struct TempFile {
  std::string name;
  TempFile(const std::string& n, const std::string& contents) : name(n) {
    // The unnamed stream is closed at the end of this statement, so the contents are on disk
    // before the reader opens the file. Binary mode keeps "\r\n" and "\n" exactly as the test
    // wrote them.
    std::ofstream(n, std::ios::binary) << contents;
  }
  ~TempFile() { std::remove(name.c_str()); }
};

std::vector<std::string> Lines() { return std::vector<std::string>(ProgramLines.begin() + 1, ProgramLines.end()); }

}  // namespace

TEST(SourceReader, LexicalRulesGiveExactEntries) {
  TempFile inc("lex_inc.inc", "x = 1\r\ny = 2 // note\r\n");
  Load("a = 1 \\\r\n"
       "+ 2\r\n"
       "PRINT 1 : PRINT \"a:b\" : f(c:d)\r\n"
       "Loop:\r\n"
       "x = /* a */ 5\r\n"
       "rem note\r\n"
       "$I lex_inc.inc\r\n"
       "\tz = 3 ' comment\r\n");
  ExpectEntries({
      {"", "", 0},
      {"a = 1 + 2", "main.tms", 2},
      {"PRINT 1", "main.tms", 3},
      {"PRINT \"a:b\"", "main.tms", 3},
      {"f(c:d)", "main.tms", 3},
      {"Loop:", "main.tms", 4},
      {"x =  5", "main.tms", 5},
      {"", "main.tms", 6},
      {"", "main.tms", 7},
      {"x = 1", "lex_inc.inc", 1},
      {"y = 2", "lex_inc.inc", 2},
      {"z = 3", "main.tms", 8},
  });
}

// The near misses matter as much as the hits: an apostrophe inside parentheses starts no comment,
// "REMARK" is not REM, a REM after a colon stays as a statement, and a lower-case "$i" is not
// taken as an include.
TEST(SourceReader, CommentsAndRem) {
  struct Case { const char* source; std::vector<std::string> lines; } cases[] = {
      {"x = 5 ' note", {"x = 5"}},
      {"x = 5 // note", {"x = 5"}},
      {"PRINT \"it's\"", {"PRINT \"it's\""}},
      {"PRINT \"a//b\"", {"PRINT \"a//b\""}},
      {"a = f('x')", {"a = f('x')"}},
      {"' whole line", {""}},
      {"a /* open\nstill\nclosed */ b", {"a", "", "b"}},
      {"REMARK", {"REMARK"}},
      {"PRINT 1 : REM x", {"PRINT 1", "REM x"}},
      {"\\\n\nnext", {"", "", "next"}},
      {"$i x.inc", {"$i x.inc"}},
      {"$P+\n$L\n$U x\n$RES a.res", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    Load(c.source);
    EXPECT_EQ(Lines(), c.lines) << c.source;
  }
}

TEST(SourceReader, IncludePrefixAndSearchPath) {
  CreateDirectoryA("incdir", nullptr);
  {
    // The inner block ends the file's life before RemoveDirectoryA, which fails on a directory
    // that is not empty.
    TempFile inc("incdir\\lib.inc", "?_Count = 1\nPRINT \"?_\"\n");
    // The first directory does not exist, so the file is found only if the search goes on to the
    // second entry.
    IncludeDirectory = "nowhere;incdir";
    ResetSourceReader();
    LoadStop stop;
    ReadMainSourceText("$I lib.inc=Abc_", "main.tms", stop);
    ASSERT_FALSE(stop.Stopped);
    // The text after "=" in the "$I" line replaces "?_" in the included lines, but not inside
    // quotes.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Abc_Count = 1", "PRINT \"?_\""}));
    // Entry 1 is the blank left by "$I", so entry 2 is the first included line; its file name
    // carries the directory where it was found.
    EXPECT_EQ(LineDebugInfo[2].FileName, "incdir\\lib.inc");
    IncludeDirectory.clear();
  }
  RemoveDirectoryA("incdir");
}

TEST(SourceReader, HeadersAndTildeConstants) {
  TempFile h("consts.h", "' comment\n{ pascal comment }\nRed = 255;\nBoth = ~Red + ~Red;\n"
                         "Name( = @F(x,;\nlower=7;\n");
  Load("$H consts.h\n"
       "a = ~Red\n"
       "b = ~BOTH\n"
       "c = ~Name(y)\n"
       "d = ~Name()\n"
       "e = ~GL_TRUE + ~gl_true\n"
       "PRINT \"~Red\" ; ~red\n"
       "s$ = \",)\" + ~Name()\n");
  // Names match in any case, and a value may hold further constants: ~BOTH becomes "~Red + ~Red"
  // and then "255 + 255". "Name(" is defined with its open parenthesis, so ~Name(y) gives
  // "@F(x,y)"; with no argument the comma left before ")" is dropped, while the quoted ",)" stays.
  // GL_TRUE is known without an entry in consts.h.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "a = 255", "b = 255 + 255", "c = @F(x,y)",
                                               "d = @F(x)", "e = 1 + 1", "PRINT \"~Red\" ; 255",
                                               "s$ = \",)\" + @F(x)"}));
  // The table is one string of ";NAME=value;" pieces with the names in upper case.
  EXPECT_NE(TildeConstantTable.find(";LOWER=7;"), std::string::npos);
}

// Constants have to be replaced before statements are split; in the other order both PRINTs would
// remain in one entry.
TEST(SourceReader, TildeValueWithColonSplitsTheStatement) {
  TempFile h("colon.h", "Two = PRINT 1 : PRINT 2;\n");
  Load("$H colon.h\n~Two\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "PRINT 1", "PRINT 2"}));
}

// "d" is kept although the only "$DEFINE A" stands in a section whose "c" is dropped: defines take
// effect even there. Symbols match in any case, and "$UNDEF A" then drops "g". The last section is
// left open to the end of the text.
TEST(SourceReader, ConditionalSections) {
  Load("$IFDEF INTERPRETER\n"
       "a\n"
       "$ELSE\n"
       "b\n"
       "$ENDIF\n"
       "$IFDEF B\n"
       "$DEFINE A\n"
       "c\n"
       "$ENDIF\n"
       "$IFDEF a\n"
       "d\n"
       "$IFNDEF win32\n"
       "e\n"
       "$ELSE\n"
       "f\n"
       "$ENDIF\n"
       "$ENDIF\n"
       "$UNDEF A\n"
       "$IFDEF A\n"
       "g\n"
       "$ENDIF\n"
       "$IFDEF COMPILER\n"
       "h\n");
  std::vector<std::string> kept;
  // Directives and dropped lines stay as empty entries, so that line positions hold; only the
  // texts that survive are compared.
  for (const std::string& l : Lines())
    if (!l.empty()) kept.push_back(l);
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "d", "f"}));
}

// With reading going on past errors, a stray "$ENDIF" leaves the sections at
// the outermost level: the nesting after it counts from there, and a later
// "$ELSE" never writes below the section stack.
TEST(SourceReader, StrayEndifWhenReadingGoesOn) {
  const int32_t level = Settings.ErrorLevel;
  Settings.ErrorLevel = -3;
  // "z" stays out because its outer section is off, whatever the inner "$ELSE" says. After the
  // second stray "$ENDIF" the first "$ELSE" turns the outermost level off, dropping "v", and the
  // next turns it on again for "u".
  Load("$ENDIF\n$IFDEF NOTDEF\n$IFDEF WIN32\n$ELSE\nz\n$ENDIF\n$ENDIF\nw\n"
       "$ENDIF\n$ELSE\nv\n$ELSE\nu\n");
  // The settings and the error number are global, so both are put back before the checks, for the
  // tests that follow.
  Settings.ErrorLevel = level;
  ErrorNumber = 0;
  std::vector<std::string> kept;
  for (const std::string& l : Lines())
    if (!l.empty()) kept.push_back(l);
  EXPECT_EQ(kept, (std::vector<std::string>{"w", "u"}));
}

TEST(SourceReader, ProcedureHeads) {
  Load("ERRORPROCS% = 1\nPROC x\nERRORPROC\nENDPROC\nSubClassProc\n");
  EXPECT_EQ(ErrorProcLine, 3);
  EXPECT_EQ(SubclassProcLine, 5);
}

// nested.h is refused for its "$H" alone, since other.h is never created and yet is not what gets
// reported. The length limit applies to the joined line: "a = " and 32765 characters make 32769,
// though each source line alone would fit.
TEST(SourceReader, LoadFailuresStopWithTheirBoxes) {
  TempFile nested("nested.h", "A = 1;\n$H other.h\n");
  TempFile self("self.inc", "$I self.inc\n");
  TempFile loop("loop.h", "Loop = ~Loop + 1;\n");
  struct Case { std::string source, caption, text; } cases[] = {
      {"x\n$I missing.inc", "INCLUDE-Datei nicht gefunden!", "Zeile  2: $I missing.inc"},
      {"$H missing.h", "HEADER-Datei nicht gefunden!", "Zeile  1: $H missing.h"},
      {"$H nested.h", "Tolvane", "HEADER-Verschachtelung verboten!"},
      {"a = ~NOWHERE", "T o l v a n e", "Definition im Header fehlt: NOWHERE"},
      {"a = ~ b", "T o l v a n e", "Definition im Header fehlt: "},
      {std::string(32768, 'x'), "T o l v a n e", "Zeile zu lang (max. 32767 Zeichen)!"},
      {"a = \\\n" + std::string(32765, 'x'), "T o l v a n e", "Zeile zu lang (max. 32767 Zeichen)!"},
      {"$I self.inc", "INCLUDE-Verschachtelung verboten!", "Zeile  1: $I self.inc"},
      {"$H loop.h\na = ~Loop", "T o l v a n e", "Endlose Ersetzung der Tilde-Konstanten: LOOP"},
  };
  // Messages show only the first 40 characters, as some sources are over 32000 long.
  for (const Case& c : cases) {
    LoadStop stop = Load(c.source);
    EXPECT_TRUE(stop.Stopped) << c.source.substr(0, 40);
    EXPECT_EQ(stop.Caption, c.caption) << c.source.substr(0, 40);
    EXPECT_EQ(stop.Text, c.text) << c.source.substr(0, 40);
  }
  // A long REM line is removed before the length check.
  EXPECT_FALSE(Load("REM " + std::string(40000, 'x')).Stopped);
}

TEST(SourceReader, BlockCommentRules) {
  struct Case { std::string line; bool openBefore; std::string out; bool openAfter; bool ok; } cases[] = {
      {"a /* b */ c /* d */ e", false, "a  c  e", false, true},
      {"a /* b", false, "a", true, true},
      {"still */ x", true, "x", false, true},
      {"no end", true, "", true, true},
      {"a */ b", false, "a */ b", false, false},
      {"\"/*\" x", false, "\"/*\" x", false, true},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    bool open = c.openBefore;
    EXPECT_EQ(StripBlockComment(line, open), c.ok) << c.line;
    EXPECT_EQ(line, c.out) << c.line;
    EXPECT_EQ(open, c.openAfter) << c.line;
  }
}

TEST(StartUp, CommandLineAndStartProcedure) {
  std::string file, proc;
  SplitProgramArgument("prog", file, proc);
  EXPECT_EQ(file, "prog.TOLMIC");
  EXPECT_EQ(proc, "");
  SplitProgramArgument("prog.tms", file, proc);
  EXPECT_EQ(file, "prog.tms");
  SplitProgramArgument("prog|Main", file, proc);
  EXPECT_EQ(file, "prog.TOLMIC");
  EXPECT_EQ(proc, "Main");
  // A bar in first place separates nothing and stays in the file name; the procedure is emptied,
  // not left at "Main" from the call before.
  SplitProgramArgument("|Main", file, proc);
  EXPECT_EQ(file, "|Main.TOLMIC");
  EXPECT_EQ(proc, "");

  Load("PROC mainx\nENDPROC\nPROC Main extra\nENDPROC\nproc  MAIN \nENDPROC\n");
  EXPECT_EQ(FindStartProcedure("Main"), 5);
  EXPECT_EQ(FindStartProcedure("nothing"), 0);
}

// Each argument fills the text, integer and float of one slot, counted from 1. Text that is no
// whole number gives the integer 0, so "1.5" is not cut to 1; "$10" is read as hexadecimal, 16.
TEST(StartUp, StartArgumentsFillSlots) {
  TParStack params;
  std::vector<std::string> args = {"5", "abc", "1.5", "$10"};
  EXPECT_EQ(FillStartArguments(args, params), 4);
  EXPECT_EQ(params.Slots[1].Text.Get(), "5");
  EXPECT_EQ(params.Slots[1].Int64, 5);
  EXPECT_EQ(params.Slots[1].Float, 5.0);
  EXPECT_EQ(params.Slots[2].Text.Get(), "abc");
  EXPECT_EQ(params.Slots[2].Int64, 0);
  EXPECT_EQ(params.Slots[3].Int64, 0);
  EXPECT_EQ(params.Slots[3].Float, 1.5);
  EXPECT_EQ(params.Slots[4].Int64, 16);
  std::vector<std::string> many(20, "7");
  TParStack full;
  // Only 15 slots are filled from the command line; the other five of the 20 arguments are dropped
  // and not counted.
  EXPECT_EQ(FillStartArguments(many, full), 15);
  EXPECT_EQ(full.Slots[15].Text.Get(), "7");
}
