// The counting loops WHILELOOP and FOR and the walk over a hash array
// FOREACH. Each keeps one entry of the loop stack, marked active, for the
// whole loop; its head starts the loop when it is new and advances it when
// its loop end has sent execution back. Both executors run these heads; at
// the loop's end the interpreter scans for the closing line, compiled code
// jumps to its line target.
#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "exec/loop_stack.h"

namespace {

// Starts the counting loop of the entry at LoopDepth.
void StartCounting(loopinfo& e, int32_t from, int32_t to, int32_t step) {
  LoopStartLines[size_t(LoopDepth)] = CurrentLine;
  e = loopinfo{};
  e.Active = true;
  if (step == 0) RaiseError(Err::BadWhileLoopParams, "");
  e.Counter = WrapSub(from, step);
  e.End = to;
  e.Step = step;
}

// The test after the head's step: true, with the entry marked ended, when no
// pass runs with the counter (a step of 0 runs its passes until the loop is
// left otherwise).
bool CountingLoopOver(loopinfo& e) {
  if (CountingPassRuns(e.Counter, e.End, e.Step)) return false;
  e.Active = false;
  return true;
}

}  // namespace

bool IsLoopIntegerType(char t) { return t == TypeChar::Int || t == TypeChar::Long || t == TypeChar::Quad; }

// The simple variable of the current procedure level named at the front of
// StatementArgs; 0 after an error (215, or the given one for another type).
int32_t TakeLoopVariable(bool (*typeFits)(char), int wrongTypeError) {
  TFindeVar found;
  FindVariable(StatementArgs, found);
  if (found.Index < 0) return 0;
  if (found.IsArray || !typeFits(found.TypeChar)) {
    RaiseError(wrongTypeError, found.Name);
    return 0;
  }
  return found.Index;
}

namespace {

TValueCell* LiveCell(int32_t varIndex) {
  if (varIndex < 1 || varIndex > VarCount) return nullptr;
  return VarTable[size_t(varIndex)].Cell;
}

}  // namespace

bool IsStringType(char t) { return t == TypeChar::String; }

namespace {

// Whether a hash key belongs to the FOREACH walk under the HASHMODE setting.
bool KeyFitsFilter(const std::string& key, const std::string& filter) {
  if (Settings.HashMode < 0 || filter.empty()) return true;
  if (key.size() < filter.size()) return false;
  if (Settings.HashMode == 0) return key.compare(0, filter.size(), filter) == 0;
  for (size_t i = 0; i < filter.size(); ++i)
    if (LocaleUpperByte(static_cast<unsigned char>(key[i])) !=
        LocaleUpperByte(static_cast<unsigned char>(filter[i])))
      return false;
  return true;
}

}  // namespace

// Starts a FOREACH walk; false after an error.
bool StartForEach(const TParStack& params) {
  // The hash array with its optional key filter, as written.
  const int comma = PosTopLevel(',', StatementArgs);
  std::string reference = Trim(comma > 0 ? StatementArgs.substr(0, size_t(comma - 1)) : StatementArgs);
  TFindeVar hash;
  FindVariable(StatementArgs, hash);
  if (hash.Index < 0) return false;
  if (!hash.IsArray || hash.TypeChar != TypeChar::Hash) {
    RaiseError(Err::NoHashArray, "");
    return false;
  }
  TArrInfo filter;
  ParseIndex(params, reference, filter);
  const int32_t keyVar = TakeLoopVariable(IsStringType, Err::StringVarExpected);
  if (keyVar == 0) return false;
  const int32_t valueVar = TakeLoopVariable(IsStringType, Err::StringVarExpected);
  if (valueVar == 0) return false;

  ++LoopDepth;
  SizeLoopArrays();
  const TVarArr& array = ArrayTable[size_t(hash.Index)];
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  LoopStartLines[size_t(LoopDepth)] = CurrentLine;
  e = loopinfo{};
  e.Active = true;
  e.HashArray = hash.Index;
  e.KeyVar = keyVar;
  e.ValueVar = valueVar;
  e.End = array.Storage ? int32_t(array.Storage->ASSArr.size()) : 0;
  e.Step = 1;
  e.KeyFilter = filter.HashKey;
  return true;
}

// One step of the walk: the next fitting entry into the key and value
// variables.
void StepForEach(loopinfo& e) {
  std::vector<THashStr>* entries = nullptr;
  if (e.HashArray >= 1 && e.HashArray <= ArrayCount && ArrayTable[size_t(e.HashArray)].Storage)
    entries = &ArrayTable[size_t(e.HashArray)].Storage->ASSArr;
  // Entries removed during the walk end it early.
  const int32_t available = entries ? int32_t(entries->size()) : 0;
  while (e.Counter < e.End && e.Counter < available &&
         !KeyFitsFilter((*entries)[size_t(e.Counter)].Key, e.KeyFilter))
    ++e.Counter;
  if (e.Counter < e.End && e.Counter < available) {
    THashStr& entry = (*entries)[size_t(e.Counter)];
    if (TValueCell* key = LiveCell(e.KeyVar)) {
      key->Str.Assign(entry.Key);
    }
    if (TValueCell* value = LiveCell(e.ValueVar)) {
      value->Str.ShareFrom(entry.Value);  // a long value is shared, not copied
    }
  } else if (e.Counter < e.End) {
    e.Counter = e.End;
  }
  ++e.Counter;
}

bool WhileLoopPassEnds(const TParStack& params) {
  if (!EnterCountingHead()) {
    --LoopDepth;  // &LOOP in the arguments is the enclosing loop's counter
    int32_t from, to, step;
    ReadCountingArgs(params, from, to, step);
    ++LoopDepth;
    SizeLoopArrays();
    StartCounting(LoopStack[size_t(LoopDepth)], from, to, step);
  }
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  e.Counter = WrapAdd(e.Counter, e.Step);
  return CountingLoopOver(e);
}

bool ForPassEnds(const TParStack& params) {
  if (!EnterCountingHead()) {
    // The head's text is read only when the loop starts.
    TakeStatementTexts();
    --LoopDepth;
    const int32_t var = TakeLoopVariable(IsLoopIntegerType, Err::IntVarExpected);
    if (var == 0) return false;
    int32_t from, to, step;
    ReadCountingArgs(params, from, to, step);
    ++LoopDepth;
    SizeLoopArrays();
    loopinfo& e = LoopStack[size_t(LoopDepth)];
    StartCounting(e, from, to, step);
    e.LoopVar = var;
  }
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  e.Counter = WrapAdd(e.Counter, e.Step);
  WriteLoopVariable(e.LoopVar, e.Counter);
  return CountingLoopOver(e);
}

void StmtWhileLoop(TInterpretState& state) {
  StatementHandled = true;
  if (WhileLoopPassEnds(state.Params) && ScanToWhileEnd()) --LoopDepth;
}

void StmtFor(TInterpretState& state) {
  StatementHandled = true;
  if (ForPassEnds(state.Params) && ScanToForEnd()) --LoopDepth;
}

bool ForEachPassEnds(const TParStack& params) {
  if (!EnterCountingHead()) {
    --LoopDepth;
    if (!StartForEach(params)) return false;
  }
  loopinfo& e = LoopStack[size_t(LoopDepth)];
  StepForEach(e);
  if (e.Counter <= e.End) return false;
  e.Active = false;
  return true;
}

void StmtForEach(TInterpretState& state) {
  StatementHandled = true;
  if (ForEachPassEnds(state.Params) && ScanToForEnd()) --LoopDepth;
}
