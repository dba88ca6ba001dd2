// Unit tests of the expression evaluator and the operators, run through
// EvalParam on a text at error level -3 with the pending error read back.
#include <cmath>
#include <cstdint>

#include "core/call_forms.h"
#include "core/expr/entry_points.h"
#include "core/message_table.h"
#include "eval_fixture.h"

namespace {

// One row of a table of numeric expressions. Value is a double even for integer results, so one
// comparison serves both kinds. OperatorsByPrecedence also checks Type, while PowerCases compares
// the value alone.
struct NumberCase {
  const char* Text;
  double Value;
  uint8_t Type;
};

// Precedence and associativity of every operator, mixed operand types and
// the type code of the result.
TEST_F(EvalTest, OperatorsByPrecedence) {
  // Several rows fix rules that differ from C. Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 =
  // 64 and not 2 ^ 9 = 512. Shifts bind more tightly than "+", so 1 + 1 << 2 is 1 + 4 = 5. A right
  // shift fills with zeros, so -1 >> 60 leaves the top four bits, 15. "\" and MOD cut their
  // operands to integers first, so 7.9 MOD 2.5 is 7 MOD 2 = 1.
  const NumberCase cases[] = {
      {"2 + 3 * 4", 14, VT_INT64},        {"(2 + 3) * 4", 20, VT_INT64},
      {"10 - 4 - 3", 3, VT_INT64},        {"2 ^ 3 ^ 2", 64, VT_FLOAT},
      {"2 * 3 ^ 2", 18, VT_FLOAT},        {"-2 * 3", -6, VT_INT64},
      {"7 / 2", 3.5, VT_FLOAT},           {"6 / 3", 2, VT_FLOAT},
      {"7 \\ 2", 3, VT_INT64},            {"-7 \\ 2", -3, VT_INT64},
      {"7.9 \\ 2", 3, VT_INT64},          {"-7 MOD 2", -1, VT_INT64},
      {"7.9 MOD 2.5", 1, VT_INT64},       {"7 mod 4 * 2", 6, VT_INT64},
      {"1 + 2.5", 3.5, VT_FLOAT},         {"2 ^ 10", 1024, VT_FLOAT},
      {"200 +% 10", 220, VT_FLOAT},       {"200 -% 10", 180, VT_FLOAT},
      {"200 *% 10", 20, VT_FLOAT},        {"50 /% 200", 25, VT_FLOAT},
      {"1 + 200 *% 10", 21, VT_FLOAT},    {"1 << 62", 4611686018427387904.0, VT_INT64},
      {"1 << 64", 0, VT_INT64},           {"1 << -1", 0, VT_INT64},
      {"-1 >> 60", 15, VT_INT64},         {"1 + 1 << 2", 5, VT_INT64},
      {"6 & 3", 2, VT_INT64},             {"6 | 3", 7, VT_INT64},
      {"1 | 6 & 3", 3, VT_INT64},         {"3 == 3", 1, VT_INT},
      {"3 != 4", 1, VT_INT},              {"2 <= 2", 1, VT_INT},
      {"3 >= 4", 0, VT_INT},              {"2 < 3", 1, VT_INT},
      {"2 > 3", 0, VT_INT},               {"2 <> 2", 0, VT_INT},
      {"1 <> 2 = 3", 1, VT_INT},          // "<>" binds more weakly than "="
      {"1 = 1 AND 2 = 2", 0, VT_INT},     // 1 = (1 AND 2) = 2
      {"(1 = 1) AND (2 = 2)", 1, VT_INT}, {"0.5 AND 1", 1, VT_INT},
      {"1 AND 0.5", 0, VT_INT},           {"1 && 2", 1, VT_INT},  // the right side by its integer form
      {"0.5 OR 0", 1, VT_INT},            {"0 || 0", 0, VT_INT},
      {"1 OR 0 AND 0", 1, VT_INT},        {"\"5\" + 3", 8, VT_INT64},
      {"1.5 * \"2\"", 3, VT_FLOAT},       {"0x1F", 31, VT_INT64},
      {"1E3", 1000, VT_FLOAT},            {"1e3", 1000, VT_FLOAT},
      {".5", 0.5, VT_FLOAT},              {"1E-5 + 1", 1.00001, VT_FLOAT},
      {"$1F", 31, VT_INT64},              {"$ffff", 65535, VT_INT64},
      {"&17", 15, VT_INT64},              {"%101", 5, VT_INT64},
      {"$", 0, VT_INT64},                 {"- (1 + 2)", -3, VT_INT64},
  };
  for (const NumberCase& c : cases) {
    const TRPar& r = Eval(c.Text);
    EXPECT_EQ(ErrorNumber, 0) << c.Text;
    EXPECT_EQ(r.ValueType, c.Type) << c.Text;
    // The tolerance grows with the expected value: about 1.5e-8 for 14 and about 1e-6 for 1024.
    // The added 1 keeps it above zero when the expected value is 0.
    EXPECT_NEAR(r.FloatValue, c.Value, 1e-9 * (1 + std::fabs(c.Value))) << c.Text;
    // The text must be used up and no operator may stay waiting. Both are shared state, and Eval
    // resets the text but not OperatorTop, so a leftover operator would carry over into the next
    // row.
    EXPECT_TRUE(StatementArgs.empty()) << c.Text;
    EXPECT_EQ(OperatorTop, 0) << c.Text;
  }
}

// With "+" the right operand decides between adding and joining: 3 + "5" gives the text 35 here,
// while "5" + 3 gives the number 8 in OperatorsByPrecedence. "$" joins even two numbers. The truth
// value of a comparison has the type VT_INT but its text form has six decimals, hence "1.000000".
TEST_F(EvalTest, TextsAndComparisons) {
  struct Case {
    const char* Text;
    const char* Result;
    uint8_t Type;
  } cases[] = {
      {"\"a\" + \"b\"", "ab", VT_STRING},  {"3 + \"5\"", "35", VT_STRING},
      {"\"x\" $ 5", "x5", VT_STRING},      {"5 $ 6", "56", VT_STRING},
      {"\"abc\" < \"abd\"", "1.000000", VT_INT},
      {"\"B\" < \"a\"", "1.000000", VT_INT},  // code order
      {"\"a\" = \"A\"", "0.000000", VT_INT},
      {"\"ab\" < \"abc\"", "1.000000", VT_INT},
      {"\"10\" = 10", "1.000000", VT_INT},
      {"10 = \"10\"", "1.000000", VT_INT},
      // A text operand on either side makes the comparison one of texts.
      {"2 < \"10\"", "0.000000", VT_INT},
      {"\"2\" < 10", "0.000000", VT_INT},
  };
  for (const Case& c : cases) {
    const TRPar& r = Eval(c.Text);
    EXPECT_EQ(ErrorNumber, 0) << c.Text;
    EXPECT_EQ(r.Text, c.Result) << c.Text;
    EXPECT_EQ(r.ValueType, c.Type) << c.Text;
  }
  Var("WIDE w = \"10\"");
  EXPECT_EQ(Eval("w = 10").IntValue, 1);
  EXPECT_EQ(Eval("w < 9").IntValue, 1);  // "10" before "9" as texts
  // Joining a wide text to a narrow one with "+" gives a narrow text, while "$" with a number on
  // the right keeps the wide type.
  EXPECT_EQ(Eval("w + \"x\"").ValueType, VT_STRING);
  EXPECT_EQ(Eval("w $ 1").ValueType, VT_WIDESTRING);

  // Eval returns a reference to the shared EvalResult, so r has to be checked before the next Eval
  // overwrites it. The integer, 64-bit and wide text forms of a result must agree with each other.
  const TRPar& r = Eval("1 = 1");
  EXPECT_EQ(r.IntValue, 1);
  EXPECT_EQ(r.Int64Value, 1);
  EXPECT_EQ(r.WideText, L"1.000000");
  // Numeric results carry their own wide text, not the right operand's.
  EXPECT_EQ(Eval("1 + 2").WideText, L"3");
}

// 64-bit arithmetic wraps round in two's complement instead of failing or turning into a float:
// the largest value plus 1 is INT64_MIN, and twice the largest value is -2.
TEST_F(EvalTest, IntegerWrapAndDivision) {
  EXPECT_EQ(Eval("9223372036854775807 + 1").Int64Value, INT64_MIN);
  EXPECT_EQ(Eval("9223372036854775807 * 2").Int64Value, -2);
  // The smallest value is built as -9223372036854775807 - 1 because 9223372036854775808 does not
  // fit in an int64. Its quotient by -1 does not fit either. In C++ that division is undefined, so
  // the evaluator has to give the wrapped result, INT64_MIN, without raising an error.
  EXPECT_EQ(Eval("(-9223372036854775807 - 1) \\ -1").Int64Value, INT64_MIN);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Eval("-9223372036854775807 - 1 - 1").Int64Value, INT64_MAX);

