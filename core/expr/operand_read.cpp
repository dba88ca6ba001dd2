// Reading simple variables, array elements and hash elements, and parsing
// the subscripts of element operands.
#include "core/expr/operand_read.h"

#include <cstdint>

#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/expr/items.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

// Yields a memory area as a number, its block address, with the kind, structure index and size
// beside it. The kind and type are set before the address is tested, so an area without a block
// still leaves a typed zero of size 0 behind the error.
void ReadArea(const Bereich& area) {
  TRPar& r = EvalResult;
  r.ValueType = area.Kind == 'o' ? VT_OBJECT : VT_LONG;
  r.AreaKind = area.Kind;
  r.AreaStruct = area.StructIndex;
  if (area.Address == 0) {
    r.IntValue = 0;
    r.Int64Value = 0;
    r.AreaSize = 0;
    RaiseError(Err::AreaNotDimensioned, "");
    return;
  }
  r.IntValue = static_cast<int32_t>(area.Address);
  r.Int64Value = r.IntValue;
  r.AreaSize = area.Size;
}

// The empty value of an element type: what a read that found no element
// gives when the program goes on. The record is cleared first (its
// delimiter kept), so that nothing read on the way, the subscripts' value
// and text above all, stands for the element's value.
void SetEmptyValue(char typeChar) {
  const char delimiter = EvalResult.Delimiter;
  EvalResult.Clear();
  EvalResult.Delimiter = delimiter;
  uint8_t type = VT_INT;
  switch (typeChar) {
    case TypeChar::String:
    case TypeChar::Hash: type = VT_STRING; break;
    case TypeChar::Wide: type = VT_WIDESTRING; break;
    case TypeChar::Float: type = VT_FLOAT; break;
    case TypeChar::Quad: type = VT_INT64; break;
    case TypeChar::Single: type = VT_SINGLE; break;
    case TypeChar::Long:
    case TypeChar::Area: type = VT_LONG; break;
    default: break;
  }
  EvalResult.ValueType = type;
}

// Looks the element up by the joined key text alone; the numeric indexes play no part. A missing
// key gives an empty string and a warning, and no entry is added.
void ReadHashElement(TVarArr& array, const TArrInfo& info) {
  array.Count = GetArrayLength(array);
  EvalResult.ValueType = VT_STRING;
  std::vector<THashStr>& entries = array.Storage->ASSArr;
  const int found = FindHashEntry(entries, info.HashKey);
  if (found < 0) {
    SetEmptyValue(TypeChar::Hash);
    RaiseWarning(Err::NoSuchElement, "");
    return;
  }
  // A long value is shared as a simple variable's text is.
  TVarText& value = entries[size_t(found)].Value;
  if (!ShareVariableText(value)) EvalResult.Text = value.Get();
}

// The caller must have checked pos against the array's length. Only the form that belongs to the
// element's type is written; the other number forms are left for the caller to derive.
void ReadElementAt(const TVarArr& array, size_t pos) {
  TArrStorage& s = *array.Storage;
  TRPar& r = EvalResult;
  switch (array.TypeChar) {
    case TypeChar::String:
      // A long text is shared as a simple variable's text is.
      if (!ShareVariableText(s.StrArr[pos])) CopyShortText(r.Text, s.StrArr[pos].Get());
      r.ValueType = VT_STRING;
      break;
    case TypeChar::Wide: r.WideText = s.WidArr[pos]; r.ValueType = VT_WIDESTRING; break;
    case TypeChar::Float: r.FloatValue = s.DblArr[pos]; r.ValueType = VT_FLOAT; break;
    case TypeChar::Quad: r.Int64Value = s.QudArr[pos]; r.ValueType = VT_INT64; break;
    case TypeChar::Single: r.SingleValue = s.F32Arr[pos]; r.ValueType = VT_SINGLE; break;
    case TypeChar::Int: r.IntValue = s.IntArr[pos]; r.ValueType = VT_INT; break;
    case TypeChar::Long: r.IntValue = s.IntArr[pos]; r.ValueType = VT_LONG; break;
    case TypeChar::Area: ReadArea(s.PtrArr[pos]); break;
    default: break;
  }
}

}  // namespace

