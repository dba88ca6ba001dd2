// Programs that make a long text and then empty it, clear it or replace it
// leave no storage of that size behind: not in the variable, element or hash
// value that held it, nor in the result record or the operator entries once
// the next statement begins, in the interpreter and in compiled code.
#include <string>
#include <vector>

#include "code_fixture.h"
#include "core/arrays.h"
#include "core/operators.h"
#include "core/scrambler.h"
#include "core/values.h"
#include "core/variable_text.h"
#include "core/variables.h"

namespace {

size_t CapacityOf(const TVarText& text) { return text.Get().capacity(); }

// The largest storage that the variable V$, the elements of C$[], the values
// of the hash H[] (all of which end with short texts) and the operator
// entries hold, and that of the result record when it is far larger than the
// value it holds (the value of the last evaluation, which a function that
// ends without RETURN gives).
size_t LargestStorage() {
  size_t largest = 0;
  auto note = [&](size_t bytes) { largest = std::max(largest, bytes); };
  const int32_t v = FindVarNewest(ScrambleName("V$"));
  if (v > 0) note(CapacityOf(VarTable[size_t(v)].Cell->Str));
  const int32_t c = FindArrayNewest("C$");
  if (c > 0 && ArrayTable[size_t(c)].Storage)
    for (const auto& element : ArrayTable[size_t(c)].Storage->StrArr) note(CapacityOf(element));
  const int32_t h = FindArrayNewest("H");
  if (h > 0 && ArrayTable[size_t(h)].Storage)
    for (const THashStr& entry : ArrayTable[size_t(h)].Storage->ASSArr) note(CapacityOf(entry.Value));
  const TRPar& r = EvalResult;
  if (IsSpareStorage(r.Text.capacity(), r.Text.size())) note(r.Text.capacity());
  if (IsSpareStorage(r.WideText.capacity(), r.WideText.size(), sizeof(wchar_t)))
    note(r.WideText.capacity() * sizeof(wchar_t));
  for (const TOperatorEntry& e : OperatorStack) {
    note(e.Text.capacity());
    note(e.WideText.capacity() * sizeof(wchar_t));
  }
  return largest;
}

// Each program makes texts of 200,000 characters; the statement after the
// shape lets the evaluation's buffers give back what they hold.
struct TShape {
  const char* Name;
  std::vector<std::string> Lines;
  std::string Want;  // the value of V$ + C$[1] + H["a"] afterwards
};

const std::string Make = "MKSTR$(\"abcdefghij\", 20000)";
const std::string Half = "MKSTR$(\"abcdefghij\", 10000)";

std::vector<TShape> Shapes() {
  return {
      {"emptied", {"V$ = " + Make, "V$ = \"\""}, ""},
      {"cleared", {"V$ = " + Make, "CLEAR V$"}, ""},
      {"made short", {"V$ = " + Make, "V$ = \"short\""}, "short"},
      {"made much shorter", {"V$ = " + Make, "V$ = LEFT$(V$, 3)"}, "abc"},
      {"element emptied", {"C$[1] = " + Make, "C$[1] = \"\""}, ""},
      {"elements cleared", {"C$[1] = " + Make, "CLEAR C$[]"}, ""},
      {"hash value emptied", {"H[\"a\"] = " + Make, "H[\"a\"] = \"\""}, ""},
      {"hash value made short", {"H[\"a\"] = " + Make, "H[\"a\"] = \"short\""}, "short"},
      {"hash values cleared", {"H[\"a\"] = " + Make, "CLEAR H[]"}, ""},
      {"joined and replaced", {"V$ = " + Half + " + " + Half, "V$ = " + Make, "V$ = \"x\""}, "x"},
      {"only measured", {"N% = LEN(" + Half + " + " + Half + " + \"x\")", "V$ = \"n\" + STR$(N%)"},
       "n200001"},
  };
}

std::vector<std::string> ProgramOf(const TShape& shape) {
  std::vector<std::string> lines = {"DECLARE V$, N%, C$[3], HASH H[]"};
  lines.insert(lines.end(), shape.Lines.begin(), shape.Lines.end());
  lines.push_back("N% = N% + 1");
  return lines;
}

class TextStorageTest : public ExecTest {};

TEST_F(TextStorageTest, NoLongTextsStorageStaysBehind) {
  for (const TShape& shape : Shapes()) {
    RunProgram(ProgramOf(shape));
    ASSERT_EQ(ErrorNumber, 0) << shape.Name << ": " << ErrorText;
    EXPECT_LT(LargestStorage(), MinSpareStorage) << shape.Name;
    EXPECT_EQ(Value("V$ + C$[1] + H[\"a\"]"), shape.Want) << shape.Name;
  }
}

using CodeTextStorageTest = CodeLoadTest;

TEST_F(CodeTextStorageTest, NoLongTextsStorageStaysBehind) {
  for (const TShape& shape : Shapes()) {
    RunSource(ProgramOf(shape));
    ASSERT_EQ(ErrorNumber, 0) << shape.Name << ": " << ErrorText;
    EXPECT_LT(LargestStorage(), MinSpareStorage) << shape.Name;
    EXPECT_EQ(Value("V$ + C$[1] + H[\"a\"]"), shape.Want) << shape.Name;
  }
}

}  // namespace