  // The integer operators cut the divisor before they test it, so 0.5 becomes 0 and counts as a
  // division by zero. The result is 0 in these cases, with the error left pending.
  const char* byZero[] = {"5 / 0", "5 \\ 0", "5 \\ 0.5", "5 MOD 0.5", "5 MOD 0", "5 /% 0"};
  for (const char* text : byZero) {
    const TRPar& r = Eval(text);
    EXPECT_EQ(ErrorNumber, Err::DivisionByZero) << text;
    EXPECT_EQ(r.FloatValue, 0) << text;
  }
}

TEST_F(EvalTest, PowerCases) {
  // A leading minus belongs to the operand and not to the power: -2 ^ 2 is (-2) ^ 2 = 4. A
  // negative base is allowed with a whole exponent, so -2 ^ -1 is 1 / -2 = -0.5.
  const NumberCase defined[] = {
      {"0 ^ 2", 0, VT_FLOAT},      {"-2 ^ 2", 4, VT_FLOAT},   {"(-2) ^ 3", -8, VT_FLOAT},
      {"-2 ^ -1", -0.5, VT_FLOAT}, {"2 ^ 0.5", std::sqrt(2.0), VT_FLOAT},
      {"4 ^ 0", 1, VT_FLOAT},
  };
  for (const NumberCase& c : defined) {
    EXPECT_NEAR(Eval(c.Text).FloatValue, c.Value, 1e-12) << c.Text;
    EXPECT_EQ(ErrorNumber, 0) << c.Text;
  }
  // These powers have no real value: 0 ^ 0 counts as undefined, 0 ^ -1 would divide by zero, and
  // -8 ^ 0.5 is the root of a negative number.
  for (const char* text : {"0 ^ 0", "0 ^ -1", "-8 ^ 0.5"}) {
    Eval(text);
    EXPECT_EQ(ErrorNumber, Err::BadFunctionValue) << text;
  }
}

