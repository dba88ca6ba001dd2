// Unit tests of the compiler's coding pass: argument coding (operators,
// system variables, DEF references, function bytes and call forms, type
// letters), statement bytes, old statement forms, block targets and the
// errors of the pass.
#include "compiler_fixture.h"

namespace {

struct CodingCase {
  const char* Source;
  size_t Line;           // source line whose coded line is checked
  std::string Expected;  // its line data
};

std::string T(uint32_t line) { return Target(line); }

// Program line i is source line i - 1: the fixture puts "$P-" first.
const CodingCase kArgumentCases[] = {
    // Word and multi-character operators; strings stay text.
    {"PRINT a AND b", 1, "\xA2" "a\x15U4|b"},
    {"PRINT a and b", 1, "\xA2" "a\x15U4|b"},
    {"PRINT \"a AND b\", 1", 1, "\xA2\"a AND b\",1"},
    {"PRINT a MOD b, c OR d, e && f, g || h", 1, "\xA2" "a\x15M4|b,c\x15O3|d,e\x15U4|f,g\x15O3|h"},
    {"PRINT a & b, a | b, a $ b, a&b", 1, "\xA2" "a\x15" "a4|b,a\x15|3|b,a\x15$3|b,a&B"},
    {"PRINT a>>2, a<<2, a==b, a<>b, a >= b, a<=b", 1,
     "\xA2" "a\x15r4|2,a\x15l4|2,a\x15=2|b,a\x15#1|b,a\x15G1|b,a\x15L1|b"},
    {"PRINT x! != 1, x!=1", 1, "\xA2" "x!\x15#1|1,x!=1"},
    // Each form is replaced through the whole text before the next, in the
    // compiler's order: "==" before ">=", "<<" before "<>".
    {"PRINT a>==b, a<<>b", 1, "\xA2" "a>\x15=2|b,a\x15l4|>b"},
    {"PRINT a +% b, a -% b, a *% b, a /% b", 1,
     "\xA2" "a\x15" "d3|b,a\x15" "e3|b,a\x15" "b4|b,a\x15" "c4|b"},
    // Without the blank after them they are +, -, * and / before a system
    // variable.
    {"PRINT 2*%hwnd, 2+%hwnd, 2-%hwnd, 2/%hwnd, a+% b", 1,
     "\xA2" "2*%\x92,2+%\x92,2-%\x92,2/%\x92,a\x15" "d3|b"},
    // System variables by type character and byte; hex numbers and unknown
    // names stay text in upper case.
    {"PRINT %HWND, &hwnd, !Now", 1, "\xA2%\x92,&\x92,!\x6D"},
    {"PRINT $1f, $FF.5, &MEMBMP, %Unknown", 1, "\xA2$1F,$FF.5,&MEMBMP,%UNKNOWN"},
    // DEF constants: type character, 254 and the DEF line, also on the line itself.
    {"DEF %MAX 100\r\nPRINT %max+1", 2, "\xA2%\xFE" + T(2) + "+1"},
    {"DEF %MAX 100", 1, "\x83%\xFE" + T(2) + "100"},
    // Function bytes; the "(" is not written.
    {"PRINT LEN(a$) + Left$(b$, 2)", 1, "\xA2@\x96" "a$)+@\x37" "b$,2)"},
    {"PRINT %(1)", 1, "\xA2@\x25" "1)"},
    // Old names become family calls with their member text.
    {"@CreateButton(h, t$, 1, 2, 3, 4)", 1, "\x40@\x1C\"BUTTON\",h,t$,1,2,3,4)"},
    {"@Date$()", 1, "\x40@\xCA\"GETDATE\",)"},
    {"x = MoveListToEdit(1, 2)", 1, "\xCE" "x=@\x64\"LISTTOHANDLE\",1,2)"},
    {"@DbOpen(\"x\")", 1, "\x40@\xD2\"OPEN\",\"x\")"},
    {"PRINT List$(3)", 1, "\xA2@\xB7\"$\",3)"},
    {"PRINT Array(INT 1, 2), Array(WIDESTRING 1)", 1, "\xA2@\xDB" "I|1,2),@\xDB" "W|1)"},
    // Type letters of declarations.
    {"DECLARE STRING s, INT i", 1, "\xCC" "S|s,I|i"},
    {"PARAMETERS LONG a, QUAD b, WIDESTRING c", 1, "\xCF" "L|a,Q|b,W|c"},
    // Names that are no built-in function.
    {"PRINT Foo(1)", 1, "\xA2@f\"FOO\",1)"},
    {"DEF @Twice(x) = x * 2\r\nPRINT twice(3)", 2, "\xA2@\xFF" + T(2) + "3)"},
    {"PRINT Sq(3)\r\nPROC Sq\r\nENDPROC", 1, "\xA2@\x14" + T(3) + "3)"},
    {"PRINT obj#.Draw(1)", 1, "\xA2@\x13OBJ#.DRAW:1)"},
    {"PRINT a#[i].m(Len(x))", 1, "\xA2@\x13" "A#[i].m:@\x96x))"},
    {"PRINT ProcAddr(\"Cb\", 2)\r\nPROC Cb\r\nENDPROC", 1, "\xA2@\x11" "3,2)"},
    {"PRINT ProcAddr(Nope, 2)", 1, "\xA2@\x11,2)"},
    // No calls in structure and class declarations.
    {"STRUCT S = name$(20), x%", 1, "\x36S=name$(20),x%"},
    {"CLASS C = x%, #m@\r\nPROC C.M\r\nENDPROC", 1, "\x31" "C=X%,M_3@"},
};

const CodingCase kStatementCases[] = {
    {"PRINT 0\r\n\r\nPRINT 1", 2, "'"},
    {"REM note", 1, "'"},
    {"TRACEON", 1, "'"},
    {"$O+", 1, "'"},
    {"Loop:", 1, "\xFELOOP:"},
    {"MyProc 1, 2\r\nPROC MyProc\r\nENDPROC", 1, "\xFF" + T(3) + "1,2"},
    {"MyProc 1, 2\r\nPROC myProc\r\nENDPROC", 2, "\x8F" + T(4) + "MYPROC"},
    {"Foo (1)", 1, "\x40@f\"FOO\",1)"},
    {"CASE 1 : PRINT 1", 1, "\x81" "1"},
    {"CASE 1 : PRINT 1", 2, "\xA2" "1"},
    {"INC a", 1, "\xD2" "a"},
    {"ADD a, 2", 1, "\xD2" "a,2"},
    {"CLOSERW 1", 1, "\xE8" "1"},
    {"GOTO x", 1, "\x8D" "x"},
    // Old statement forms.
    {"CHARSET 2", 1, "\x40@\x18\"Charset\",2)"},
    {"DBCREATE \"t.dbf\" > \"t.def\"", 1, "\x40@\xD2\"Create\",\"t.dbf\",\"t.def\")"},
    {"DIM$ 10", 1, "\xD1_SYSList$[],10"},
    {"LIST$ 3 = \"a\"", 1, "\xCE_SYSLIST$[3]=\"a\""},
    {"SETCURSEL h, 2", 1, "\x40@\x70" "h,2,\"\")"},
};

}  // namespace

