// LET. The target is told apart by its form: an element or hash entry (it
// ends with "]"), a member of a memory area, or a simple variable. The value
// is evaluated after the target was found and its position worked out, so
// index expressions run before the value expression.
#include "core/assignment.h"

#include <new>

#include "core/area_assignment.h"
#include "core/arrays.h"
#include "core/codes/code_names.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/entry_points.h"
#include "core/expr/scratch.h"
#include "core/expr/syntax.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/whole_array_assignment.h"
#include "core/with_state.h"

// Stores EvalResult in the simple variable of the given type (not a string
// or area). The evaluation may have run code that added variables: the
// table is read anew.
namespace {

// Kept apart from the number cases: the wide text's copy needs a frame that
// the store of a number, run once per assignment, then does without.
[[gnu::noinline]] void StoreWideResult(TValueCell& cell) {
  AssignText(cell.Wide, EvalResult.WideForm());
}

}  // namespace

void StoreResult(int32_t index, char type) {
  TValueCell* cell = VarTable[size_t(index)].Cell;
  if (!cell) return;
  const TRPar& r = EvalResult;
  switch (type) {
    case TypeChar::Int:
    case TypeChar::Long: cell->Int = r.IntValue; break;
    case TypeChar::Float: cell->Float = r.FloatValue; break;
    case TypeChar::Quad: cell->Quad = r.Int64Value; break;
    case TypeChar::Single: cell->Single = r.SingleValue; break;
    case TypeChar::Wide: StoreWideResult(*cell); break;
    default: break;
  }
}

namespace {

// A string value: a list of items, where "," adds one blank after its item
// and ";" nothing. A simple variable (elementTarget false) gets the blank only
// when more text follows; an element also after a final ",", and refuses
// NEW. Returns true when the value is the single item left in EvalResult.Text
// (nothing to join); otherwise the joined text is in `joined`.
bool EvalStringValue(const TParStack& params, bool elementTarget, const std::string& arrayName,
                     std::string& joined) {
  LastItemFlag = 0;
  EvalParam(params, TermListItem, EvalMode::Any);
  const bool single = LastItemFlag && !(elementTarget && (EvalResult.Delimiter == ',' ||
                                                          EvalResult.AreaKind == 'n'));
  if (single) return true;
  // Further items are joined: none of them is shared, and neither the
  // first.
  if (ActiveSharedRead) ActiveSharedRead->Armed = false;
  MakeWhole(EvalResult);
  for (;;) {
    if (elementTarget && EvalResult.AreaKind == 'n')
      RaiseError(Err::AssignOnlyUndimensionedArea, arrayName);
    joined += EvalResult.Text;
    if (EvalResult.Delimiter == ',' && (elementTarget || !StatementArgs.empty())) joined += ' ';
    if (LastItemFlag || StatementArgs.empty()) return false;
    EvalParam(params, TermListItem, EvalMode::Any);
  }
}

// Stores the value of the rest of the statement in the simple variable.
void AssignSimple(const TParStack& params, int32_t index) {
  const char type = VarTable[size_t(index)].TypeChar;
  switch (type) {
    case TypeChar::String: {
      std::string joined;
      // S$ = S$ + ... appends to S$ in place.
      TSharedReadScope shared;
      const bool single = EvalStringValue(params, false, std::string(), joined);
      shared.Disarm();
      // The evaluation may have run code that added variables: the table is
      // read anew.
      TValueCell* cell = VarTable[size_t(index)].Cell;
      if (!cell) return;
      if (single) StoreValueText(cell->Str, EvalResult);
      else cell->Str.Take(joined);
      return;
    }
    case TypeChar::Area:
      AssignAreaVariable(params, index);
      return;
    case TypeChar::Int:
    case TypeChar::Long:
    case TypeChar::Float:
    case TypeChar::Quad:
    case TypeChar::Single:
    case TypeChar::Wide:
      break;
    default:
      return;  // no value of its own
  }
  EvalParam(params, TermRest, type == TypeChar::Wide ? EvalMode::String : EvalMode::Any);
  StoreResult(index, type);
}

// The element position of the subscript in the array, or -1 after its error.
int64_t ElementPosition(const TVarArr& a, const TArrInfo& info) {
  int32_t error = 0;
  const int64_t pos = ElementPositionOf(a, info, error);
  if (pos < 0) RaiseError(error, "");
  return pos;
}

// A string element gets the value as a simple string variable does: a
// value that begins with the element's own long text appends to it in
// place, one that is another variable's or element's long text shares it.
void AssignTextElement(const TParStack& params, int32_t index, int64_t pos,
                       const std::string& name) {
  std::string joined;
  TSharedReadScope shared;
  const bool single = EvalStringValue(params, true, name, joined);
  shared.Disarm();
  // The evaluation may have run code that changed the array: the element
  // is found anew (and a dynamic array grown to hold it).
  if (!single) {
    StoreElementValue(index, pos, &joined);
    return;
  }
  if (!ElementReadyForStore(index, pos)) return;
  StoreValueText(ArrayTable[size_t(index)].Storage->StrArr[size_t(pos)], EvalResult);
}

// Stores the value of the rest of the statement in element pos of the array.
void AssignElement(const TParStack& params, int32_t index, int64_t pos, const std::string& name) {
  const char type = ArrayTable[size_t(index)].TypeChar;
  if (type == TypeChar::Area) {
    AssignAreaElement(params, index, int32_t(pos));
    return;
  }
  if (type == TypeChar::String) {
    AssignTextElement(params, index, pos, name);
    return;
  }
  EvalParam(params, TermRest, EvalMode::Any);
  StoreElementValue(index, pos);
}

}  // namespace

