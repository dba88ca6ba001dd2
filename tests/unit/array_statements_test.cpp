// Unit tests of whole-array assignment (copy, fill with &INDEX, list), MAT,
// ARRINS, ARRDEL, INC and DEC, and of RETURN handing back an array that
// belongs to another frame. Programs run through the executor; each case
// reads an array or variable back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/area_record.h"
#include "core/codes/handlers.h"
#include "core/function_dispatch.h"
#include "core/message_table.h"
#include "core/upcalls.h"
#include "exec/upcall_setup.h"
#include "tests/unit/exec_fixture.h"
#include "tests/unit/statement_fixture.h"

namespace {

// Uses %g, which keeps at most six significant digits and drops trailing zeros, so 3.0 reads "3"
// and 0.5 reads "0.5". Expected float lists have to be written in that form.
std::string Shortest(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The elements of the newest array of that name, joined by ",": hash
// entries as key=value, floats in their text form.
std::string Elements(const std::string& upperName) {
  const int32_t i = FindArrayNewest(upperName);
  if (i == 0 || !ArrayTable[size_t(i)].Storage) return "<none>";
  const TVarArr& a = ArrayTable[size_t(i)];
  const TArrStorage& s = *a.Storage;
  std::string out;
  bool first = true;
  // The flag is needed because the text so far may still be empty after an element was added.
  // Testing out.empty() would lose the leading commas of lists such as ",,aa", whose first two
  // elements are empty texts.
  auto add = [&](const std::string& text) {
    if (!first) out += ',';
    out += text;
    first = false;
  };
  // Each element type has its own vector in the storage, and the type character tells which one is
  // in use. Memory areas fall to the default and give "<type>", so tests on them check errors or
  // the records directly.
  switch (a.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: for (int32_t v : s.IntArr) add(std::to_string(v)); break;
    case TypeChar::Quad: for (int64_t v : s.QudArr) add(std::to_string(v)); break;
    case TypeChar::Float: for (double v : s.DblArr) add(Shortest(v)); break;
    case TypeChar::Single: for (float v : s.F32Arr) add(Shortest(v)); break;
    case TypeChar::String: for (const TVarText& v : s.StrArr) add(v.Get()); break;
    // An entry without a value still prints its "=", as in "k2=". Entries come out in storage
    // order, and equal keys are not merged.
    case TypeChar::Hash: for (const THashStr& e : s.ASSArr) add(e.Key + "=" + e.Value.Get()); break;
    default: return "<type>";
  }
  return out;
}

// One program, an array read back afterwards, and the first error.
struct ArrayCase {
  const char* title;
  std::vector<std::string> program;
  const char* array;      // upper-cased name
  const char* elements;   // joined by ","
  int error = 0;
  const char* errorText = nullptr;  // not compared when null
  // Count is kept apart from the number of stored elements: after ARRINS or ARRDEL the two can
  // differ, so a case that gives both checks two separate things.
  int32_t count = -1;               // Count of the array; not compared when -1
};

// Programs run with the real function and system-variable dispatchers.
class ArrayStatements : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    // The base fixture is set up first, then the upcalls are pointed at the real dispatchers.
    // Upcalls is global, so TearDown puts the two default handlers back for tests that run later
    // in the same process.
    InstallUpcalls();
  }
  void TearDown() override {
    ExecTest::TearDown();
    Upcalls.CallFunction = DefaultCallFunction;
    Upcalls.GetSystemVar = DefaultGetSystemVar;
  }
  void RunCases(const std::vector<ArrayCase>& cases) {
    for (const ArrayCase& c : cases) {
      SCOPED_TRACE(c.title);
      // Cases expecting error 0 stand after failing ones in the same table, so they rely on every
      // run starting without the previous error or arrays.
      RunProgram(c.program);
      EXPECT_EQ(ErrorNumber, c.error);
      if (c.errorText) {
        EXPECT_EQ(ErrorText, c.errorText);
      }
      EXPECT_EQ(Elements(c.array), c.elements);
      if (c.count >= 0) {
        const int32_t i = FindArrayNewest(c.array);
        // Index 0 would mean there is no array whose Count could be compared. This assertion
        // leaves RunCases, so the remaining cases of the table are skipped, whereas a failed
        // EXPECT lets them go on.
        ASSERT_GT(i, 0);
        EXPECT_EQ(ArrayTable[size_t(i)].Count, c.count);
      }
    }
  }
};