TEST_F(EvalTest, TerminatorsAndRests) {
  const TRPar& r = Eval("5, 6)", ',');
  EXPECT_EQ(r.IntValue, 5);
  EXPECT_EQ(r.Delimiter, ',');
  EXPECT_EQ(StatementArgs, "6)");
  // Passing StatementArgs makes Eval assign the string to itself, which std::string allows, so
  // reading goes on at the rest "6)" left by the call before.
  Eval(StatementArgs, ')');
  EXPECT_EQ(EvalResult.IntValue, 6);
  EXPECT_EQ(EvalResult.Delimiter, ')');
  EXPECT_EQ(StatementArgs, "");

  Eval("1 + 2, rest", ',');
  EXPECT_EQ(EvalResult.IntValue, 3);
  EXPECT_EQ(StatementArgs, "rest");
  Eval("(1, 2) + 3 - 4", '-');  // the comma inside the bracket ends nothing outside
  // The bracket counts with its first item: (1, 2) gives 1, and 1 + 3 is 4. The "-" is taken as
  // the terminator and not as an operator, so "4" is left over.
  EXPECT_EQ(EvalResult.IntValue, 4);
  EXPECT_EQ(StatementArgs, "4");
  Eval("7)", ',');  // a trailing bracket after the last argument is dropped
  EXPECT_EQ(EvalResult.IntValue, 7);
  EXPECT_EQ(StatementArgs, "");
  // TermOneOperand stops after the first operand. The operator behind it is consumed and reported
  // as the delimiter, so a caller that needs it must take it from EvalResult.Delimiter.
  Eval("3 + 4", TermOneOperand);
  EXPECT_EQ(EvalResult.IntValue, 3);
  EXPECT_EQ(EvalResult.Delimiter, '+');
  EXPECT_EQ(StatementArgs, "4");

  // What a missing operand means depends on the terminator: an empty text is TooFewParams under
  // TermRest but no error as a list item. An operator with no left operand is BadOperator instead.
  struct Missing {
    const char* Text;
    char Terminator;
    int Error;
  } missing[] = {
      {", 5", ',', Err::TooFewParams}, {")", ')', Err::TooFewParams},
      {"", TermRest, Err::TooFewParams}, {"1 +", TermRest, Err::TooFewParams},
      {"* 5", TermRest, Err::BadOperator}, {"", TermListItem, 0},
  };
  for (const Missing& m : missing) {
    Eval(m.Text, m.Terminator);
    EXPECT_EQ(ErrorNumber, m.Error) << m.Text;
  }

  // "()" has no value and drops the rest of the text, separators and all.
  LastItemFlag = 0;
  EXPECT_EQ(Eval("() + 5, 6", TermListItem).ValueType, VT_NONE);
  EXPECT_EQ(StatementArgs, "");
  // The flag goes up although ", 6" followed, because the dropped text leaves nothing for another
  // item.
  EXPECT_EQ(LastItemFlag, 1);
  // A plain operand that ends its argument list also takes the "," after it.
  Eval("7), 8", ')');
  EXPECT_EQ(EvalResult.IntValue, 7);
  EXPECT_EQ(EvalResult.Delimiter, ',');
  EXPECT_EQ(StatementArgs, "8");
  // An empty operand after an operator: no value, no error in a list item.
  Eval("1 + , 2", TermListItem);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(EvalResult.Delimiter, ',');
  EXPECT_EQ(StatementArgs, "2");
}