int64_t ElementPositionOf(const TVarArr& a, const TArrInfo& info, int32_t& error) {
  error = Err::NoSuchElement;
  if (a.IsDynamic) {
    if (int64_t(info.Index2) + info.Index3 > 0) {
      error = Err::DynamicArrayOneDim;
      return -1;
    }
    // A negative index lies outside every array.
    return info.Index1 < 0 ? -1 : info.Index1;
  }
  if (info.IndexCount > 3) {
    error = Err::TooManyDimensions;
    return -1;
  }
  if (a.Bound1 < info.Index1 || a.Bound2 < info.Index2 || a.Bound3 < info.Index3 || info.Index1 < 0 ||
      info.Index2 < 0 || info.Index3 < 0)
    return -1;
  const int64_t pos = ElementOffset(a, info.Index1, info.Index2, info.Index3);
  return pos < GetArrayLength(a) ? pos : -1;
}

bool ElementReadyForStore(int32_t index, int64_t pos) {
  TVarArr& a = ArrayTable[size_t(index)];
  try {
    if (a.IsDynamic && GetArrayLength(a) < pos + 1) {
      ResizeArrayStorage(a, size_t(pos + 1));
      a.Count = int32_t(pos + 1);
    }
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return false;
  }
  return a.Storage && pos < GetArrayLength(a);
}

void StoreElementValue(int32_t index, int64_t pos, std::string* joined) {
  const char type = ArrayTable[size_t(index)].TypeChar;
  if (!ElementReadyForStore(index, pos)) return;
  TArrStorage& s = *ArrayTable[size_t(index)].Storage;
  TRPar& r = EvalResult;
  const size_t p = size_t(pos);
  switch (type) {
    case TypeChar::String:
      if (!joined) StoreValueText(s.StrArr[p], r);
      else s.StrArr[p].Take(*joined);
      break;
    case TypeChar::Int:
    case TypeChar::Long: s.IntArr[p] = r.IntValue; break;
    case TypeChar::Float: s.DblArr[p] = r.FloatValue; break;
    case TypeChar::Quad: s.QudArr[p] = r.Int64Value; break;
    case TypeChar::Single: s.F32Arr[p] = r.SingleValue; break;
    case TypeChar::Wide: s.WidArr[p] = r.WideForm(); break;
    default: break;
  }
}

