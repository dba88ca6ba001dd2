// Procedure calls: the statement-level PROC call, the entry into the
// ERRORPROC, user functions, methods and SUBPROCs run in nested activations,
// and the frame push and undo they share with GOSUB, RETURN and ENDPROC.
#include "core/procedures.h"

#include <windows.h>

#include <utility>

#include "core/activation.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/function_args.h"
#include "core/head_lines.h"
#include "core/member_access.h"
#include "core/message_table.h"
#include "core/reused_blocks.h"
#include "core/settings.h"
#include "core/short_text_copy.h"
#include "core/stack_room.h"
#include "core/statement_record.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/variables.h"
#include "core/with_state.h"

bool ErrorProcRunning = false;
int32_t ErrorProcLine = 0;
int32_t ParamCount = 0;

TArgumentSlots::TArgumentSlots() {
  block_->ClearAll();
}

void RunNestedActivation(TInterpretState& state, int32_t startLine,
                         void (*run)(TInterpretState& state, int32_t startLine)) {
  if (run) run(state, startLine);
  else if (Upcalls.Interpret) Upcalls.Interpret(state, startLine);
  // The value its last statement left (a function without RETURN hands it
  // back) is whole for the caller, as RETURN's is, also when a store left
  // it holding a share of the text it stored.
  MakeWhole(EvalResult);
}

namespace {

// The forms of v other than its texts into slot i.
void StoreSlotNumbers(TParStack& slots, int i, const TRPar& v) {
  slots.Slots[i].Int64 = v.Int64Value;
  slots.Slots[i].Float = v.FloatValue;
  slots.Slots[i].ValueType = v.ValueType;
  slots.Slots[i].AreaKind = v.AreaKind;
  if (v.AreaKind == 'b' || v.AreaKind == 'o' || v.AreaKind == 's') {
    slots.Slots[i].AreaSize = v.AreaSize;
    slots.Slots[i].AreaStruct = v.AreaStruct;
  }
}

// A string's wide text is left empty while it is only its text widened;
// the parameter that needs it derives it (BindSimpleParameter).
void StoreSlotWideText(TParStack& slots, int i, const TRPar& v) {
  if (v.WideStale && v.ValueType == VT_STRING) slots.Slots[i].WideText.clear();
  else slots.Slots[i].WideText = v.WideText;
}

}  // namespace

void StoreArgumentSlot(TParStack& slots, int i, const TRPar& v) {
  slots.NoteSlotFilled(i);
  slots.Slots[i].Text.Assign(v.Text);
  StoreSlotWideText(slots, i, v);
  StoreSlotNumbers(slots, i, v);
}

namespace {

// A number argument whose texts are not written: the slot gets its number
// forms, and its texts are made when something reads them.
void StoreArgumentNumber(TParStack& slots, int i, const TRPar& v, PendingTexts texts) {
  slots.NoteSlotUsed(i);
  const uint16_t bit = static_cast<uint16_t>(1u << i);
  slots.TextsWaiting |= bit;
  if (texts == PendingTexts::AfterOperator) slots.WaitingAsOperatorResult |= bit;
  else slots.WaitingAsOperatorResult &= static_cast<uint16_t>(~bit);
  // The text the slot held means nothing now: a shared one is let go, so
  // that it does not keep another holder's characters from being its own.
  if (slots.Slots[i].Text.IsShared()) slots.Slots[i].Text.Clear();
  slots.Slots[i].Int64 = v.Int64Value;
  slots.Slots[i].Float = v.FloatValue;
  slots.Slots[i].ValueType = v.ValueType;
  slots.Slots[i].AreaKind = v.AreaKind;
}

}  // namespace