TEST_F(EvalTest, LongExpressions) {
  // Many operands, with operators of every precedence waiting in turn.
  std::string sum = "1";
  // Of the 99 rounds, 33 add 2 * 3 ^ 1 = 6 and 66 add 1, so the total is 1 + 198 + 66 = 265. In
  // the longer rounds "+", "*" and "^" wait together before any of them can be worked out.
  for (int i = 0; i < 99; ++i) sum += i % 3 == 0 ? " + 2 * 3 ^ 1" : " + 1";
  EXPECT_EQ(Eval(sum).IntValue, 1 + 33 * 6 + 66);
  EXPECT_EQ(ErrorNumber, 0);
  std::string text = "\"a\"";
  for (int i = 0; i < 40; ++i) text += " + \"b\"";
  EXPECT_EQ(Eval(text).Text, "a" + std::string(40, 'b'));
  // Hundreds of stray operators before an operand: each reported, then the
  // operand read.
  EXPECT_EQ(Eval(std::string(300, '*').append("5")).IntValue, 5);
  EXPECT_EQ(ErrorNumber, Err::BadOperator);
}

// These helpers scan the text without evaluating it, so names such as f and a need not exist.
TEST_F(EvalTest, ScanningHelpers) {
  const struct {
    const char* Text;
    char Terminator;
    // The position counts from 1 and is that of the character ending the operand, or the length
    // plus 1 if nothing ends it. In "1E-5+1" the minus belongs to the exponent and the "+" is the
    // fifth character. In "a AND b" the blank before the word operator ends the operand, while
    // "ANDb" is no operator and the scan runs to 7.
    int End;
  } ends[] = {
      {"1E-5+1", TermRest, 5},   {"1.5.3 + 1", TermRest, 7}, {"\"a,b\",c", ',', 6},
      {"f(a, b) + 1", TermRest, 9}, {"a AND b", TermRest, 2}, {"a ANDb", TermRest, 7},
      {"x[1,2]", ',', 7},        {"5)", ')', 2},              {"5)", ',', 3},
  };
  for (const auto& e : ends) EXPECT_EQ(FindOperandEnd(e.Text, e.Terminator), e.End) << e.Text;

  // The answer is about the first operand alone: a call later in the expression does not count,
  // nor does a bracket inside quotes. A blank before the bracket is allowed, and a method call on
  // an object or an array element counts as a call.
  const struct {
    const char* Text;
    bool Call;
  } calls[] = {
      {"LEN(a$) + 1", true},  {"f (1)", true},        {"a + f(1)", false},
      {"a+f(1)", false},      {"(1 + 2)", false},     {"\"x(\"", false},
      {"x.Draw(1)", true},    {"a%[1] + f(2)", false}, {"A#[2].M(3)", true},
      {"$(1) * 2", true},     {"f", false},           {"1 AND f(2)", false},
  };
  for (const auto& c : calls) EXPECT_EQ(IsFunctionCall(c.Text), c.Call) << c.Text;

  // The comma inside a(1, 2) is passed over and the outer one is removed. The blank after it
  // stays, so the rest is " b".
  StatementArgs = " a(1, 2), b";
  SkipPastDelimiter(',');
  EXPECT_EQ(StatementArgs, " b");
  StatementArgs = " ";
  SkipPastDelimiter(',');
  EXPECT_EQ(ErrorNumber, Err::TooFewParams);
  EXPECT_EQ(FirstArgDelimiter("f(1, 2), 3)"), ',');
  EXPECT_EQ(FirstArgDelimiter("1), 2"), ')');
  // A text that ends without a delimiter is reported as if a closing bracket followed.
  EXPECT_EQ(FirstArgDelimiter("1"), ')');

  // EvalBracket gets its text as an argument, so the caller's StatementArgs must be the same
  // afterwards.
  StatementArgs = "rest";
  EXPECT_TRUE(EvalBracket(params_, "\"a\" + \"b\")", EvalMode::Any, ')'));
  EXPECT_EQ(EvalResult.Text, "ab");
  EXPECT_EQ(StatementArgs, "rest");
}

