// Unit tests of the function dispatcher: DEF functions, the order of the
// fall-backs, the parameter functions, imported DLL functions, method calls
// and the family dispatchers' errors, run through EvalParam at error level -3.
#include <windows.h>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/codes/not_yet_built.h"
#include "core/function_dispatch.h"
#include "core/imported_functions.h"
#include "core/message_table.h"
#include "core/with_state.h"
#include "dispatch_fixture.h"

namespace {

struct ValueCase {
  const char* Expression;
  const char* Text;
  int32_t Error;
};

TEST_F(DispatchTest, DefFunctionsAndTheirErrors) {
  Load({
      "DEF SQR2(1) %(1) * %(1)",
      "DEF @FIRST(2) $(1)",
      "DEF TWICE(1) 2 * !(1)",
      "DEF DLLBODY(1) !(1) * 2",
      "DEF BAD(16) 1",
      "DEF OLD(0) *16BIT.DLL",
      "DEF SPACED (1) 1",
      "DEF EMPTY(0)",
  });
  const ValueCase cases[] = {
      {"SQR2(3)", "9", 0},
      {"FIRST(\"abc\", \"def\")", "abc", 0},
      {"TWICE(4) \\ 1", "8", 0},
      {"DLLBODY(1)", nullptr, Err::WrongParamType},  // a body beginning "!" names a DLL
      {"BAD()", nullptr, Err::ParamCountRange},
      {"OLD()", nullptr, Err::SixteenBitDll},
      {"SPACED(1)", nullptr, Err::UnknownFunction},  // a blank before "(" never matches
      {"EMPTY()", "", 0},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    const TRPar& r = Eval(c.Expression);
    EXPECT_EQ(ErrorNumber, c.Error);
    if (c.Text) {
      EXPECT_EQ(r.Text, c.Text);
    }
  }
}

// Of a PROC head and a DEF line of one name the earlier line wins.
TEST_F(DispatchTest, EarlierOfProcAndDefWins) {
  Load({"DEF TWO(0) 2", "PROC TWO", "RETURN 22", "ENDPROC"});
  EXPECT_EQ(Eval("TWO()").IntValue, 2);
  Load({"PROC TWO", "RETURN 22", "ENDPROC", "DEF TWO(0) 2"});
  EXPECT_EQ(Eval("TWO()").IntValue, 22);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(CallDepth, 0);
}

TEST_F(DispatchTest, ParameterFunctionsReadTheSlots) {
  params_.Slots[1].Text.Assign("7");
  params_.Slots[1].Int64 = 0x100000007;
  params_.Slots[1].Float = 7.5;
  EXPECT_EQ(Eval("$(1)").Text, "7");
  EXPECT_EQ(Eval("%(1)").IntValue, 7);
  EXPECT_EQ(Eval("&(1)").ValueType, VT_LONG);
  EXPECT_DOUBLE_EQ(Eval("!(1)").FloatValue, 7.5);
  for (const char* outside : {"$(16)", "%(-1)"}) {
    Eval(outside);
    EXPECT_EQ(ErrorNumber, Err::ParamCountRange) << outside;
  }
}

// Every name of the function list finds its own handler, and names that are
// no built-in (a prefix, a longer name, lower case, empty) find none.
TEST(BuiltinNames, EveryListedNameFindsItsHandler) {
  struct Entry {
    const char* Name;
    TFunctionHandler Handler;
  };
  const Entry entries[] = {
#define FUNCTION(name, code, handler) {name, handler},
#include "core/codes/functions.def"
  };
  for (const Entry& e : entries) EXPECT_EQ(FindBuiltinHandler(e.Name), e.Handler) << e.Name;
  for (const char* none : {"", "FIB", "LE", "LENX", "len", "%%", "$ "})
    EXPECT_EQ(FindBuiltinHandler(none), nullptr) << none;
}

// Table names are stored upper-cased with the ANSI rules, the called name is
// upper-cased the same way before the lookup; an imported function wins over
// a procedure of the same name.
TEST_F(DispatchTest, ImportedFunctionsAreFoundByTheirUpperCaseName) {
  if (!DllFunctionTable) DllFunctionTable = new TNumTable();
  const int64_t pid = reinterpret_cast<intptr_t>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetCurrentProcessId"));
  DllFunctionTable->Add("PIDFN", pid);
  DllFunctionTable->Add("PID\xC4", pid);  // "PIDÄ"
  Load({"PROC PIDFN", "RETURN -5", "ENDPROC"});
  EXPECT_EQ(Eval("pidfn()").Int64Value, int64_t(GetCurrentProcessId()));
  EXPECT_EQ(EvalResult.ValueType, VT_INT64);
  EXPECT_EQ(Eval("pid\xE4()").Int64Value, int64_t(GetCurrentProcessId()));
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(DispatchTest, UnknownNameIsError101UnlessTheProgramStopped) {
  Eval("NOSUCH(1)");
  EXPECT_EQ(ErrorNumber, Err::UnknownFunction);
  ProgramStopped = true;
  Eval("NOSUCH(1)");
  EXPECT_EQ(ErrorNumber, 0);
  ProgramStopped = false;
}

void StandIn(TFunctionCall&) { NotYetBuilt(CodeSpace::Function, "LATER"); }
void RealHandler(TFunctionCall& call) { call.FunctionFound = true; }

// A built-in whose handler is not written yet raises nothing in the
// dispatcher, which goes on with its fall-backs.
TEST_F(DispatchTest, StandInHandlersLetTheFallbacksRun) {
  TFunctionCall call;
  EXPECT_FALSE(RunFunctionHandler(StandIn, call));
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_TRUE(RunFunctionHandler(RealHandler, call));
  EXPECT_FALSE(DeferUnbuiltFunctions);
}

struct FamilyErrorCase {
  const char* Expression;
  int32_t Error;
};

TEST_F(DispatchTest, MembersNobodyKnowsRaiseTheFamilysError) {
  const FamilyErrorCase cases[] = {
      {"DT(\"NOPE\")", Err::UnknownSubfunction},
      {"TRAYICON(\"NOPE\", 1)", Err::UnknownSubfunction},
      {"CREATE(\"NOPE\", 1)", Err::UnknownCreateObject},
      {"GET(\"NOPE\")", Err::UnknownSwitch},
      {"SET(\"FILEINFO\", 1)", Err::UnknownSwitch},
      {"DB(\"NOPE\")", Err::UnknownDbMethod},
      {"OGL(\"GLCLEARCOLOR\", 0, 0, 0, 0)", Err::UnknownSubfunction},
  };
  Settings.FastMode = true;
  for (const FamilyErrorCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    Eval(c.Expression);
    EXPECT_EQ(ErrorNumber, c.Error);
  }
}

TEST_F(DispatchTest, GetAndSetReachTheSettings) {
  EXPECT_EQ(Eval("GET(\"errorlevel\")").IntValue, -3);
  EXPECT_EQ(Eval("SET(\"Decimals\", 2)").IntValue, 6);  // the previous value
  EXPECT_EQ(Settings.Decimals, 2);
  EXPECT_EQ(Eval("GET(\"DECIMALS\") + 1").IntValue, 3);
  EXPECT_EQ(ErrorNumber, 0);
}

}  // namespace