void StoreArgumentResult(TParStack& slots, int i) {
  TRPar& v = EvalResult;
  if (EvalResultTextsPending != PendingTexts::None) {
    StoreArgumentNumber(slots, i, v, EvalResultTextsPending);
    return;
  }
  slots.NoteSlotFilled(i);
  StoreValueText(slots.Slots[i].Text, v);
  StoreSlotWideText(slots, i, v);
  StoreSlotNumbers(slots, i, v);
}

namespace {

// Argument items off StatementArgs into slots first, first + 1, ... while
// the text has more and slots remain; the number of the last slot filled.
int ReadTextArguments(const TParStack& callerParams, TParStack& slots,
                      const std::string& withPrefix, bool reportStructureValues, int first) {
  int i = first;
  for (; i < ParamSlots && LastItemFlag == 0; ++i) {
    if (!withPrefix.empty() && !StatementArgs.empty() && StatementArgs[0] == '.')
      StatementArgs.insert(0, withPrefix);
    // An argument that is only a long string variable is shared into its
    // slot instead of copied.
    TSharedReadScope shared;
    EvalParamLeavingTexts(callerParams, TermListItem, EvalMode::Any);
    if (EvalResult.ValueType == VT_MEMBERAREA && reportStructureValues)
      RaiseError(Err::BadFunctionValue, "");
    StoreArgumentResult(slots, i);
  }
  return i - 1;
}

// The arguments of a prepared call, each evaluated from its prepared form
// where it can run, else from its text, leaving what reading the argument
// list from the text leaves: the list item flag, the delimiter after each
// item and an empty StatementArgs. An argument read from the text that
// leaves the text elsewhere than at the next argument (an abandoned
// evaluation empties it) hands the rest of the list to the text.
int ReadPreparedArguments(const TParStack& callerParams, TParStack& slots,
                          const TPreparedOperand& call, const std::string& withPrefix,
                          bool reportStructureValues) {
  const int count = int(call.Arguments.size());
  LastItemFlag = count > 0 ? 0 : 1;
  for (int i = 1; i <= count; ++i) {
    bool textGoesOn = false;
    const TPreparedExpression& argument = call.Arguments[size_t(i - 1)];
    // An argument that is only a long string variable is shared into its
    // slot instead of copied; no shared read is opened for one that cannot
    // hold a shared text.
    TSharedReadScope shared(MayBeSharedText(&argument));
    if (EvalPreparedExpression(argument, callerParams)) {
      char& delimiter = EvalResult.Delimiter;
      if (i < count) {
        delimiter = ',';
      } else {
        LastItemFlag = 1;
        if (delimiter != ',' && delimiter != ';') delimiter = ' ';
      }
    } else {
      StatementArgs.assign(call.ArgumentList, call.ArgumentStarts[size_t(i - 1)],
                           std::string::npos);
      EvalParam(callerParams, TermListItem, EvalMode::Any);
      textGoesOn = i < count ? StatementArgs.compare(0, std::string::npos, call.ArgumentList,
                                                     call.ArgumentStarts[size_t(i)],
                                                     std::string::npos) != 0
                             : LastItemFlag == 0;
    }
    if (EvalResult.ValueType == VT_MEMBERAREA && reportStructureValues)
      RaiseError(Err::BadFunctionValue, "");
    StoreArgumentResult(slots, i);
    if (textGoesOn) return ReadTextArguments(callerParams, slots, withPrefix, reportStructureValues, i + 1);
  }
  StatementArgs.clear();
  return count;
}

}  // namespace

int ReadArgumentItems(const TParStack& callerParams, TParStack& slots) {
  return ReadTextArguments(callerParams, slots, std::string(), true, 1);
}

int ReadCallArguments(const TParStack& callerParams, TParStack& slots,
                      const std::string& withPrefix, bool reportStructureValues,
                      const TPreparedOperand* prepared) {
  if (prepared)
    return ReadPreparedArguments(callerParams, slots, *prepared, withPrefix, reportStructureValues);
  LastItemFlag = StatementArgs.compare(" ") > 0 ? 0 : 1;
  return ReadTextArguments(callerParams, slots, withPrefix, reportStructureValues, 1);
}