TEST_F(EvalTest, ListItemsSetLastItemFlag) {
  StatementArgs = "1; 2, 3";
  LastItemFlag = 0;
  const char delimiters[] = {';', ',', ' '};
  for (int i = 0; i < 3; ++i) {
    // Checking before each read shows that the first two items leave the flag at 0 and that the
    // third, which uses up the text, sets it.
    EXPECT_EQ(LastItemFlag, 0) << i;
    EvalParam(params_, TermListItem, EvalMode::Any);
    EXPECT_EQ(EvalResult.IntValue, i + 1);
    EXPECT_EQ(EvalResult.Delimiter, delimiters[i]);
  }
  EXPECT_EQ(LastItemFlag, 1);

  // A stray colon is reported and skipped, so a list always advances.
  StatementArgs = "1 :";
  LastItemFlag = 0;
  // The limit of five rounds turns a list that never advances into a failed check instead of an
  // endless loop.
  for (int guard = 0; guard < 5 && !LastItemFlag; ++guard)
    EvalParam(params_, TermListItem, EvalMode::Any);
  EXPECT_EQ(LastItemFlag, 1);
}

TEST_F(EvalTest, ExpectedTypesAndLiteralFlag) {
  Var("s$ = \"x\"");
  Var("n% = 4");
  Var("f! = 1.5");
  Eval("\"a\" + s$");
  // The flag returned by EvalParam follows the first operand: it is true when the expression
  // starts with a quoted text, even if a variable comes later.
  EXPECT_TRUE(literal_);
  Eval("s$ + \"a\"");
  EXPECT_FALSE(literal_);
  Eval("\"a\" + 5", TermRest, EvalMode::String);
  EXPECT_EQ(ErrorNumber, Err::WrongParamType);
  // The error text is the offending operand, not the whole expression.
  EXPECT_EQ(ErrorText, "5");
  Eval("s$ + \"a\"", TermRest, EvalMode::String);
  EXPECT_EQ(ErrorNumber, 0);

  const TRPar& ref = Eval("n%", TermRest, EvalMode::Reference);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(ref.ValueType, VT_REFERENCE);
  // The reference is the address of the variable's integer cell, carried in the 32-bit IntValue.
  // Going through uint32_t prevents sign extension when it is compared with the full pointer. An
  // address that needs more bits would be cut, hence the limit on where cells lie.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&Variable("N%")->Cell->Int), uint32_t(ref.IntValue));
  EXPECT_GT(ref.IntValue, 0);  // value cells lie below 2 GiB
  Eval("f!", TermRest, EvalMode::Reference);
  EXPECT_EQ(ErrorNumber, Err::WrongParamType);
  Eval("n%", TermRest, EvalMode::WholeArray);
  EXPECT_EQ(ErrorNumber, Err::WrongParamType);
  Eval("-s$");
  // A minus before a text that is no number is put in front of it as a character.
  EXPECT_EQ(EvalResult.Text, "-x");
}

