// Unit tests of the procedure calls and jumps driven directly: the
// statement-level call, the error-handler entry, GOSUB, RETURN and ENDPROC
// at call depth 0, and the DLL of a DEF function kept loaded.
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/declarations.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/reused_blocks.h"
#include "core/scrambler.h"
#include "core/statement_record.h"
#include "core/variables.h"
#include "core/stack_room.h"
#include "core/with_state.h"
#include "dispatch_fixture.h"

namespace {

// Runs a statement handler as the executor would, on CurrentLine.
void RunStatement(void (*handler)(TInterpretState&), TInterpretState& state, const char* keyword,
                  const char* args) {
  ErrorNumber = 0;
  StatementKeyword = keyword;
  StatementArgs = args;
  StatementHandled = false;
  handler(state);
}

TEST_F(DispatchTest, CallProcFindsTheFirstHeadAndTakesTheArguments) {
  Load({"CALLER", "proc  work  ", "ENDPROC", "PROC WORK", "ENDPROC"});
  TInterpretState state;
  state.Params.Slots[3].Text.Assign("kept");
  CurrentLine = 1;
  StatementKeyword = "WORK";
  StatementArgs = "1, \"two\"";
  ASSERT_TRUE(CallProc(state));
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(CurrentLine, 2);
  EXPECT_EQ(CallDepth, 1);
  EXPECT_EQ(CallStack[1].Kind, 0);
  EXPECT_EQ(CallStack[1].ReturnLine, 1);
  EXPECT_EQ(ParamCount, 2);
  EXPECT_EQ(state.Params.Slots[1].Int64, 1);
  EXPECT_EQ(state.Params.Slots[2].Text.Get(), "two");
  EXPECT_EQ(state.Params.Slots[3].Text.Get(), "kept");

  CurrentLine = 1;
  StatementKeyword = "ABSENT";
  StatementArgs = "1";
  EXPECT_FALSE(CallProc(state));
  EXPECT_FALSE(StatementHandled);
  EXPECT_EQ(CurrentLine, 1);
  EXPECT_EQ(CallDepth, 1);
  EXPECT_EQ(StatementArgs, "1");
}

// Arguments read the caller's slots, not the half-written new ones.
TEST_F(DispatchTest, CallProcArgumentsSeeTheCallersParameters) {
  Load({"PROC SWAP", "ENDPROC"});
  TInterpretState state;
  state.Params.Slots[1].Text.Assign("a");
  state.Params.Slots[2].Text.Assign("b");
  StatementKeyword = "SWAP";
  StatementArgs = "$(2), $(1)";
  ASSERT_TRUE(CallProc(state));
  EXPECT_EQ(state.Params.Slots[1].Text.Get(), "b");
  EXPECT_EQ(state.Params.Slots[2].Text.Get(), "a");
}

// A long text passed on is one text: the slot shares the characters of the
// variable passed and of the caller's slot passed by $(1), and the parameter
// variable bound to a slot shares the slot's; a short text is copied.
TEST_F(DispatchTest, LongTextArgumentsShareTheirCharacters) {
  Load({"PROC WORK", "ENDPROC"});
  TVarText& t = VarTable[size_t(AddVariable("T$", TypeChar::String))].Cell->Str;
  t.Assign(std::string(1000, 't'));
  TInterpretState state;
  state.Params.Slots[1].Text.Assign(std::string(1000, 's'));
  const char* const callersSlot = state.Params.Slots[1].Text.Get().data();
  StatementKeyword = "WORK";
  StatementArgs = "T$, $(1), \"short\"";
  ASSERT_TRUE(CallProc(state));
  EXPECT_EQ(state.Params.Slots[1].Text.Get().data(), t.Get().data());
  EXPECT_EQ(state.Params.Slots[2].Text.Get().data(), callersSlot);
  EXPECT_EQ(state.Params.Slots[2].Text.Get(), std::string(1000, 's'));
  EXPECT_EQ(state.Params.Slots[3].Text.Get(), "short");

  const int32_t s = AddVariable("S$", TypeChar::String);
  BindSimpleParameter(state.Params, 1, s);
  EXPECT_EQ(VarTable[size_t(s)].Cell->Str.Get().data(), t.Get().data());
  // A change of the variable passed leaves the slot and the parameter.
  t.Edit()[0] = 'x';
  EXPECT_EQ(state.Params.Slots[1].Text.Get(), std::string(1000, 't'));
  EXPECT_EQ(VarTable[size_t(s)].Cell->Str.Get(), std::string(1000, 't'));
}

TEST_F(DispatchTest, ErrorProcEntryPushesAnErrorFrame) {
  Load({"X% = 1", "ERRORPROC", "ENDPROC"});
  ErrorProcLine = 2;
  CurrentLine = 1;
  ParamCount = 4;
  TInterpretState state;
  EnterErrorProc(state);
  EXPECT_EQ(CurrentLine, 2);
  EXPECT_EQ(CallStack[size_t(CallDepth)].Kind, 2);
  EXPECT_EQ(ParamCount, 0);
  EXPECT_TRUE(ErrorProcRunning);

  ErrorNumber = 215;
  CurrentLine = 3;
  StatementKeyword = "ENDPROC";
  StatementArgs.clear();
  StmtEndProc(state);
  EXPECT_EQ(CallDepth, 0);
  EXPECT_EQ(CurrentLine, 1);
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_FALSE(ErrorProcRunning);
}

// At error levels that let the program go on, RETURN and ENDPROC without a
// frame stop after their error, and a GOSUB to a missing label leaves no
// frame and stays on its own line.
TEST_F(DispatchTest, JumpsThatFailLeaveTheFramesAlone) {
  Load({"GOSUB \"nowhere\"", "THERE:"});
  TInterpretState state;
  CurrentLine = 1;
  RunStatement(StmtGosub, state, "GOSUB", "\"nowhere\"");
  EXPECT_EQ(ErrorNumber, Err::LabelNotFound);
  EXPECT_EQ(CallDepth, 0);
  EXPECT_EQ(CurrentLine, 1);

  RunStatement(StmtGosub, state, "GOSUB", "\"there\"");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(CallDepth, 1);
  EXPECT_EQ(CurrentLine, 2);
  RunStatement(StmtReturn, state, "RETURN", "");
  EXPECT_EQ(CallDepth, 0);
  EXPECT_EQ(CurrentLine, 1);

  RunStatement(StmtReturn, state, "RETURN", "");
  EXPECT_EQ(ErrorNumber, Err::GosubProcMissing);
  RunStatement(StmtEndProc, state, "ENDPROC", "");
  EXPECT_EQ(ErrorNumber, Err::ProcMissing);
  EXPECT_EQ(CallDepth, 0);
  EXPECT_EQ(CurrentLine, 1);
}

// The procedure's locals go with its frame; an array handed back by RETURN
// keeps its elements under the name "*".
TEST_F(DispatchTest, ReturnFreesLocalsAndHandsArraysOver) {
  Load({"CALL", "PROC P", "RETURN A%[]", "ENDPROC"});
  TInterpretState state;
  CurrentLine = 1;
  StatementKeyword = "P";
  StatementArgs.clear();
  ASSERT_TRUE(CallProc(state));
  Declare("L%, A%[3]");
  ASSERT_NE(Variable("L%"), nullptr);
  const int32_t arrayIndex = FindArrayNewest("A%");
  ArrayTable[size_t(arrayIndex)].Storage->IntArr.assign(4, 9);
  CurrentLine = 3;
  RunStatement(StmtReturn, state, "RETURN", "A%[]");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(CallDepth, 0);
  EXPECT_EQ(Variable("L%"), nullptr);
  EXPECT_EQ(EvalResult.ValueType, VT_WHOLEARRAY);
  const TVarArr& handed = ArrayTable[size_t(EvalResult.IntValue)];
  EXPECT_EQ(handed.Name, "*");
  ASSERT_TRUE(handed.Storage);
  EXPECT_EQ(handed.Storage->IntArr.size(), 4u);
}

// The tables' shape after a call: the undo of its frame gives back the
// shape of the caller, and a local declared again as the call before
// declared it gives the shape it gave then, so lookups remembered in either
// stay right. A local of another name or type, or one declared from
// another shape, gives a shape never used before: a lookup remembered
// before is made again and finds what is there now.
TEST_F(DispatchTest, CallsGiveTheTablesShapesThatStandForOneTableEach) {
  Declare("G%");
  const uint32_t caller = VarTableShape;
  const std::string a = ScrambleName("A");
  TVarLookup memo;
  // A call that declares the locals and looks A up: the shape inside, and
  // where the remembered lookup found A and its type there.
  char type = TypeChar::None;
  const auto call = [&](const char* locals, int32_t& found) {
    PushProcFrame(1);
    Declare(locals);
    const uint32_t inside = VarTableShape;
    found = FindVarRemembered(a, memo);
    type = found > 0 ? VarTable[size_t(found)].TypeChar : TypeChar::None;
    UndoProcFrame(true);
    return inside;
  };
  int32_t found = 0;
  const uint32_t first = call("STRING A", found);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(VarTableShape, caller);
  EXPECT_EQ(call("STRING A", found), first);
  EXPECT_EQ(found, 2);
  EXPECT_EQ(type, TypeChar::String);
  const struct {
    const char* Globals;  // declared in the caller before the call
    const char* Locals;
    int32_t Found;        // where looking A up inside finds it
    char Type;            // and its type there
  } others[] = {
      {"", "STRING B", 0, TypeChar::None},     // another name
      {"", "INT A", 2, TypeChar::Int},         // another type
      {"H%", "STRING A", 3, TypeChar::String},  // declared from another shape
  };
  std::vector<uint32_t> seen{caller, first};
  for (const auto& c : others) {
    SCOPED_TRACE(c.Locals);
    if (*c.Globals) Declare(c.Globals);
    const uint32_t before = VarTableShape;
    const uint32_t inside = call(c.Locals, found);
    EXPECT_EQ(found, c.Found);
    EXPECT_EQ(type, c.Type);
    EXPECT_EQ(VarTableShape, before);
    for (uint32_t old : seen) EXPECT_NE(inside, old);
    seen.push_back(inside);
    if (*c.Globals) seen.push_back(before);
  }
}

// A lookup remembered once answers as a search does at every depth of a
// recursion that declares the name at some levels only, on the way down
// and on the way back up, where each level's tables have another shape.
TEST_F(DispatchTest, RememberedLookupsFollowCallsAtEveryDepth) {
  Declare("A%");
  const std::string a = ScrambleName("A%");
  const int32_t global = FindVarNewest(a);
  ASSERT_GT(global, 0);
  TVarLookup memo;
  const auto expectSearchAnswer = [&](int level, const char* way) {
    SCOPED_TRACE(std::string(way) + " at level " + std::to_string(level));
    const int32_t found = FindVarRemembered(a, memo);
    EXPECT_EQ(found, FindVarNewest(a));
    EXPECT_EQ(found > FrameVarMark(), level % 3 == 1);
  };
  for (int round = 0; round < 2; ++round) {
    for (int level = 1; level <= 7; ++level) {
      PushProcFrame(1);
      if (level % 3 == 1) Declare("A%");
      Declare("B$");
      expectSearchAnswer(level, "down");
    }
    for (int level = 7; level >= 1; --level) {
      expectSearchAnswer(level, "up");
      UndoProcFrame(true);
    }
    EXPECT_EQ(FindVarRemembered(a, memo), global);
  }
}

// A DLL named in a DEF function is loaded once and stays loaded: a counter
// kept inside it goes on counting.
// Records pushed one inside the other each give back what was current when
// they were pushed, texts included, whatever the inner calls changed; the
// argument text and flags as the call left them once it had read its
// arguments (a call that never got that far leaves them as they are), and
// all of it also when an exception leaves the call.
TEST_F(DispatchTest, StatementRecordsGiveBackTheirOwnState) {
  StatementKeyword = "LET";
  StatementArgs = "a, b";
  WithPrefix = "OUTER#.";
  MethodObject = "OUTER#";
  CurrentLine = 10;
  ParamCount = 2;
  {
    TStatementSave outer;
    StatementArgs = "b";
    StatementHandled = true;
    outer.ArgumentsRead();
    StatementKeyword = "A somewhat longer keyword text than sixteen";
    WithPrefix.clear();
    MethodObject = "INNER#";
    CurrentLine = 20;
    ParamCount = 3;
    StatementArgs = "x";
    {
      TStatementSave inner;
      StatementKeyword = "RETURN";
      WithPrefix = "X.";
      MethodObject.clear();
      CurrentLine = 30;
      StatementArgs = "left by the inner call";
      EXPECT_EQ(inner.CallerPrefix(), "");
      EXPECT_EQ(outer.CallerPrefix(), "OUTER#.");
    }
    EXPECT_EQ(StatementKeyword, "A somewhat longer keyword text than sixteen");
    EXPECT_EQ(WithPrefix, "");
    EXPECT_EQ(MethodObject, "INNER#");
    EXPECT_EQ(CurrentLine, 20);
    EXPECT_EQ(StatementArgs, "left by the inner call");
    try {
      TStatementSave thrown;
      thrown.ArgumentsRead();
      CurrentLine = 40;
      ParamCount = 7;
      StatementKeyword = "PRINT";
      StatementArgs.clear();
      throw std::runtime_error("left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CurrentLine, 20);
    EXPECT_EQ(ParamCount, 3);
    EXPECT_EQ(StatementKeyword, "A somewhat longer keyword text than sixteen");
    EXPECT_EQ(StatementArgs, "left by the inner call");
    StatementHandled = false;
  }
  EXPECT_EQ(StatementKeyword, "LET");
  EXPECT_EQ(WithPrefix, "OUTER#.");
  EXPECT_EQ(MethodObject, "OUTER#");
  EXPECT_EQ(CurrentLine, 10);
  EXPECT_EQ(ParamCount, 2);
  EXPECT_EQ(StatementArgs, "b");
  EXPECT_TRUE(StatementHandled);
  WithPrefix.clear();
  MethodObject.clear();
  StatementArgs.clear();
  ParamCount = 0;
}

// A block keeps its place and content while deeper calls take many more
// blocks, and a block taken again at the same depth is the same one.
TEST(ReusedBlocks, StayInPlaceWhileDeeperOnesAreAdded) {
  struct TProbe {
    std::string Text;
  };
  TReusedBlock<TProbe> first;
  first->Text = "first";
  const TProbe* address = &*first;
  {
    std::vector<std::unique_ptr<TReusedBlock<TProbe>>> deeper;
    for (int i = 0; i < 200; ++i) {
      deeper.push_back(std::make_unique<TReusedBlock<TProbe>>());
      (*deeper.back())->Text = std::to_string(i);
    }
    EXPECT_EQ(&*first, address);
    EXPECT_EQ(first->Text, "first");
    while (!deeper.empty()) deeper.pop_back();
  }
  // The next two depths get the blocks the first two deeper calls had.
  TReusedBlock<TProbe> second;
  TReusedBlock<TProbe> third;
  EXPECT_EQ(second->Text, "0");
  EXPECT_EQ(third->Text, "1");
}

TEST_F(DispatchTest, DefFunctionDllStaysLoaded) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string folder(exe);
  folder.resize(folder.rfind('\\') + 1);
  // The original keeps its image base (other tests rely on where it lies);
  // the copy is loaded elsewhere.
  ASSERT_NE(LoadLibraryA((folder + "tolmic_testdll.dll").c_str()), nullptr);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string copy = std::string(temp) + "tm_def_counter.dll";
  ASSERT_TRUE(CopyFileA((folder + "tolmic_testdll.dll").c_str(), copy.c_str(), FALSE));
  const std::string line = "DEF BUMP(0) !\"" + copy + "\", \"TmBump\"";
  Load({line.c_str()});
  Settings.Escape = 0;
  EXPECT_EQ(Eval("BUMP()").IntValue, 1);
  EXPECT_NE(GetModuleHandleA(copy.c_str()), nullptr);
  EXPECT_EQ(Eval("BUMP()").IntValue, 2);
  EXPECT_EQ(ErrorNumber, 0);
}

// The stack bottom that the nesting checks compare with is the base of the
// calling thread's own stack reservation, in the main thread and in another.
uintptr_t ReservationBaseHere() {
  char probe = 0;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(&probe, &info, sizeof info) == 0) return 0;
  return reinterpret_cast<uintptr_t>(info.AllocationBase);
}

DWORD WINAPI CompareStackBottom(void* result) {
  *static_cast<bool*>(result) =
      NativeStackBottom() != 0 && NativeStackBottom() == ReservationBaseHere();
  return 0;
}

TEST(StackRoom, BottomIsTheThreadsStackReservation) {
  EXPECT_NE(NativeStackBottom(), 0u);
  EXPECT_EQ(NativeStackBottom(), ReservationBaseHere());
  bool sameInThread = false;
  HANDLE thread = CreateThread(nullptr, 256 * 1024, CompareStackBottom, &sameInThread, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_TRUE(sameInThread);
}

}  // namespace