bool RaiseNestingTooDeep() {
  RaiseError(Err::NestingTooDeep, "");
  return true;
}

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

}  // namespace

bool IsHeadLineOf(const std::string& line, std::string_view head, const std::string& name) {
  if (line.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (AsciiUpper(line[i]) != head[i]) return false;
  size_t first = head.size(), last = line.size();
  while (first < last && static_cast<unsigned char>(line[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(line[last - 1]) <= ' ') --last;
  if (last - first != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (AsciiUpper(line[first + i]) != name[i]) return false;
  return true;
}

int32_t UndoProcFrame(bool restoreLoops) {
  const TProc frame = CallStack[size_t(CallDepth)];
  CurrentLine = frame.ReturnLine;
  UndoCallFrameVariables();
  IfDepth = frame.IfDepth;
  SelectDepth = frame.SelectDepth;
  if (restoreLoops) LoopDepth = frame.LoopDepth;
  return frame.Kind;
}

bool CallProc(TInterpretState& state) {
  if (RefuseDeepCall()) {
    StatementHandled = true;
    return true;
  }
  PushProcFrame(0);
  const int32_t head = FindHeadLine(THeadKind::Proc, StatementKeyword);
  if (head == 0) {
    --CallDepth;
    StatementHandled = false;
    return false;
  }
  CurrentLine = head;
  StatementHandled = true;
  // Evaluated into a set of their own first, so an argument that reads the
  // parameter functions sees the caller's values.
  TArgumentSlots argumentSlots;
  TParStack& slots = *argumentSlots;
  const int count = ReadCallArguments(state.Params, slots, std::string());
  ParamCount = count;
  HandOverArguments(state.Params, slots, count);
  StatementHandled = true;
  return true;
}

void HandOverArguments(TParStack& params, TParStack& slots, int count) {
  params.NoteSlotUsed(count);
  slots.NoteSlotUsed(count);
  for (int i = 1; i <= count; ++i) {
    // A number whose texts wait goes on waiting in the activation's block,
    // with the mark of how they are to be written.
    const uint16_t bit = static_cast<uint16_t>(1u << i);
    const uint16_t keep = static_cast<uint16_t>(~bit);
    params.TextsWaiting = static_cast<uint16_t>((params.TextsWaiting & keep) | (slots.TextsWaiting & bit));
    params.WaitingAsOperatorResult = static_cast<uint16_t>(
        (params.WaitingAsOperatorResult & keep) | (slots.WaitingAsOperatorResult & bit));
    if (!(slots.TextsWaiting & bit)) {
      std::swap(params.Slots[i].Text, slots.Slots[i].Text);
      params.Slots[i].WideText.swap(slots.Slots[i].WideText);
      // The text the slot held before is not kept alive by the set.
      if (slots.Slots[i].Text.IsShared()) slots.Slots[i].Text.Clear();
    } else if (params.Slots[i].Text.IsShared()) {
      params.Slots[i].Text.Clear();  // a number whose texts wait replaces it
    }
    slots.TextsWaiting &= keep;
    params.Slots[i].Int64 = slots.Slots[i].Int64;
    params.Slots[i].Float = slots.Slots[i].Float;
    params.Slots[i].ValueType = slots.Slots[i].ValueType;
    params.Slots[i].AreaKind = slots.Slots[i].AreaKind;
    if (slots.Slots[i].AreaKind == 'b' || slots.Slots[i].AreaKind == 'o' || slots.Slots[i].AreaKind == 's') {
      params.Slots[i].AreaSize = slots.Slots[i].AreaSize;
      params.Slots[i].AreaStruct = slots.Slots[i].AreaStruct;
    }
  }
}

void EnterErrorProc(TInterpretState&) {
  WritePendingResultTexts();
  ParamCount = 0;
  PushProcFrame(2);
  const int32_t failingLine = CurrentLine;
  CurrentLine = ErrorProcLine;
  if (ErrorProcLine > 0) {
    ErrorProcRunning = true;
    return;
  }
  --CallDepth;
  CurrentLine = failingLine;
  Settings.ErrorLevel = 0;
  RaiseError(Err::ErrorProcMissing, "");
}

namespace {

// The run of a function or method call after its frame is pushed: the
// arguments off StatementArgs, evaluated with the caller's parameters (one
// that begins with "." completed by the caller's WITH object), become the
// parameters of a nested activation from CurrentLine; the caller gets its
// state back from `saved` when the call is over.
void RunNestedCall(const TParStack& callerParams, TStatementSave& saved,
                   bool reportStructureValues = true,
                   const TPreparedOperand* prepared = nullptr) {
  StatementHandled = true;
  TInterpretState& activation = saved.Activation();
  activation.ValueTextsToCaller = prepared != nullptr;
  ParamCount = ReadCallArguments(callerParams, activation.Params, saved.CallerPrefix(),
                                 reportStructureValues, prepared);
  saved.ArgumentsRead();
  RunNestedActivation(activation, CurrentLine);
}

}  // namespace

void CallUserFunction(const TParStack& callerParams, int32_t headLine, const std::string& name,
                      const TPreparedOperand* prepared) {
  if (RefuseDeepNesting()) return;
  TStatementSave saved;
  PushProcFrame(1);
  // A method is looked up first, while the calling line is still current, so
  // that an error of the lookup names that line.
  if (headLine != -1) CurrentLine = headLine;
  if (headLine == -1) {
    StatementArgs = SpellCallerMembers(StatementArgs, saved.CallerPrefix());
    EvalResult.Clear();
    EvalResult.Text = name + "@";
    GetMemberValue(callerParams, EvalMode::Any);
    if (EvalResult.IntValue <= 0 || EvalResult.ValueType == VT_NONE) {
      EvalResult.Clear();
      return;
    }
    CurrentLine = EvalResult.IntValue;
    WithPrefix = EvalResult.Text;
    MethodObject = WithPrefix;
  }
  RunNestedCall(callerParams, saved, true, prepared);
}

void CallObjectMethod(const TParStack& callerParams, int32_t headLine, const std::string& objectName) {
  if (RefuseDeepNesting()) return;
  TStatementSave saved;
  PushProcFrame(1);
  CurrentLine = headLine;
  WithPrefix = objectName;
  MethodObject = objectName;
  // A constructor takes an embedded structure as an argument without error.
  RunNestedCall(callerParams, saved, false);
}

void CallInterpretedProc(const TParStack& block, int32_t paramCount, int32_t headLine) {
  if (RefuseDeepNesting()) return;
  TStatementSave saved;
  PushProcFrame(1);
  CurrentLine = headLine;
  StatementHandled = true;
  ParamCount = paramCount;
  TInterpretState& activation = saved.Activation();
  activation.Params = block;
  saved.ArgumentsRead();
  RunNestedActivation(activation, CurrentLine);
}

bool CallSubProc(const TParStack& callerParams, const std::string& name) {
  if (Upcalls.CodeSubProc) return Upcalls.CodeSubProc(callerParams, name);
  if (RefuseDeepNesting()) return true;
  TStatementSave saved;
  PushProcFrame(1);
  const int32_t head = FindHeadLine(THeadKind::SubProc, name);
  if (head != 0) {
    CurrentLine = head;
    TInterpretState& activation = saved.Activation();
    ParamCount = ReadCallArguments(callerParams, activation.Params, std::string());
    saved.ArgumentsRead();
    RunNestedActivation(activation, CurrentLine);
  }
  return head != 0;
}

int32_t FindStartProcedure(const std::string& name) {
  return FindHeadLine(THeadKind::Proc, UpperCaseAscii(name));
}
