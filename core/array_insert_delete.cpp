// ARRINS and ARRDEL: inserting empty elements or another array's elements
// into a dynamic array, and deleting a run of elements. Both work on the
// storage length and leave the target's Count as it was. Positions and
// counts are checked before the storage is touched: a negative position is
// no element, a negative count is refused.
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>

#include "core/activation.h"
#include "core/array_copy.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"

namespace {

// The ArrayTable index of the whole array just evaluated, 0 when the value
// is none.
int32_t EvaluatedArray() {
  const int32_t index = EvalResult.IntValue;
  if (EvalResult.ValueType != VT_WHOLEARRAY || index < 1 || size_t(index) >= ArrayTable.size())
    return 0;
  return index;
}

// Whether position p is an element of a dynamic array of length len and
// count is no negative number; reports the error otherwise.
bool CheckRun(const TVarArr& target, int64_t p, int64_t count, int64_t len) {
  if (!target.IsDynamic) {
    RaiseError(Err::ArrayNotDynamic, "");
    return false;
  }
  if (p < 0 || p > len - 1) {
    RaiseError(Err::NoSuchElement, "");
    return false;
  }
  if (count < 0) {
    RaiseError(Err::NegativeElements, "");
    return false;
  }
  return true;
}

// n new elements of the target's type: zeros, empty texts and hash entries,
// or memory areas made from the array's element template.
std::shared_ptr<TArrStorage> NewElements(const TVarArr& target, int32_t n) {
  TVarArr fresh;
  fresh.TypeChar = target.TypeChar;
  ResizeArrayStorage(fresh, size_t(n));
  if (target.TypeChar == TypeChar::Area) {
    bool allocated = true;
    for (Bereich& element : fresh.Storage->PtrArr)
      allocated = CreateElementBlock(target, element) && allocated;
    if (!allocated) RaiseError(Err::AreaVarNoMemory, "");
  }
  return fresh.Storage;
}

// Reads the arguments both statements take: the target array, the position
// and a third value, which is left in EvalResult. False when the first is no
// whole array; the others are not read then.
bool ReadArguments(const TParStack& params, int32_t& targetIndex, int32_t& p) {
  EvalParam(params, ',', EvalMode::WholeArray);
  targetIndex = EvaluatedArray();
  if (targetIndex == 0) return false;
  EvalParam(params, ',', EvalMode::Any);
  p = EvalResult.IntValue;
  EvalParam(params, TermRest, EvalMode::Any);
  return true;
}

}  // namespace

void StmtArrIns(TInterpretState& state) {
  StatementHandled = true;
  int32_t targetIndex = 0, p = 0;
  if (!ReadArguments(state.Params, targetIndex, p)) return;
  const int32_t sourceIndex = EvaluatedArray();
  int32_t n = EvalResult.IntValue;
  if (sourceIndex != 0) {
    TVarArr& source = ArrayTable[size_t(sourceIndex)];
    if (source.TypeChar != ArrayTable[size_t(targetIndex)].TypeChar) {
      RaiseError(Err::ArraysDifferInType, "");
      return;
    }
    source.Count = GetArrayLength(source);
    n = source.Count;
  }
  TVarArr& target = ArrayTable[size_t(targetIndex)];
  const int64_t len = GetArrayLength(target);
  if (!CheckRun(target, p, n, len)) return;
  if (len + n > INT32_MAX) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return;
  }
  try {
    // The source's elements are copied before the target changes, so an
    // array inserted into itself gives its elements as they were; copied
    // memory areas get blocks of their own.
    std::shared_ptr<TArrStorage> items =
        sourceIndex != 0 ? CopyArrayElements(ArrayTable[size_t(sourceIndex)]) : NewElements(target, n);
    if (!target.Storage) target.Storage = std::make_shared<TArrStorage>();
    WithElementVectors(*target.Storage, *items, target.TypeChar, [p](auto& to, auto& from) {
      // The elements from p on move up, all of them when a new block is
      // needed.
      to.insert(to.begin() + p, std::make_move_iterator(from.begin()),
                std::make_move_iterator(from.end()));
    });
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
  }
}

void StmtArrDel(TInterpretState& state) {
  StatementHandled = true;
  int32_t targetIndex = 0, p = 0;
  if (!ReadArguments(state.Params, targetIndex, p)) return;
  int64_t n = EvalResult.IntValue;
  TVarArr& target = ArrayTable[size_t(targetIndex)];
  const int64_t len = GetArrayLength(target);
  if (!CheckRun(target, p, n, len)) return;
  // The deletion stops at the end of the array. The blocks of deleted
  // memory-area elements stay allocated.
  if (p + n > len - 1) n = len - p;
  WithElementVector(*target.Storage, target.TypeChar, [p, n](auto& elements) {
    // The deleted elements go, the ones after them move down.
    elements.erase(elements.begin() + p, elements.begin() + (p + n));
  });
}