void ReadSimpleVariable(int32_t index, int mode) {
  const TVar& var = VarTable[size_t(index)];
  TValueCell& cell = *var.Cell;
  TRPar& r = EvalResult;
  // Cleared for every type, so that no size from an area read earlier stays with this value;
  // ReadArea sets it again.
  r.AreaSize = 0;
  switch (var.TypeChar) {
    case TypeChar::String:
      if (!ShareVariableText(cell.Str)) CopyShortText(r.Text, cell.Str.Get());
      r.ValueType = VT_STRING;
      break;
    case TypeChar::Wide: r.WideText = cell.Wide; r.ValueType = VT_WIDESTRING; break;
    case TypeChar::Float: r.FloatValue = cell.Float; r.ValueType = VT_FLOAT; break;
    case TypeChar::Quad: r.Int64Value = cell.Quad; r.ValueType = VT_INT64; break;
    case TypeChar::Single: r.SingleValue = cell.Single; r.ValueType = VT_SINGLE; break;
    case TypeChar::Int:
    case TypeChar::Long:
      // Only the two 32-bit integer types heed the mode: a reference gives the address of the
      // variable's cell, so its value is not read.
      if (mode == EvalMode::Reference) {
        // Cells lie below 2 GiB, so the address fits the 32-bit form.
        r.IntValue = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&cell.Int));
        r.ValueType = VT_REFERENCE;
      } else {
        r.IntValue = cell.Int;
        r.ValueType = var.TypeChar == TypeChar::Int ? VT_INT : VT_LONG;
      }
      break;
    case TypeChar::Area: ReadArea(cell.Area); break;
    default: break;
  }
}

void ReadArrayElement(int32_t index, const TArrInfo& info) {
  TVarArr& array = ArrayTable[size_t(index)];
  if (!array.Storage) array.Storage = std::make_shared<TArrStorage>();
  if (array.TypeChar == TypeChar::Hash) {
    ReadHashElement(array, info);
    return;
  }
  int64_t pos;
  if (array.IsDynamic) {
    array.Count = GetArrayLength(array);
    // A second subscript of 0 passes, so [4, 0] reads as [4]. The sum is made in 64 bits so that
    // two large subscripts cannot wrap below zero.
    if (int64_t(info.Index2) + info.Index3 > 0) {
      SetEmptyValue(array.TypeChar);
      RaiseError(Err::DynamicArrayOneDim, "");
      return;
    }
    // Empty brackets arrive here as -1 in all three indexes: their sum passes the test above, and
    // the negative first index is refused here with a warning.
    if (info.Index1 < 0 || info.Index1 > array.Count - 1) {
      SetEmptyValue(array.TypeChar);
      RaiseWarning(Err::NoSuchElement, "");
      return;
    }
    pos = info.Index1;
  } else {
    // Subscripts past the third are counted but not kept, so the count is the only sign of them.
    if (info.IndexCount > 3) {
      SetEmptyValue(array.TypeChar);
      RaiseError(Err::TooManyDimensions, "");
      return;
    }
    const int64_t b1 = array.Bound1, b2 = array.Bound2;
    // Bounds are inclusive and the first subscript runs fastest. With bounds 4 and 2, [1, 2, 1]
    // lies at 5 * 3 * 1 + 5 * 2 + 1 = 26. Subscripts not given are 0 and add nothing.
    pos = (b1 + 1) * (b2 + 1) * info.Index3 + (b1 + 1) * info.Index2 + info.Index1;
    // Each index is tested by itself because a wrong one can still give a position inside the
    // array: with a first bound of 4, [5, 0] would land on [0, 1].
    if (info.Index1 < 0 || info.Index1 > array.Bound1 || info.Index2 < 0 ||
        info.Index2 > array.Bound2 || info.Index3 < 0 || info.Index3 > array.Bound3 ||
        pos >= GetArrayLength(array)) {
      SetEmptyValue(array.TypeChar);
      RaiseError(Err::NoSuchElement, "");
      return;
    }
  }
  if (array.Count > 0) ReadElementAt(array, size_t(pos));
  else SetEmptyValue(array.TypeChar);
}