namespace {

// A hash entry: the value goes under the subscript's key, through the one
// hash write that never stores a key twice under the HASHMODE setting.
void AssignHashEntry(const TParStack& params, int32_t index, const std::string& key) {
  // The value is made as a string variable's: a long variable's or
  // element's text read as the whole value is shared, a long result taken
  // over.
  TVarText value;
  {
    TSharedReadScope shared;
    EvalParam(params, TermRest, EvalMode::Any);
    shared.Disarm();
    StoreValueText(value, EvalResult);
  }
  TVarArr& a = ArrayTable[size_t(index)];
  if (!a.IsDynamic) {
    RaiseError(Err::HashArrayNotAllowed, "");
    return;
  }
  try {
    WriteHashEntry(a, key, value);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
  }
}

void AssignArrayTarget(const TParStack& params, std::string& target) {
  TArrInfo info;
  ParseIndex(params, target, info);
  UpcaseVarName(target);
  const int32_t index = FindArrayNewest(target);
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, target);
    return;
  }
  StatementHandled = true;
  if (info.NoIndex) {
    AssignWholeArray(params, index);
    return;
  }
  const TVarArr& a = ArrayTable[size_t(index)];
  if (a.TypeChar == TypeChar::Hash) {
    AssignHashEntry(params, index, info.HashKey);
    return;
  }
  const int64_t pos = ElementPosition(a, info);
  if (pos < 0) return;
  AssignElement(params, index, pos, target);
}

}  // namespace

// The "=" that ends the target: the first one in the text. Coded text
// carries binary bytes inside the target (a function code after "@", the
// 4-byte line operand of a DEF or procedure reference, a 4-byte operator
// code), any of which may equal "="; those are skipped.
size_t FindAssignmentEquals(const std::string& args) {
  if (!ExecutorSyntax->CodeBytes) return args.find('=');
  const size_t n = args.size();
  size_t p = 0;
  while (p < n) {
    const unsigned char c = static_cast<unsigned char>(args[p]);
    if (c == '=') return p;
    if (c == '@' && p + 1 < n) {
      const unsigned char code = static_cast<unsigned char>(args[p + 1]);
      p += IsLineTargetCode(code) ? 6 : 2;
    } else if (IsLineTargetCode(c)) {
      p += 5;
    } else if (c == static_cast<unsigned char>(CodedOperatorMark)) {
      p += 4;
    } else {
      ++p;
    }
  }
  return std::string::npos;
}

void LetStatement(const TParStack& params) {
  EvalResult.AreaKind = ' ';
  std::string& args = StatementArgs;
  const size_t equals = FindAssignmentEquals(args);
  if (equals == std::string::npos) {
    StatementHandled = true;
    RaiseError(Err::TooFewParams, "");
    return;
  }
  std::string target(args, 0, equals);
  args.erase(0, equals + 1);
  TrimIfBlanks(target);
  TrimIfBlanks(args);
  if (args.empty()) {
    StatementHandled = true;
    RaiseError(Err::TooFewParams, "");
    return;
  }

  if (!target.empty() && target.back() == ']') {
    StatementHandled = false;  // stays clear after error 215
    AssignArrayTarget(params, target);
    return;
  }
  UpcaseVarName(target);
  if (!target.empty() && target[0] == '.') target.insert(0, WithPrefix);
  if (IsAreaMemberRefUpper(target)) {
    StatementHandled = true;
    AssignMember(params, target);
    return;
  }
  StatementHandled = false;
  std::string key = target;
  ScrambleText(key, NameScrambleKey);
  const int32_t index = FindVarNewest(key);
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, target);
    return;
  }
  StatementHandled = true;
  AssignSimple(params, index);
}