TEST_F(ArrayStatements, WholeArrayAssignment) {
  const std::string five = "L$[] = \"a\", \"b\", \"c\", \"d\", \"e\"";
  // A declared bound is the highest index, counted from 0: M%[2, 3] has 3 * 4 = 12 elements and
  // q²[2] has three. In the list case &INDEX is the item's position, so the items give 0 + 10 = 10
  // and 1 + 20 = 21. Literals such as "a\xFE" "1" are split because a hex escape would otherwise
  // swallow the digit after it. The last case stores -1 although it reports an error, so that
  // error does not stop the assignment.
  RunCases({
      {"fill of a static array", {"DECLARE M%[2, 3]", "M%[] = 5"}, "M%",
       "5,5,5,5,5,5,5,5,5,5,5,5", 0, nullptr, 12},
      {"&INDEX is the storage position", {"DECLARE M%[2, 3]", "M%[] = &INDEX * 2"}, "M%",
       "0,2,4,6,8,10,12,14,16,18,20,22"},
      {"a list replaces the elements", {"DECLARE L$[]", five, "L$[] = \"x\", \"y\", \"z\""}, "L$",
       "x,y,z", 0, nullptr, 3},
      {"a single value fills the existing elements", {"DECLARE L$[]", five, "L$[] = \"q\""}, "L$",
       "q,q,q,q,q", 0, nullptr, 5},
      {"fill of an empty dynamic array", {"DECLARE L$[]", "L$[] = \"q\""}, "L$", "", 0, nullptr, 0},
      {"only a top-level comma makes a list",
       {"DECLARE L$[]", "L$[] = \"a\", \"b\"", "L$[] = \"x\"; \"y\""}, "L$", "x,x"},
      {"a comma inside a call is no list",
       {"DECLARE L$[]", "L$[] = \"a\", \"b\"", "L$[] = SECOND$(\"x\", \"y\")", "PROC SECOND$",
        "RETURN $(2)", "ENDPROC"},
       "L$", "y,y"},
      {"&INDEX in list items", {"DECLARE L%[]", "L%[] = &INDEX + 10, &INDEX + 20"}, "L%", "10,21"},
      {"hash list at the default separator",
       {"DECLARE HASH h[]", "h[] = \"k1\xFEv1\", \"k2\""}, "H", "k1=v1,k2=", 0, nullptr, 2},
      {"hash fill",
       {"DECLARE HASH h[]", "h[] = \"a\xFE" "1\", \"b\xFE" "2\"", "h[] = KV$(&INDEX)", "PROC KV$",
        "RETURN \"k\xFE\" + $(1)", "ENDPROC"},
       "H", "k=0,k=1"},
      {"64-bit fill", {"DECLARE q²[2]", "q²[] = 4000000000 + &INDEX"}, "Q²",
       "4000000000,4000000001,4000000002"},
      {"copy of a dynamic array",
       {"DECLARE L%[], M%[]", "M%[] = 1, 2, 3", "L%[] = 9", "L%[] = M%[]"}, "L%", "1,2,3", 0,
       nullptr, 3},
      {"copy of a static array", {"DECLARE A![1, 1], B![1, 1]", "B![] = &INDEX + 0.5", "A![] = B![]"},
       "A!", "0.5,1.5,2.5,3.5"},
      {"copy of an array onto itself", {"DECLARE L$[]", "L$[] = \"a\", \"b\"", "L$[] = L$[]"}, "L$",
       "a,b"},
      {"a static target takes no list", {"DECLARE A%[3]", "A%[] = 1, 2"}, "A%", "0,0,0,0",
       Err::ArrayNotDynamic},
      {"dynamic source, static target", {"DECLARE A%[3], B%[]", "B%[] = 1, 2", "A%[] = B%[]"},
       "A%", "0,0,0,0", Err::ArrayAssignTypeMismatch, "A%[]"},
      {"different type characters", {"DECLARE A%[3], B&[3]", "A%[] = B&[]"}, "A%", "0,0,0,0",
       Err::ArrayAssignTypeMismatch, "A%[]"},
      {"different bounds", {"DECLARE A%[3], B%[4]", "B%[] = 1", "A%[] = B%[]"}, "A%", "0,0,0,0",
       Err::ArrayAssignTypeMismatch, "A%[]"},
      {"&INDEX after an assignment", {"DECLARE A%[1], X%", "A%[] = 1", "X% = &INDEX"}, "A%", "1,1",
       Err::IndexOutsideArrayAssign},
      {"&INDEX outside any assignment", {"DECLARE A%[1]", "A%[0] = &INDEX"}, "A%", "-1,0",
       Err::IndexOutsideArrayAssign},
  });
}

