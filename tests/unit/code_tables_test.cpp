// Unit tests of the code lists (statements, functions, system variables,
// operators): the counts and codes they must hold, the names that share a
// code, the codes that stay unused, the lookups by name and by code, and the
// report of a handler that is not written yet.
#include <windows.h>  // first, so that its ERROR macro meets the lists

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/codes/code_names.h"
#include "core/codes/handlers.h"
#include "core/codes/not_yet_built.h"
#include "core/error_reporting.h"
#include "core/operator_list.h"

namespace {

enum class LineKind { Chain, Early, NoName, Plain, Param, Old };

struct TLine {
  std::string Name;
  int Code;
  std::string Handler;  // empty for lines without a handler
  LineKind Kind;
};

const std::vector<TLine> StatementLines = {
#define STATEMENT(id, name, code, handler) {name, code, #handler, LineKind::Chain},
#define EARLY_STATEMENT(id, name, code, handler) {name, code, #handler, LineKind::Early},
#define CODE_STATEMENT(id, text, code) {text, code, "", LineKind::NoName},
#include "core/codes/statements.def"
};

const std::vector<TLine> FunctionLines = {
#define FUNCTION(name, code, handler) {name, code, #handler, LineKind::Plain},
#define PARAM_FUNCTION(name, code, handler) {name, code, #handler, LineKind::Param},
#define OLD_FUNCTION(name, code) {name, code, "", LineKind::Old},
#include "core/codes/functions.def"
};

const std::vector<TLine> SysvarLines = {
#define SYSVAR(name, code, handler) {name, code, #handler, LineKind::Plain},
#include "core/codes/sysvars.def"
};

// Taking every handler's address makes the program link each one: a real
// handler from the libraries or the build's stand-in for it.
void (*const StatementHandlers[])(TInterpretState&) = {
#define STATEMENT(id, name, code, handler) &handler,
#include "core/codes/statements.def"
};
void (*const FunctionHandlers[])(TFunctionCall&) = {
#define FUNCTION(name, code, handler) &handler,
#include "core/codes/functions.def"
};
void (*const SysvarHandlers[])() = {
#define SYSVAR(name, code, handler) &handler,
#include "core/codes/sysvars.def"
};

std::vector<TLine> Only(const std::vector<TLine>& lines, std::set<LineKind> kinds) {
  std::vector<TLine> out;
  for (const TLine& line : lines)
    if (kinds.count(line.Kind)) out.push_back(line);
  return out;
}

std::set<int> CodesOf(const std::vector<TLine>& lines) {
  std::set<int> codes;
  for (const TLine& line : lines) codes.insert(line.Code);
  return codes;
}

// The names of every code that more than one line names.
std::map<int, std::set<std::string>> SharedCodes(const std::vector<TLine>& lines) {
  std::map<int, std::set<std::string>> byCode, shared;
  for (const TLine& line : lines) byCode[line.Code].insert(line.Name);
  for (const auto& [code, names] : byCode)
    if (names.size() > 1) shared[code] = names;
  return shared;
}

std::set<int> Range(int from, int to) {
  std::set<int> codes;
  for (int c = from; c <= to; ++c) codes.insert(c);
  return codes;
}

std::set<int> Without(std::set<int> codes, const std::set<int>& removed) {
  for (int c : removed) codes.erase(c);
  return codes;
}

// No name twice in a list, and every code's lines run one handler (code 39
// excepted: a line that does nothing in compiled code, while the interpreter
// runs its directives and TRACEON/TRACEOFF).
void ExpectNamesUniqueAndOneHandlerPerCode(const std::vector<TLine>& lines) {
  std::set<std::string> names;
  std::map<int, std::string> handlerOfCode;
  for (const TLine& line : lines) {
    EXPECT_TRUE(names.insert(line.Name).second) << line.Name << " twice";
    EXPECT_GE(line.Code, 0) << line.Name;
    EXPECT_LE(line.Code, 255) << line.Name;
    if (line.Handler.empty() || line.Code == 39) continue;
    auto [it, fresh] = handlerOfCode.emplace(line.Code, line.Handler);
    EXPECT_EQ(it->second, line.Handler) << "code " << line.Code << " at " << line.Name;
  }
}

TEST(CodeTables, StatementCountsAndCodes) {
  const auto keywords = Only(StatementLines, {LineKind::Chain, LineKind::Early});
  std::vector<TLine> tableKeywords;  // the keywords of the codes other than 39 and 64
  for (const TLine& line : keywords)
    if (line.Code != 39 && line.Code != 64) tableKeywords.push_back(line);
  EXPECT_EQ(tableKeywords.size(), 217u);
  EXPECT_EQ(CodesOf(tableKeywords).size(), 205u);
  EXPECT_EQ(Only(StatementLines, {LineKind::Chain}).size(), 185u);
  EXPECT_EQ(Only(StatementLines, {LineKind::Early}).size(), 41u);
  EXPECT_EQ(CodesOf(Only(StatementLines, {LineKind::NoName})), (std::set<int>{39, 254, 255}));

  // Every code 2..255 is used except the ones never written.
  std::set<int> neverWritten = Range(3, 29);
  for (int c : {32, 33, 34, 35, 36, 37, 40, 41, 58, 76, 77, 90, 196, 197, 198, 199, 200, 203})
    neverWritten.insert(c);
  EXPECT_EQ(CodesOf(StatementLines), Without(Range(2, 255), neverWritten));

  const std::map<int, std::set<std::string>> shared = {
      {39, {"(no action)", "$O+", "$O-", "$B", "$D", "REM", "SETLFN", "TRACEON", "TRACEOFF"}},
      {45, {"LOADBMP", "DRAWEXTBMP", "DRAWPIC"}},
      {46, {"LOADSIZEDBMP", "DRAWSIZEDEXTBMP", "DRAWSIZEDPIC"}},
      {138, {"WEND", "ENDWHILE"}},
      {173, {"DRAWPROGICON", "DRAWLIBICON", "DRAWICON", "DRAWSYSICON", "DRAWEXTICON"}},
      {210, {"INC", "ADD"}},
      {211, {"DEC", "SUB"}},
      {232, {"CLOSE", "CLOSERW"}}};
  EXPECT_EQ(SharedCodes(StatementLines), shared);
  ExpectNamesUniqueAndOneHandlerPerCode(StatementLines);
}

TEST(CodeTables, FunctionCountsAndCodes) {
  EXPECT_EQ(FunctionLines.size(), 233u);
  EXPECT_EQ(CodesOf(FunctionLines).size(), 227u);
  EXPECT_EQ(Only(FunctionLines, {LineKind::Plain}).size(), 226u);
  EXPECT_EQ(CodesOf(Only(FunctionLines, {LineKind::Param})), (std::set<int>{33, 36, 37, 38}));
  // 17..253 without the special codes (method, user procedure, imported
  // function) and the ones never written.
  EXPECT_EQ(CodesOf(FunctionLines),
            Without(Range(17, 253), {19, 20, 32, 34, 35, 39, 102, 187, 217, 218}));
  const std::map<int, std::set<std::string>> shared = {
      {101, {"MOVELISTTOEDIT", "MOVELISTTOLIST", "MOVELISTTOCHOICE"}},
      {106, {"DELETESTRING", "DELETECHOICE"}},
      {108, {"GETLINECOUNT", "GETCOUNT"}},
      {110, {"GETLINE$", "GETSTRING$"}},
      {113, {"ADDSTRING", "ADDCHOICE"}}};
  EXPECT_EQ(SharedCodes(FunctionLines), shared);
  ExpectNamesUniqueAndOneHandlerPerCode(FunctionLines);
}

TEST(CodeTables, SysvarCountsAndCodes) {
  EXPECT_EQ(SysvarLines.size(), 153u);
  std::vector<TLine> coded;
  for (const TLine& line : SysvarLines)
    if (line.Code != 0) coded.push_back(line);
  EXPECT_EQ(coded.size(), 152u);
  EXPECT_EQ(CodesOf(coded), Range(104, 253));
  const std::map<int, std::set<std::string>> shared = {{146, {"%HWND", "&HWND"}},
                                                       {180, {"%MWND", "&MWND"}}};
  EXPECT_EQ(SharedCodes(coded), shared);
  ExpectNamesUniqueAndOneHandlerPerCode(SysvarLines);
}

// The operator list: its operators, those the compiler codes, the letters
// that several forms share, and the ends of the scanning order and of the
// coding order.
TEST(CodeTables, OperatorCountsAndLetters) {
  EXPECT_EQ(OperatorCount, 28u);
  EXPECT_EQ(CodedOperatorCount(), 19u);
  std::map<char, std::set<std::string>> byLetter, shared;
  std::map<int, std::string> byStep;
  for (const TOperator& op : OperatorList) {
    byLetter[op.Letter].insert(op.Text);
    byStep[op.CodingStep] = op.Text;
  }
  for (const auto& [letter, forms] : byLetter)
    if (forms.size() > 1) shared[letter] = forms;
  const std::map<char, std::set<std::string>> expected = {
      {'#', {"<>", "!="}}, {'=', {"==", "="}}, {'O', {"OR ", "|| "}}, {'U', {"AND ", "&& "}}};
  EXPECT_EQ(shared, expected);
  EXPECT_STREQ(OperatorList[0].Text, "<>");
  EXPECT_STREQ(OperatorList[OperatorCount - 1].Text, "$ ");
  EXPECT_EQ(byStep[1], "AND ");
  EXPECT_EQ(byStep[19], "/% ");
}

// The order of the lines is the comparison order: its ends and a few fixed
// points.
TEST(CodeTables, ComparisonOrder) {
  const auto early = Only(StatementLines, {LineKind::Early});
  const auto chain = Only(StatementLines, {LineKind::Chain});
  EXPECT_EQ(early.front().Name, "$O+");
  EXPECT_EQ(early.back().Name, "TRACEOFF");
  EXPECT_EQ(chain.front().Name, "REPAINT");
  EXPECT_EQ(chain.back().Name, "ARRDEL");
  // Every early line comes before the first chain line.
  size_t lastEarly = 0, firstChain = StatementLines.size();
  for (size_t i = 0; i < StatementLines.size(); ++i) {
    if (StatementLines[i].Kind == LineKind::Early) lastEarly = i;
    if (StatementLines[i].Kind == LineKind::Chain && i < firstChain) firstChain = i;
  }
  EXPECT_LT(lastEarly, firstChain);

  const auto plain = Only(FunctionLines, {LineKind::Plain});
  EXPECT_EQ(plain.front().Name, "PWD$");
  EXPECT_EQ(plain[58].Name, "MID$");  // entry 59
  EXPECT_EQ(plain.back().Name, "MIDI");
  EXPECT_EQ(SysvarLines.front().Name, "$CURRENTDIR");
  EXPECT_EQ(SysvarLines[25].Name, "&MEMBMP");  // entry 26
  EXPECT_EQ(SysvarLines.back().Name, "%WINLEFT");
}

TEST(CodeTables, CodeOfName) {
  struct Case {
    int (*lookup)(std::string_view);
    const char* name;
    int code;
  };
  const Case cases[] = {
      {StatementCodeOf, "PRINT", 162},      {StatementCodeOf, "IF", 133},
      {StatementCodeOf, "FOR", 248},        {StatementCodeOf, "LET", 206},
      {StatementCodeOf, "WEND", 138},       {StatementCodeOf, "ENDWHILE", 138},
      {StatementCodeOf, "ADD", 210},        {StatementCodeOf, "CLOSERW", 232},
      {StatementCodeOf, "DRAWSYSICON", 173}, {StatementCodeOf, "PROGEND", 2},
      {StatementCodeOf, "@", 64},           {StatementCodeOf, "TRACEON", 39},
      {StatementCodeOf, "$B", 39},          {StatementCodeOf, "DEF", 131},
      // Whole upper-case words only; rewritten and unknown keywords have no code.
      {StatementCodeOf, "DRAWICONX", -1},   {StatementCodeOf, "print", -1},
      {StatementCodeOf, "EXECUTE", -1},     {StatementCodeOf, "CHARSET", -1},
      {StatementCodeOf, "(label line)", -1}, {StatementCodeOf, "", -1},
      {FunctionCodeOf, "MID$", 147},        {FunctionCodeOf, "GETCOUNT", 108},
      {FunctionCodeOf, "GETLINECOUNT", 108}, {FunctionCodeOf, "ADDCHOICE", 113},
      {FunctionCodeOf, "$", 36},            {FunctionCodeOf, "!", 33},
      {FunctionCodeOf, "PROCADDR", 17},     {FunctionCodeOf, "MOVELISTTOEDIT", 101},
      {FunctionCodeOf, "MID", -1},          {FunctionCodeOf, "", -1},
      {SysvarCodeOf, "%HWND", 146},         {SysvarCodeOf, "&HWND", 146},
      {SysvarCodeOf, "%ERRNUMBER", 187},    {SysvarCodeOf, "!BMPF", 253},
      {SysvarCodeOf, "$CURRENTDIR", 104},   {SysvarCodeOf, "&MEMBMP", -1},
      {SysvarCodeOf, "HWND", -1},           {SysvarCodeOf, "%hwnd", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookup(c.name), c.code) << c.name;
}

TEST(CodeTables, NameOfCode) {
  struct Case {
    const char* (*lookup)(int);
    int code;
    const char* name;  // nullptr: no name
  };
  const Case cases[] = {
      {StatementNameOf, 162, "PRINT"},        {StatementNameOf, 138, "WEND"},
      {StatementNameOf, 39, "(no action)"},   {StatementNameOf, 254, "(label line)"},
      {StatementNameOf, 255, "(procedure call)"}, {StatementNameOf, 64, "@"},
      {StatementNameOf, 3, nullptr},          {StatementNameOf, 0, nullptr},
      {FunctionNameOf, 147, "MID$"},          {FunctionNameOf, 36, "$"},
      {FunctionNameOf, 19, nullptr},          {FunctionNameOf, 256, nullptr},
      {SysvarNameOf, 146, "%HWND"},           {SysvarNameOf, 253, "!BMPF"},
      {SysvarNameOf, 0, nullptr},             {SysvarNameOf, 254, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = c.lookup(c.code);
    if (c.name == nullptr)
      EXPECT_EQ(name, nullptr) << c.code;
    else
      EXPECT_STREQ(name, c.name) << c.code;
  }
}

// The statement codes keep their values even where a keyword is a Windows
// macro (ERROR).
TEST(CodeTables, StatementCodeNames) {
  EXPECT_EQ(STMT_PRINT, 162);
  EXPECT_EQ(STMT_ERROR, 158);
  EXPECT_EQ(STMT_WEND, STMT_ENDWHILE);
  EXPECT_EQ(STMT_EXPRESSION, 64);
  EXPECT_EQ(STMT_LABEL_LINE, 254);
}

TEST(CodeTables, EveryHandlerLinks) {
  for (auto h : StatementHandlers) EXPECT_NE(h, nullptr);
  for (auto h : FunctionHandlers) EXPECT_NE(h, nullptr);
  for (auto h : SysvarHandlers) EXPECT_NE(h, nullptr);
}

// A handler not written yet reports its name as unknown in its name space.
TEST(CodeTables, NotYetBuiltReportsUnknownName) {
  const TSettings saved = Settings;
  Settings.ErrorLevel = -3;  // record only
  struct Case {
    CodeSpace space;
    const char* name;
    int number;
  };
  const Case cases[] = {{CodeSpace::Statement, "PRINT", 102},
                        {CodeSpace::Function, "MID$", 101},
                        {CodeSpace::SystemVar, "%ERRNUMBER", 100}};
  for (const Case& c : cases) {
    ErrorNumber = 0;
    NotYetBuilt(c.space, c.name);
    EXPECT_EQ(ErrorNumber, c.number) << c.name;
    EXPECT_EQ(ErrorText, c.name);
  }
  ErrorNumber = 0;
  Settings = saved;
}

}  // namespace