TEST_F(EvalTest, UndeclaredNamesAndFunctions) {
  Eval("zz% + 1");
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  EXPECT_EQ(ErrorText, "zz%");
  Eval("x1");  // not a hexadecimal number
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  // The scanner takes "1.5.3" as a single operand. As it is no valid number, it is looked up as a
  // variable name.
  Eval("1.5.3");
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
  StatementKeyword = "DECLARE";  // declarations read names that do not exist yet
  Eval("zz% + 1");
  EXPECT_EQ(ErrorNumber, 0);
  // The unknown name counts as 0, so 0 + 1 is 1. Eval leaves StatementKeyword alone, so it has to
  // be cleared by hand before the checks that follow.
  EXPECT_EQ(EvalResult.IntValue, 1);
  StatementKeyword.clear();

  Eval("foo(1) + 2");
  EXPECT_EQ(ErrorNumber, Err::UnknownFunction);
  // Function names are reported in upper case and without a leading "@", whereas the variable name
  // above kept its spelling.
  EXPECT_EQ(ErrorText, "FOO");
  Eval("@bar(1)");
  EXPECT_EQ(ErrorText, "BAR");
  Eval("%12");  // 2 is no binary digit
  EXPECT_EQ(ErrorNumber, Err::UnknownSystemVar);
  EXPECT_EQ(ErrorText, "%12");
}

// A function hook that adds its two arguments, read the way handlers read
// them; the caller's pending operators and text must survive the call.
std::string LastCallName;
std::string LastCallArgs;
// A handler finds its arguments in StatementArgs, reads them one by one through EvalParam and
// leaves its result in EvalResult. The name arrives in upper case, so "add" in the expression
// matches "ADD" here.
void AddFunction(const TParStack& params, const std::string& name) {
  LastCallName = name;
  LastCallArgs = StatementArgs;
  if (name != "ADD") return;
  EvalParam(params, ',', EvalMode::Any);
  // The first value must be copied out before the second is read, because both arrive in the same
  // EvalResult.
  const int64_t a = EvalResult.Int64Value;
  EvalParam(params, ')', EvalMode::Any);
  const int64_t b = EvalResult.Int64Value;
  // Without clearing, the other fields would still hold the last argument beside the new sum.
  EvalResult.Clear();
  EvalResult.Int64Value = a + b;
  EvalResult.ValueType = VT_INT64;
}