// Must come before the first AddSubscriptValue, which counts on from IndexCount and appends to
// HashKey.
void ResetArrayInfo(TArrInfo& info) {
  info.Index1 = info.Index2 = info.Index3 = 0;
  info.HashKey.clear();
  info.NoIndex = false;
  info.IndexCount = 0;
}

// Builds the indexes and the hash key side by side, whatever the array's kind, so EvalResult must
// hold both its 32-bit form and its text. Subscripts 3 and 7 give indexes 3 and 7, and a key of
// their two texts with Settings.HashDel between.
void AddSubscriptValue(TArrInfo& info) {
  const int32_t n = ++info.IndexCount;
  if (n == 1) info.Index1 = EvalResult.IntValue;
  else if (n == 2) info.Index2 = EvalResult.IntValue;
  else if (n == 3) info.Index3 = EvalResult.IntValue;
  if (n > 1) info.HashKey += Settings.HashDel;
  info.HashKey += EvalResult.Text;
}

// Takes the written element in name and cuts it down to the bare array name, with the subscripts
// left in info. Without a "[" it raises an error and leaves name whole.
void ParseIndex(const TParStack& params, std::string& name, TArrInfo& info) {
  if (StatementItems && EvalStatementSubscripts(params, name, info)) return;
  const bool blanks = ExecutorSyntax->Blanks;
  const char savedDelimiter = EvalResult.Delimiter;
  ResetArrayInfo(info);
  const size_t open = name.find('[');
  if (open == std::string::npos) {
    RaiseError(Err::BadVarName, name);
    EvalResult.Delimiter = savedDelimiter;
    return;
  }
  // The subscript runs from after the first "[" to before the last character.
  size_t first = open + 1;
  // The last character is taken to be the closing bracket. For "A[ 2 ]" the range starts as 2 to 5
  // and, with blanks skipped, ends as 3 to 4, the "2" alone.
  size_t last = name.size() > first ? name.size() - 1 : first;
  if (blanks) {
    while (first < last && static_cast<unsigned char>(name[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(name[last - 1]) <= ' ') --last;
  }
  if (first == last) {
    info.Index1 = info.Index2 = info.Index3 = -1;
    info.NoIndex = true;
  } else {
    EvalScratch& scratch = ScratchAt(EvalNesting);
    // EvalParam consumes StatementArgs, so the statement's unread text is parked here and swapped
    // back after the last subscript.
    scratch.IndexArgs.swap(StatementArgs);
    StatementArgs.assign(name, first, last - first);
    // The added comma ends the last subscript as the others are ended: "2,5" is read as "2,5,".
    StatementArgs.push_back(',');
    const int32_t savedBase = OperatorBase;
    // Operators of the outer expression still wait on the stack; raising the base keeps the
    // subscripts' evaluation from reducing them.
    OperatorBase = OperatorTop;
    while (!StatementArgs.empty()) {
      const size_t before = StatementArgs.size();
      EvalParam(params, ',', EvalMode::Any);
      AddSubscriptValue(info);
      if (StatementArgs.size() >= before) break;  // nothing taken: give up
    }
    OperatorBase = savedBase;
    StatementArgs.swap(scratch.IndexArgs);
  }
  name.resize(open);
  if (blanks) TrimInPlace(name);
  EvalResult.Delimiter = savedDelimiter;
}