// These cases do not use RunCases because Elements has no text form for memory areas. Copy and
// fill end with the same error number, so only the error text tells the two forms apart.
TEST_F(ArrayStatements, WholeArrayAssignmentOfMemoryAreas) {
  struct {
    const char* title;
    std::vector<std::string> program;
    int error;
    const char* errorText;
  } cases[] = {
      {"list", {"DECLARE M#[]", "M#[] = 1, 2"}, Err::DynamicAreaArray, "1"},
      {"copy", {"DECLARE M#[2], N#[2]", "M#[] = N#[]"}, Err::ArrayAssignNotHere, ""},
      {"fill", {"DECLARE M#[2]", "M#[] = 0"}, Err::ArrayAssignNotHere, "M#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    RunProgram(c.program);
    EXPECT_EQ(ErrorNumber, c.error);
    EXPECT_EQ(ErrorText, c.errorText);
  }
}

// The fill form evaluates its right side once more than it has elements;
// an assignment inside a function called there leaves the outer index alone.
TEST_F(ArrayStatements, FillRunsFunctionsAndNestsAssignments) {
  // L%[2] has three elements, so BUMP runs four times and N% ends at 4. The result 1 of the first
  // call is not stored; the calls returning 2, 3 and 4 supply the elements.
  RunProgram({"DECLARE N%, L%[2]", "L%[] = BUMP()", "PROC BUMP", "INC N%", "RETURN N%", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Value("N%"), "4");
  EXPECT_EQ(Elements("L%"), "2,3,4");

  // INNER() is evaluated before &INDEX in the same expression, and its own fill of M%[] moves the
  // index. The outer position must be back in place when INNER returns, or the sums would not be
  // 10 + 0, 10 + 1 and 10 + 2.
  RunProgram({"DECLARE L%[2], M%[1]", "L%[] = INNER() + &INDEX", "PROC INNER", "M%[] = 7",
              "RETURN 10", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Elements("L%"), "10,11,12");
  EXPECT_EQ(Elements("M%"), "7,7");
  // -1 is the index while no whole-array assignment runs, the same value &INDEX yields outside
  // one.
  EXPECT_EQ(ArrayAssignIndex, -1);
}

// RETURN hands over only an array of the frame it undoes; a global's, a
// caller's or a parameter's array comes back as a copy and its owner keeps
// its name and elements.
TEST_F(ArrayStatements, ReturnCopiesArraysOfOtherFrames) {
  // The owner is read back in the global and parameter cases, because a wrong hand-over would show
  // there as a lost or emptied array. Writing 9 to L%[0] also shows that the receiver does not
  // share elements with G%. In the last case INNER returns C% of its caller; OUTER can return 3, 4
  // afterwards only if C% kept its elements.
  RunCases({
      {"a local array is handed over",
       {"DECLARE L%[]", "L%[] = F()", "PROC F", "DECLARE T%[]", "T%[] = 4, 5", "RETURN T%[]",
        "ENDPROC"},
       "L%", "4,5"},
      {"a global array stays",
       {"DECLARE G%[], L%[]", "G%[] = 1, 2", "L%[] = F()", "L%[0] = 9", "PROC F", "RETURN G%[]",
        "ENDPROC"},
       "G%", "1,2"},
      {"a parameter's array stays with the caller",
       {"DECLARE G%[], L%[]", "G%[] = 1, 2", "L%[] = F(G%[])", "PROC F", "PARAMETERS P%[]",
        "RETURN P%[]", "ENDPROC"},
       "G%", "1,2"},
      {"the caller's local array stays",
       {"DECLARE L%[]", "L%[] = OUTER()", "PROC OUTER", "DECLARE C%[], R%[]", "C%[] = 3, 4",
        "R%[] = INNER()", "RETURN C%[]", "ENDPROC", "PROC INNER", "RETURN C%[]", "ENDPROC"},
       "L%", "3,4"},
  });
  // A case table reads just one array per program, so this run repeats the global case to look at
  // the receiving side.
  RunProgram({"DECLARE G%[], L%[]", "G%[] = 1, 2", "L%[] = F()", "PROC F", "RETURN G%[]",
              "ENDPROC"});
  EXPECT_EQ(Elements("L%"), "1,2");

  // The array handed back is a temporary one, emptied by the copy that
  // receives it.
  RunProgram({"DECLARE L%[]", "L%[] = F()", "PROC F", "DECLARE T%[]", "T%[] = 4, 5",
              "RETURN T%[]", "ENDPROC"});
  // Anonymous arrays carry the name "*". Exactly one entry must remain in the table, with length
  // 0: the copy takes its elements but leaves the entry itself behind.
  int temporaries = 0;
  for (const TVarArr& a : ArrayTable) {
    if (a.Name != "*") continue;
    ++temporaries;
    EXPECT_EQ(GetArrayLength(a), 0);
  }
  EXPECT_EQ(temporaries, 1);
}

// ARRAY and EXPLODE build anonymous arrays that the assignment takes over;
// INDEXOF searches; the hidden lists of DIM$ and LIST$ are read by _SYSLIST.
TEST_F(ArrayStatements, ArrayValueFunctions) {
  // The word after the opening bracket of ARRAY picks the element type, in either letter case. In
  // the INDEXOF case, searching for 2.9 finds the 2 at index 1, so the value is truncated, not
  // rounded. A start of 2 passes over the "y" at index 1, and a start of 9 lies beyond the end;
  // both give -1. INDEXOF without an array reports an error and gives -1, and the list still goes
  // on to its second item, 7.
  RunCases({
      {"ARRAY of integers", {"DECLARE A%[]", "A%[] = ARRAY(INT 1, 2, 3)"}, "A%", "1,2,3", 0,
       nullptr, 3},
      {"ARRAY of expressions", {"DECLARE S$[]", "S$[] = array(string \"a\" + \"b\", MID$(\"xyz\", 2, 1))"},
       "S$", "ab,y"},
      {"ARRAY of floats", {"DECLARE F![]", "F![] = ARRAY(DOUBLE 1.5, 2)"}, "F!", "1.5,2"},
      {"ARRAY of 64-bit integers", {"DECLARE q\xB2[]", "q\xB2[] = ARRAY(QUAD 4000000000, -1)"},
       "Q\xB2", "4000000000,-1"},
      {"ARRAY of hash entries", {"DECLARE HASH h[]", "h[] = ARRAY(HASH \"a\xFE" "1\", \"b\")"}, "H",
       "a=1,b="},
      {"ARRAY of memory areas", {"DECLARE A%[]", "A%[] = ARRAY(MEMORY 1)"}, "A%", "",
       Err::DynamicAreaArray},
      {"ARRAY of an unknown type", {"DECLARE A%[]", "A%[] = ARRAY(FOO 1)"}, "A%", "",
       Err::BadVarType},
      {"EXPLODE at a separator", {"DECLARE S$[]", "S$[] = EXPLODE(\"a,b,,c\", \",\")"}, "S$",
       "a,b,,c", 0, nullptr, 4},
      {"EXPLODE into characters", {"DECLARE S$[]", "S$[] = EXPLODE(\"abc\")"}, "S$", "a,b,c", 0,
       nullptr, 3},
      {"EXPLODE of the empty text", {"DECLARE S$[]", "S$[] = \"x\"", "S$[] = EXPLODE(\"\", \",\")"},
       "S$", "", 0, nullptr, 0},
      // Overlapping occurrences count: "aaa" at "aa" gives three pieces.
      {"EXPLODE at a separator that overlaps itself", {"DECLARE S$[]", "S$[] = EXPLODE(\"aaa\", \"aa\")"},
       "S$", ",,aa", 0, nullptr, 3},
      {"EXPLODE at a separator that overlaps itself twice", {"DECLARE S$[]", "S$[] = EXPLODE(\"aaaab\", \"aa\")"},
       "S$", ",,,aaab", 0, nullptr, 4},
      {"INDEXOF",
       {"DECLARE S$[], I%[], R%[]", "S$[] = \"x\", \"y\", \"z\"", "I%[] = 1, 2, 3",
        "R%[] = INDEXOF(S$[], \"y\"), INDEXOF(S$[], \"w\"), INDEXOF(S$[], \"y\", 2), "
        "INDEXOF(I%[], 2.9), INDEXOF(EXPLODE(\"p,q\", \",\"), \"q\"), INDEXOF(I%[], 1, 9)"},
       "R%", "1,-1,-1,1,1,-1"},
      {"INDEXOF empties the anonymous array it searched",
       {"DECLARE X%", "X% = INDEXOF(EXPLODE(\"p,q\", \",\"), \"q\")"}, "*", ""},
      {"INDEXOF of no array", {"DECLARE R%[]", "R%[] = INDEXOF(5, 5), 7"}, "R%", "-1,7",
       Err::WrongParamType},
  });
}

TEST_F(ArrayStatements, SysListReadsTheHiddenLists) {
  // No DIM$ has run yet, so there is no list to read. The error text joins the function name and
  // the requested type character.
  RunProgram({"DECLARE X$", "X$ = _SYSLIST(\"$\", 0)"});
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(ErrorText, "_SYSLIST$");
  // Unlike the bound in DECLARE, the number after DIM$ is a count of elements: DIM$ 2 allows the
  // indexes 0 and 1, which is why index 2 fails below. DIM% 3 makes index 2 the last valid one.
  RunProgram({"DIM$ 2", "LIST$ 1 = \"b\"", "DIM% 3", "LIST% 2 = 7"});
  ASSERT_EQ(ErrorNumber, 0);
  struct Case {
    const char* Expression;
    const char* Text;
    int32_t Error;
  } cases[] = {
      {"_SYSLIST(\"$\", 1)", "b", 0},
      {"LIST$(1)", "b", 0},
      {"_SYSLIST(\"%\", 2) + 1", "8", 0},
      {"_SYSLIST(\"$\", 2)", "", Err::NoSuchElement},
      {"_SYSLIST(\"$\", -1)", "", Err::NoSuchElement},
      {"_SYSLIST(\"!\", 0)", "0.000000", Err::VarNotDeclared},
      {"_SYSLIST(\"#\", 0)", "0", Err::VarNotDeclared},
  };
  for (const Case& c : cases) {
    // The expressions are evaluated one after another on the state the program left, with no new
    // run between them, so the error of one would otherwise be taken for that of the next.
    ErrorNumber = 0;
    EXPECT_EQ(Eval(c.Expression).Text, c.Text) << c.Expression;
    EXPECT_EQ(ErrorNumber, c.Error) << c.Expression;
  }
}

TEST_F(ArrayStatements, Mat) {
  // A% has 3 * 4 elements and B% has 12 in one dimension. MAT pairs them by storage position, so
  // their shapes need not agree.
  const std::string a12 = "DECLARE A%[2, 3], B%[11]";
  // Integer results are cut to the element width: 2147483647 + 1 becomes -2147483648, and
  // 4294967296 squared is 2 to the power of 64, whose low 64 bits are 0. The quotient -2147483648
  // / -1 does not fit in 32 bits; it is reported as a division by zero and the element keeps its
  // value, while the next one still becomes 8 / -1 = -8. A source that is too long only warns, and
  // as many elements as the target holds are copied.
  RunCases({
      {"element for element by storage position",
       {a12, "A%[] = 1", "B%[] = &INDEX", "MAT A%[] + B%[]"}, "A%", "1,2,3,4,5,6,7,8,9,10,11,12"},
      {"a shorter source leaves the rest",
       {"DECLARE A%[11], B%[4]", "B%[] = 7", "MAT A%[] = B%[]"}, "A%", "7,7,7,7,7,0,0,0,0,0,0,0"},
      {"a longer source warns, then copies",
       {"DECLARE A%[4], B%[11]", "B%[] = &INDEX + 1", "MAT A%[] = B%[]"}, "A%", "1,2,3,4,5",
       Err::WarnSourceArrayTooLong},
      {"the target is the left operand", {"DECLARE A%[1], B%[1]", "A%[] = 10", "B%[] = 3", "MAT A%[] - B%[]"},
       "A%", "7,7"},
      {"an array with itself", {"DECLARE A%[2]", "A%[] = &INDEX", "MAT A%[] + A%[]"}, "A%", "0,2,4"},
      {"32-bit division truncates", {"DECLARE A%[1]", "A%[0] = 7", "A%[1] = -7", "MAT A%[] / 2"}, "A%",
       "3,-3"},
      {"32-bit sum wraps", {"DECLARE A%[0]", "A%[0] = 2147483647", "MAT A%[] + 1"}, "A%",
       "-2147483648"},
      {"64-bit product wraps", {"DECLARE Q²[0]", "Q²[0] = 4294967296", "MAT Q²[] * 4294967296"}, "Q²",
       "0"},
      {"double quotient", {"DECLARE F![1]", "F![] = 3", "MAT F![] / 2"}, "F!", "1.5,1.5"},
      {"single product", {"DECLARE S³[1]", "S³[] = 3", "MAT S³[] * 0.5"}, "S³", "1.5,1.5"},
      {"text appended", {"DECLARE S$[1], X$", "S$[] = \"a\"", "X$ = \"z\"", "MAT S$[] + X$"}, "S$",
       "az,az"},
      {"integer division by 0", {"DECLARE A%[1]", "A%[] = 5", "MAT A%[] / 0"}, "A%", "5,5",
       Err::DivisionByZero},
      {"most negative by -1", {"DECLARE A%[1]", "A%[0] = -2147483648", "A%[1] = 8", "MAT A%[] / -1"},
       "A%", "-2147483648,-8", Err::DivisionByZero},
      {"double division by 0", {"DECLARE F![1]", "F![] = 2", "MAT F![] / 0"}, "F!", "2,2",
       Err::DivisionByZero},
      {"texts take no product", {"DECLARE S$[1]", "S$[] = \"a\"", "MAT S$[] * 2"}, "S$", "a,a",
       Err::MatrixAssignNotHere, "S$"},
      {"unknown operator", {"DECLARE A%[1]", "MAT A%[] ^ 2"}, "A%", "0,0", Err::BadMatrixOperator, "^"},
      {"no operator", {"DECLARE A%[1]", "MAT A%[]"}, "A%", "0,0", Err::BadMatrixOperator, " "},
      {"dynamic target", {"DECLARE D%[]", "D%[] = 1, 2", "MAT D%[] + 1"}, "D%", "1,2",
       Err::DynamicArrayInMat, "D%"},
      {"dynamic source", {"DECLARE A%[1], D%[]", "D%[] = 1, 2", "MAT A%[] + D%[]"}, "A%", "0,0",
       Err::DynamicArrayInMat, "D%"},
      {"different types", {"DECLARE A%[1], B&[1]", "MAT A%[] + B&[]"}, "A%", "0,0",
       Err::ArraysDifferInType, "B&"},
      {"no whole array", {"DECLARE A%", "MAT A% + 1"}, "A%", "<none>", Err::WrongParamType},
  });
}

std::vector<std::string> CapturedLines;
// The sink receives nothing but the line, so the lines gather in a variable outside the test.
// emplace_back builds a string of its own, so the caller's buffer may be reused afterwards.
void CaptureLine(const char* line) { CapturedLines.emplace_back(line); }

// A step that fails is reported for every element, and the loop goes on.
TEST_F(ArrayStatements, MatReportsEveryFailedElement) {
  // The expected number of lines is the number of failing elements. M#[2] and A![2] have three
  // elements each and S$[1] has two, and all of them fail. In A%[] / A%[] only the middle element
  // is 0, so a single line is expected.
  struct {
    std::vector<std::string> program;
    const char* line;
    size_t times;
  } cases[] = {
      {{"DECLARE M#[2]", "MAT M#[] + 1"}, "287:Matrix-Zuweisung hier nicht möglich.M#", 3},
      {{"DECLARE A%[2]", "A%[] = 1", "A%[1] = 0", "MAT A%[] / A%[]"}, "201:Division durch 0!", 1},
      {{"DECLARE A![2]", "MAT A![] / 0"}, "201:Division durch 0!", 3},
      {{"DECLARE S$[1]", "MAT S$[] - \"a\""}, "287:Matrix-Zuweisung hier nicht möglich.S$", 2},
  };
  // The sink is global, so the previous one is kept here and put back after the loop.
  const DebugLineSink saved = DebugLineOutput;
  DebugLineOutput = CaptureLine;
  Settings.ErrorLevel = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CapturedLines.clear();
    RunProgram(c.program);
    ASSERT_EQ(CapturedLines.size(), c.times);
    // Only a part of the line is compared, so further text around the message does not matter.
    for (const std::string& line : CapturedLines) EXPECT_NE(line.find(c.line), std::string::npos) << line;
  }
  DebugLineOutput = saved;
}

TEST_F(ArrayStatements, ArrInsAndArrDel) {
  const std::string l3 = "DECLARE L%[], M%[], E%[], S%[3], L$[]";
  const std::vector<std::string> setup = {l3, "L%[] = 1, 2, 3", "M%[] = 7, 8",
                                          "L$[] = \"a\", \"b\", \"c\", \"d\", \"e\""};
  // Copies the common setup and appends one statement, so every case starts from the same arrays
  // and setup itself stays unchanged.
  auto with = [&setup](const char* statement) {
    std::vector<std::string> program = setup;
    program.emplace_back(statement);
    return program;
  };
  // A position must name an existing element, 0 to length - 1, so ARRINS can neither append nor
  // fill an empty array. When L%[] is inserted into itself at 1, the source counts as it was
  // before: 1, then 1, 2, 3, then 2, 3. ARRDEL cuts its count at the end, so 10 elements from
  // index 3 of five removes two. Count is not adjusted for the target: it stays 3 with five
  // elements after ARRINS, and 5 with three elements after ARRDEL.
  RunCases({
      {"empty elements inserted", with("ARRINS L%[], 1, 2"), "L%", "1,0,0,2,3", 0, nullptr, 3},
      {"an array inserted", with("ARRINS L%[], 0, M%[]"), "L%", "7,8,1,2,3"},
      {"texts inserted", with("ARRINS L$[], 4, 1"), "L$", "a,b,c,d,,e"},
      {"an array into itself", with("ARRINS L%[], 1, L%[]"), "L%", "1,1,2,3,2,3"},
      {"no insertion at the end", with("ARRINS L%[], 3, 1"), "L%", "1,2,3", Err::NoSuchElement},
      {"no insertion into an empty array", with("ARRINS E%[], 0, 1"), "E%", "", Err::NoSuchElement},
      {"negative position", with("ARRINS L%[], -1, 1"), "L%", "1,2,3", Err::NoSuchElement},
      {"negative count", with("ARRINS L%[], 1, -2"), "L%", "1,2,3", Err::NegativeElements},
      {"static target", with("ARRINS S%[], 0, 1"), "S%", "0,0,0,0", Err::ArrayNotDynamic},
      {"source of another type", with("ARRINS L%[], 0, L$[]"), "L%", "1,2,3", Err::ArraysDifferInType},
      {"not a whole array", with("ARRINS L%, 0, 1"), "L%", "1,2,3", Err::VarNotDeclared},
      {"a run deleted", with("ARRDEL L$[], 1, 2"), "L$", "a,d,e", 0, nullptr, 5},
      {"deletion stops at the end", with("ARRDEL L$[], 3, 10"), "L$", "a,b,c"},
      {"the last element", with("ARRDEL L$[], 4, 1"), "L$", "a,b,c,d"},
      {"nothing deleted for 0", with("ARRDEL L$[], 0, 0"), "L$", "a,b,c,d,e"},
      {"start beyond the end", with("ARRDEL L$[], 5, 1"), "L$", "a,b,c,d,e", Err::NoSuchElement},
      {"negative start", with("ARRDEL L$[], -1, 1"), "L$", "a,b,c,d,e", Err::NoSuchElement},
      {"negative count deletes nothing", with("ARRDEL L$[], 1, -1"), "L$", "a,b,c,d,e",
       Err::NegativeElements},
      {"static array", with("ARRDEL S%[], 0, 1"), "S%", "0,0,0,0", Err::ArrayNotDynamic},
  });
  // The source's Count follows its storage length.
  RunProgram({"DECLARE L%[], M%[]", "L%[] = 1, 2", "M%[] = 7, 8", "ARRINS M%[], 0, 1",
              "ARRINS L%[], 0, M%[]"});
  EXPECT_EQ(ErrorNumber, 0);
  // The first ARRINS turns M% into 0, 7, 8, and the second puts those three in front of 1, 2.
  EXPECT_EQ(Elements("L%"), "0,7,8,1,2");
  // M% had Count 2 from its list, and being the target of ARRINS does not change that. The 3 comes
  // from its use as the source in the second ARRINS.
  EXPECT_EQ(ArrayTable[size_t(FindArrayNewest("M%"))].Count, 3);
}

TEST_F(ArrayStatements, IncAndDec) {
  // Without an amount the step is 1, and a fractional amount is truncated, so 2.7 adds 2. At the
  // limits the value wraps: 2147483647 + 1 gives -2147483648, and the reverse for DEC. Where the
  // operand cannot be used, N% is read back as 10 to show that nothing else was changed. An array
  // element is refused even though A%[3] is declared.
  struct {
    const char* statement;
    const char* variable;
    const char* value;
    int error;
    const char* errorText;
  } cases[] = {
      {"INC N%", "N%", "11", 0, ""},
      {"INC N%, 5", "N%", "15", 0, ""},
      {"inc  n% ,  5 ", "N%", "15", 0, ""},
      {"DEC N%", "N%", "9", 0, ""},
      {"ADD N%, 3", "N%", "13", 0, ""},
      {"SUB N%, 3", "N%", "7", 0, ""},
      {"INC N%, 2.7", "N%", "12", 0, ""},
      {"INC L&, -4", "L&", "-4", 0, ""},
      {"DEC Q², 2", "Q²", "4999999998", 0, ""},
      {"INC M%", "M%", "-2147483648", 0, ""},
      {"DEC K%", "K%", "2147483647", 0, ""},
      {"INC F!", "N%", "10", Err::IntVarRequired, ""},
      {"INC S$", "S$", "", Err::IntVarRequired, ""},
      {"INC A%[3]", "N%", "10", Err::VarNotDeclared, "A%[3]"},
      {"INC z%", "N%", "10", Err::VarNotDeclared, "Z%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // All variables are declared and set anew for each statement, so no case builds on the result
    // of another.
    RunProgram({"DECLARE N%, L&, Q², F!, S$, M%, K%, A%[3]", "N% = 10", "Q² = 5000000000",
                "M% = 2147483647", "K% = -2147483648", c.statement});
    EXPECT_EQ(ErrorNumber, c.error);
    // Rows without an error do not have their text compared; the "" there is only a filler.
    if (c.error) {
      EXPECT_EQ(ErrorText, c.errorText);
    }
    EXPECT_EQ(Value(c.variable), c.value);
  }
}

// A variable of another type is reported and the search goes on with
// older variables of the same name.
TEST_F(ArrayStatements, IncPassesOverVariablesOfOtherTypes) {
  // Inside P the newest n is the string, which raises the error; the search then reaches the
  // integer n of the main program and raises it from 1 to 2. After P has ended, Value reads that
  // older n.
  RunProgram({"DECLARE INT n", "n = 1", "P", "PROC P", "DECLARE STRING n", "INC n", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, Err::IntVarRequired);
  EXPECT_EQ(Value("n"), "2");
}

// Memory-area elements: inserted ones get blocks from the template, copied
// ones blocks of their own with the same bytes; no two records own one block.
class AreaArrayInsert : public StatementTest {};

TEST_F(AreaArrayInsert, EveryElementOwnsItsBlock) {
  Declare("M#[]");
  TVarArr& m = ArrayTable[size_t(FindArrayNewest("M#"))];
  // These fields are the template for the elements and are set before any element is made. The
  // block that ARRINS creates later must show the same kind 'b' and size 8.
  m.ElemKind = 'b';
  m.ElemSize = 8;
  m.ElemStruct = -1;
  ResizeArrayStorage(m, 2);
  for (int i = 0; i < 2; ++i) {
    Bereich& e = m.Storage->PtrArr[size_t(i)];
    ASSERT_TRUE(CreateElementBlock(m, e));
    // Fills the first block with 'a' and the second with 'b', so that each copy can be traced to
    // the element it came from.
    std::memset(reinterpret_cast<void*>(uintptr_t(e.Address)), 'a' + i, 8);
  }

  // Starting from a, b, inserting the array into itself at 1 gives a, a, b, b. The second
  // statement puts one new element in front, which makes five.
  Stmt(StmtArrIns, "M#[], 1, M#[]");
  Stmt(StmtArrIns, "M#[], 0, 1");
  EXPECT_EQ(ErrorNumber, 0);
  // The array is looked up again by name, so the checks do not depend on its table entry having
  // stayed in place while the statements ran.
  const std::vector<Bereich>& elements = ArrayTable[size_t(FindArrayNewest("M#"))].Storage->PtrArr;
  ASSERT_EQ(elements.size(), 5u);
  // 0 marks the newly created element, whose bytes are not compared.
  const char expected[] = {0, 'a', 'a', 'b', 'b'};
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(i);
    const Bereich& e = elements[i];
    EXPECT_EQ(e.Kind, 'b');
    EXPECT_EQ(e.Size, 8);
    EXPECT_NE(e.Address, 0u);
    // FreeBlock equal to Address marks the record as the owner of its block. A copied record must
    // not still point to the block of its source.
    EXPECT_EQ(e.FreeBlock, e.Address);
    if (expected[i]) {
      EXPECT_EQ(*reinterpret_cast<const char*>(uintptr_t(e.Address)), expected[i]);
    }
    // Comparing with all earlier elements covers every pair. Two records with one address would
    // have the same block released twice in the loop below.
    for (size_t j = 0; j < i; ++j) EXPECT_NE(elements[j].Address, e.Address);
  }
  for (Bereich e : elements) ReleaseAreaBlock(e);
}

}  // namespace