TEST_F(EvalTest, FunctionCallsThroughTheHook) {
  Upcalls.CallFunction = AddFunction;
  // The argument 3 * 4 is worked out while the outer "1 +" is still waiting: add gives 2 + 12 =
  // 14, and 1 + 14 * 2 is 29.
  EXPECT_EQ(Eval("1 + add(2, 3 * 4) * 2").Int64Value, 29);
  EXPECT_EQ(Eval("Add (ADD(1, 2), 3), next", ',').Int64Value, 6);
  EXPECT_EQ(StatementArgs, "next");
}

// A built-in function is called by the dispatcher itself, with the name and
// argument text the call is read with: old names are rewritten to the
// functions that serve them.
TEST_F(EvalTest, OldFunctionNamesAreReadAsTheirFunctions) {
  // The part of the old name that selects a variant becomes a quoted first argument, and the
  // written arguments follow its comma. With none written, as in DATE$(), the comma remains at the
  // end.
  const struct {
    const char* written;
    const char* name;
    const char* arguments;
  } cases[] = {
      {"DATE$()", "DT", "\"GETDATE\","},
      {"CREATEBUTTON(1, 2)", "CREATE", "\"BUTTON\",1, 2"},
      {"LIST$(3)", "_SYSLIST", "\"$\",3"},
  };
  for (const auto& c : cases) {
    TPreparedExpression e;
    PrepareExpression(e, c.written);
    ASSERT_TRUE(e.Usable) << c.written;
    ASSERT_EQ(e.Operands.size(), 1u) << c.written;
    EXPECT_EQ(e.Operands[0].Key, c.name) << c.written;
    EXPECT_EQ(e.Operands[0].Text, c.arguments) << c.written;
  }
}

TEST_F(EvalTest, ElementsOfStaticAndDynamicArrays) {
  Declare("m%[2, 3]");
  TVarArr* m = Array("M%");
  ASSERT_NE(m, nullptr);
  // The element is written straight into the flat storage, so the read checks how two indexes map
  // to one slot. A change of the storage layout has to change this 7 as well.
  m->Storage->IntArr[7] = 42;
  EXPECT_EQ(Eval("m%[1, 2]").IntValue, 42);
  EXPECT_EQ(EvalResult.ValueType, VT_INT);
  // A third index other than 0 on this two-dimensional array is a missing element, while a fourth
  // index is refused for its number alone.
  struct Bad {
    const char* Text;
    int Error;
  } bad[] = {
      {"m%[3, 0]", Err::NoSuchElement}, {"m%[-1]", Err::NoSuchElement},
      {"m%[0, 4]", Err::NoSuchElement}, {"m%[0, 0, 1]", Err::NoSuchElement},
      {"m%[0, 0, 0, 0]", Err::TooManyDimensions},
  };
  for (const Bad& b : bad) {
    Eval(b.Text);
    EXPECT_EQ(ErrorNumber, b.Error) << b.Text;
  }

  Var("d$[] = \"a\", \"b\", \"c\"");
  EXPECT_EQ(Eval("d$[1 + 1]").Text, "c");
  Eval("d$[3]");
  EXPECT_EQ(ErrorNumber, Err::NoSuchElement);  // a warning for dynamic arrays
  // Even when the element is missing, the result is an empty text of the array's type, so the
  // caller still gets a usable value.
  EXPECT_EQ(EvalResult.Text, "");
  EXPECT_EQ(EvalResult.ValueType, VT_STRING);
  Eval("d$[0, 1]");
  EXPECT_EQ(ErrorNumber, Err::DynamicArrayOneDim);
  // An extra index of 0 is accepted on a dynamic array. It is the 1 in d$[0, 1] that raises the
  // error.
  EXPECT_EQ(Eval("d$[0, 0]").Text, "a");

  // Growth by another statement is seen by the next read.
  TVarArr* d = Array("D$");
  ResizeArrayStorage(*d, 5);
  EXPECT_EQ(Eval("d$[4]").Text, "");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(Array("D$")->Count, 5);

  const TRPar& whole = Eval("d$[]", TermRest, EvalMode::WholeArray);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(whole.ValueType, VT_WHOLEARRAY);
  // A whole array is passed as its position in ArrayTable, not as a copy or an address.
  EXPECT_EQ(whole.IntValue, FindArrayNewest("D$"));
  Eval("nothing[1]");
  EXPECT_EQ(ErrorNumber, Err::VarNotDeclared);
}