TEST_F(CompilerTest, ArgumentCoding) {
  for (const CodingCase& c : kArgumentCases)
    EXPECT_EQ(CodedLine(c.Source, c.Line), c.Expected) << c.Source;
}

TEST_F(CompilerTest, StatementCoding) {
  for (const CodingCase& c : kStatementCases)
    EXPECT_EQ(CodedLine(c.Source, c.Line), c.Expected) << c.Source;
}

TEST_F(CompilerTest, IfElseIfElseTargetsNameTheLineBeforeThePartner) {
  const std::vector<std::string> lines = CodedLines(
      "IF a\r\nPRINT 1\r\nELSEIF b\r\nIF c\r\nELSE\r\nENDIF\r\nELSE\r\nPRINT 2\r\nENDIF");
  const std::vector<std::string> expected = {
      "\x85" + T(3) + "a", "\xA2" "1",       "\xF3" + T(7) + "b", "\x85" + T(5) + "c",
      "\x86" + T(6),       "\x84",           "\x86" + T(9),       "\xA2" "2",
      "\x84",              "\x02"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CompilerTest, LoopsAndBreakTargetThePartnerLine) {
  const std::vector<std::string> lines = CodedLines(
      "WHILE a\r\nFOR i = 1 TO 3\r\nBREAK\r\nENDFOR\r\nBREAK\r\nWEND\r\n"
      "REPEAT\r\nBREAK\r\nUNTIL x\r\nWHILE b\r\nENDWHILE");
  const std::vector<std::string> expected = {
      "\x88" + T(7) + "a", "\xF8" + T(5) + "i=1TO3", "\x3C" + T(5), "\xF9",
      "\x3C" + T(7),       "\x8A",                   "\x2B",        "\x3C" + T(10),
      "\x2A" "x",          "\x88" + T(12) + "b",     "\x8A",        "\x02"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CompilerTest, CaseTargetsNameTheLineBeforeTheNextCase) {
  const std::vector<std::string> lines = CodedLines(
      "SELECT x\r\nCASEOF 1\r\nPRINT 1\r\nCASEOF 2\r\nOTHERWISE\r\nPRINT 3\r\nENDSELECT");
  const std::vector<std::string> expected = {
      "\x79" "x", "\x7A" + T(4) + "1", "\xA2" "1", "\x7A" + T(5) + "2",
      "\x5D" + T(7), "\xA2" "3",       "\x75",     "\x02"};
  EXPECT_EQ(lines, expected);
}

TEST_F(CompilerTest, DeeplyNestedBlocksFindTheirPartners) {
  // 30,000 IF blocks inside each other, each with an ELSE, in a loop in a
  // procedure. Source line s is program line s + 1 and coded line s - 1.
  constexpr uint32_t depth = 30000;
  std::string source = "PROC P\r\nWHILE a\r\n";
  for (uint32_t j = 0; j < depth; ++j) source += "IF a\r\n";
  for (uint32_t i = 0; i < depth; ++i) source += "ELSE\r\nENDIF\r\n";
  source += "BREAK\r\nWEND\r\nENDPROC";
  const std::vector<std::string> lines = CodedLines(source);
  ASSERT_EQ(lines.size(), 3 * depth + 6);
  // IF j (source line 3 + j) pairs with ELSE depth - 1 - j, whose program
  // line is 2 * depth + 2 * (depth - 1 - j) + 4; ELSE i pairs with the ENDIF
  // after it.
  uint32_t wrong = 0;
  for (uint32_t j = 0; j < depth; ++j) {
    const uint32_t elseLine = depth + 2 * (depth - 1 - j) + 4;
    wrong += lines[2 + j] != "\x85" + T(elseLine - 1) + "a";
    wrong += lines[elseLine - 2] != "\x86" + T(elseLine);
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(lines[0], "\x8F" + T(3 * depth + 6) + "P");
  EXPECT_EQ(lines[1], "\x88" + T(3 * depth + 5) + "a");
  EXPECT_EQ(lines[3 * depth + 2], "\x3C" + T(3 * depth + 5));
}

TEST_F(CompilerTest, NothingIsCodedAfterProgEnd) {
  EXPECT_EQ(CodedLines("PRINT 1\r\nPROGEND\r\nPRINT 2"),
            (std::vector<std::string>{"\xA2" "1", "\x02"}));
}

TEST_F(CompilerTest, CompileErrorsEndWithExitCode2AndTheirText) {
  struct ErrorCase {
    const char* Source;
    const char* Console;
  };
  const ErrorCase cases[] = {
      {"PRINT 1\r\nENDIF", "\r\nFEHLER: IF oder IFNOT fehlt!\r\nZeile       2 in t.tms: \r\nENDIF\r\n"},
      {"IF a\r\nPRINT 1", "\r\nFEHLER: ENDIF bzw. ELSE nicht gefunden!\r\nZeile       1 in t.tms: \r\nIF a\r\n"},
      {"IF a\r\nELSE", "FEHLER: ENDIF nicht gefunden!"},
      {"IF a\r\nPROGEND\r\nENDIF", "FEHLER: ENDIF nicht gefunden!"},
      {"SELECT x", "FEHLER: ENDSELECT nicht gefunden!"},
      {"SELECT x\r\nCASEOF 1", "FEHLER: ENDSELECT bzw. OTHERWISE nicht gefunden!"},
      {"CASEOF 1", "FEHLER: SELECT fehlt!"},
      {"WHILE a", "FEHLER: ENDWHILE nicht gefunden!"},
      {"WEND", "FEHLER: WHILE, WHILELOOP oder WHILENOT fehlt!"},
      {"FOR i = 1 TO 2", "FEHLER: ENDFOR nicht gefunden!"},
      {"ENDFOR", "FEHLER: FOR oder FOREACH fehlt!"},
      {"PROC x", "FEHLER: ENDPROC nicht gefunden!"},
      {"ENDPROC", "FEHLER: PROC fehlt!"},
      {"FOO bar", "FEHLER: Befehl unbekannt: FOO"},
      {"$else", "FEHLER: Befehl unbekannt: $ELSE"},
      {"CLASS C = x%, m@", "FEHLER: Methode fehlt: C.M"},
      {"CLASS C", "FEHLER: Fehler in Struktur- oder Klassendefinition: C"},
      {"PRINT 1 : $DEFINE X", "FEHLER: Direktiven sind nur am Zeilenanfang erlaubt!"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(CompileFails(c.Source), 2) << c.Source;
    EXPECT_NE(Console().find(c.Console), std::string::npos) << c.Source << "\n" << Console();
  }
}

TEST_F(CompilerTest, ErrorsReportedThroughTheSharedReporting) {
  const std::pair<const char*, int> cases[] = {
      {"PRINT \"abc", 238}, {"PRINT (1", 255}, {"PRINT @(1)", 101}, {"*/ x", 159}};
  for (const auto& [source, number] : cases) {
    EXPECT_EQ(CompileFails(source), 2) << source;
    EXPECT_EQ(ErrorNumber, number) << source;
  }
}

// DEF references grow "%A" to six bytes: a source line well within the limit
// codes to more than 32767 bytes, which the runtime would refuse.
TEST_F(CompilerTest, CodedLineLongerThanTheLimitIsError902) {
  std::string line = "PRINT 0";
  for (int i = 0; i < 8000; ++i) line += ",%A";
  EXPECT_EQ(CompileFails("DEF %A 1\r\n" + line), 2);
  EXPECT_NE(Console().find("FEHLER: Zeile zu lang (max. 32767 Zeichen)!\r\nZeile       2"),
            std::string::npos);
}