TEST_F(EvalTest, HashKeysWithHashMode) {
  // \xFE separates key and value. The escape takes two hexadecimal digits, so "a\xFE1" is key "a"
  // with value "1". With HashMode 0, "a" and "A" are different keys.
  Var("HASH h[] = \"a\\xFE1\", \"A\\xFE2\", \"b\\xFE3\", \"b\\xFE4\"");
  ASSERT_EQ(Array("H")->Count, 3);  // the second "b" replaced the first
  struct Case {
    int Mode;
    const char* Text;
    const char* Value;
    int Error;
  } cases[] = {
      {0, "h[\"a\"]", "1", 0}, {0, "h[\"A\"]", "2", 0}, {0, "h[\"b\"]", "4", 0},
      {1, "h[\"a\"]", "2", 0}, {1, "h[\"B\"]", "4", 0}, {0, "h[\"B\"]", "", Err::NoSuchElement},
  };
  for (const Case& c : cases) {
    // The mode changes after the hash was filled, so it acts on the lookup. With mode 1 case is
    // ignored, and "a" finds "2", the later of the entries "a" and "A".
    Settings.HashMode = c.Mode;
    const TRPar& r = Eval(c.Text);
    EXPECT_EQ(r.Text, c.Value) << c.Text << " mode " << c.Mode;
    EXPECT_EQ(r.ValueType, VT_STRING);
    EXPECT_EQ(ErrorNumber, c.Error) << c.Text << " mode " << c.Mode;
  }
  Settings.HashMode = 0;
  // Several indexes are joined with "|" into one key, so g[1, 2] looks up "1|2".
  Var("HASH g[] = \"1|2\\xFEx\"");
  EXPECT_EQ(Eval("g[1, 2]").Text, "x");
}

TEST_F(EvalTest, NestingLimits) {
  std::string deep;
  // Each round leaves one "+" waiting outside its bracket, so the innermost 1 is read with the
  // operator stack exactly full. The sum is one for each round plus that last 1.
  for (int i = 0; i < OperatorStackSize; ++i) deep += "1+(";
  deep += "1" + std::string(size_t(OperatorStackSize), ')');
  EXPECT_EQ(Eval(deep).IntValue, OperatorStackSize + 1);
  EXPECT_EQ(ErrorNumber, 0);

  // One more waiting operator: the expression is abandoned, nothing waits.
  const std::string tooDeep = "1+(" + deep + ")";
  const TRPar& r = Eval(tooDeep + " + 5, next", ',');
  EXPECT_EQ(ErrorNumber, Err::NestingTooDeep);
  EXPECT_EQ(r.ValueType, VT_NONE);
  EXPECT_EQ(OperatorTop, 0);
  EXPECT_EQ(StatementArgs, "");

  // No operator waits here, so this reaches the separate limit on nested evaluations.
  // MaxEvalNesting brackets are already too many. The limit must stay above OperatorStackSize, or
  // the deep expression above would fail as well.
  std::string brackets(size_t(MaxEvalNesting), '(');
  brackets += "1" + std::string(size_t(MaxEvalNesting), ')');
  Eval(brackets);
  EXPECT_EQ(ErrorNumber, Err::NestingTooDeep);
  // The count has to return to 0 on the error path too, or later expressions would start with less
  // depth to use.
  EXPECT_EQ(EvalNesting, 0);

  EXPECT_EQ(Eval("2 * (3 + 4)").IntValue, 14);  // later expressions run normally
  EXPECT_EQ(ErrorNumber, 0);
}

}  // namespace
