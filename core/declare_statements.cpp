// The statements DECLARE, VAR, PARAMETERS and CLEAR, and the hidden list
// arrays of the DIM$ family. Every new entry belongs to the current frame.
// A statement stops at the first item that raises an error; the entries it
// appended before stay. An array entry is appended only once it is complete:
// an error never leaves a half-made array behind.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "core/area_assignment.h"
#include "core/expr/syntax.h"
#include "core/settings.h"
#include "core/arrays.h"
#include "core/declarations.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/upcalls.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/value_text.h"
#include "core/variables.h"

// The memory message of a type whose cell or storage could not be had.
int DeclarationMemoryError(char typeChar) {
  switch (typeChar) {
    case TypeChar::Int: return Err::IntVarMemory;
    case TypeChar::Long: return Err::LongVarMemory;
    case TypeChar::String: return Err::StringVarMemory;
    case TypeChar::Float: return Err::FloatVarMemory;
    case TypeChar::Area: return Err::AreaVarMemory;
    default: return Err::ArrayMemoryExhausted;
  }
}

void BindSimpleParameter(const TParStack& params, int n, int32_t index) {
  TVar& var = VarTable[size_t(index)];
  if (var.TypeChar == TypeChar::String || var.TypeChar == TypeChar::Wide)
    params.WriteWaitingTexts(n);
  TValueCell& cell = *var.Cell;
  switch (var.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long:
      cell.Int = static_cast<int32_t>(static_cast<uint32_t>(params.Slots[n].Int64));
      break;
    case TypeChar::String:
      // A long argument's characters are shared, not copied.
      cell.Str.ShareFrom(params.Slots[n].Text);
      break;
    case TypeChar::Wide:
      if (params.Slots[n].ValueType == VT_STRING && params.Slots[n].WideText.empty())
        AnsiToWide(params.Slots[n].Text.Get(), cell.Wide);  // a string passed on: its text widened
      else
        cell.Wide = params.Slots[n].WideText;
      break;
    case TypeChar::Float: cell.Float = params.Slots[n].Float; break;
    case TypeChar::Quad: cell.Quad = params.Slots[n].Int64; break;
    case TypeChar::Single: cell.Single = DoubleToSingle(params.Slots[n].Float); break;
    case TypeChar::Area:
      // The callee does not own the block: DISPOSE of the parameter frees nothing.
      cell.Area.Address = static_cast<uint32_t>(params.Slots[n].Int64);
      cell.Area.FreeBlock = 0;
      cell.Area.Kind = params.Slots[n].AreaKind;
      cell.Area.Size = params.Slots[n].AreaSize;
      cell.Area.StructIndex = params.Slots[n].AreaStruct;
      break;
    default: break;
  }
}

namespace {

// Appends a dynamic array (storage empty, Count 0).
bool AppendDynamicArray(const std::string& name, char typeChar) {
  try {
    AddArray(name, typeChar, true);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return false;
  }
  return true;
}

// A static array item: the bounds are expressions, evaluated one after the
// other from the subscript text.
bool DeclareStaticArray(const TParStack& params, const TLeseVar& item) {
  int32_t bounds[3];
  if (!EvalItemSubscripts(params, item.Dims, bounds)) return false;
  if (item.TypeChar == TypeChar::Hash) {  // hash arrays exist only as dynamic arrays
    RaiseError(Err::StaticHashArray, LatestEvaluationText());
    return false;
  }
  if (bounds[0] < 0 || bounds[1] < 0 || bounds[2] < 0) {
    RaiseError(Err::NegativeElements, "");
    return false;
  }
  const int64_t elements =
      (int64_t(bounds[0]) + 1) * (int64_t(bounds[1]) + 1) * (int64_t(bounds[2]) + 1);
  TVarArr entry;
  entry.Name = item.Name;
  entry.TypeChar = item.TypeChar;
  entry.Bound1 = bounds[0];
  entry.Bound2 = bounds[1];
  entry.Bound3 = bounds[2];
  try {
    if (elements > INT32_MAX) throw std::bad_alloc();
    entry.Count = static_cast<int32_t>(elements);
    entry.Storage = std::make_shared<TArrStorage>();
    ResizeArrayStorage(entry, size_t(elements));
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return false;
  }
  AppendArray(std::move(entry));
  return true;
}

bool DeclareArrayItem(const TParStack& params, const TLeseVar& item) {
  if (ArrayDeclaredInFrame(item.Name)) {
    RaiseError(Err::DeclaredTwice, item.Name);
    return false;
  }
  if (item.Dims == "*") return AppendDynamicArray(item.Name, item.TypeChar);
  return DeclareStaticArray(params, item);
}

// Appends a simple variable; 0 after an error. A simple hash variable has no
// value in the value model and is refused like a faulty item.
int32_t AppendSimpleVariable(const TLeseVar& item) {
  if (item.TypeChar == TypeChar::Hash || item.TypeChar == TypeChar::None) {
    RaiseError(Err::BadVarName, item.Name);
    return 0;
  }
  if (VarDeclaredInFrame(item.Name)) {
    RaiseError(Err::DeclaredTwice, item.Name);
    return 0;
  }
  try {
    return AddVariable(item.Name, item.TypeChar);
  } catch (const std::bad_alloc&) {
    RaiseError(DeclarationMemoryError(item.TypeChar), "");
    return 0;
  }
}

}  // namespace

void StoreResultInVariable(int32_t index) {
  TVar& var = VarTable[size_t(index)];
  TValueCell& cell = *var.Cell;
  const TRPar& r = EvalResult;
  switch (var.TypeChar) {
    case TypeChar::Int:
    case TypeChar::Long: cell.Int = r.IntValue; break;
    case TypeChar::String:
      cell.Str.Assign(r.Text);
      break;
    case TypeChar::Wide: cell.Wide = r.WideForm(); break;
    case TypeChar::Float: cell.Float = r.FloatValue; break;
    case TypeChar::Quad: cell.Quad = r.Int64Value; break;
    case TypeChar::Single: cell.Single = r.SingleValue; break;
    default: break;
  }
}

namespace {

// Appends EvalResult as the next element of a dynamic array being filled. A
// hash item "key<HASHLISTDEL>value" goes through the one hash write, so a key
// that reads as equal under HASHMODE is never stored twice.
void AppendElement(int32_t index) {
  TVarArr& a = ArrayTable[size_t(index)];
  TRPar& r = EvalResult;
  if (a.TypeChar == TypeChar::Hash) {
    WriteHashEntry(a, GetField(r.Text, Settings.HashListDel, 1),
                   GetField(r.Text, Settings.HashListDel, 2));
    return;
  }
  const size_t pos = size_t(a.Count);
  ResizeArrayStorage(a, pos + 1);
  TArrStorage& s = *a.Storage;
  switch (a.TypeChar) {
    case TypeChar::String: s.StrArr[pos].TakeResult(r.Text); break;
    case TypeChar::Wide: s.WidArr[pos] = r.WideForm(); break;
    case TypeChar::Float: s.DblArr[pos] = r.FloatValue; break;
    case TypeChar::Int:
    case TypeChar::Long: s.IntArr[pos] = r.IntValue; break;
    case TypeChar::Quad: s.QudArr[pos] = r.Int64Value; break;
    case TypeChar::Single: s.F32Arr[pos] = r.SingleValue; break;
    default: break;
  }
  a.Count = static_cast<int32_t>(pos + 1);
}

// VAR name[] = value, value, ...
void VarDynamicArray(const TParStack& params, const TLeseVar& item) {
  if (ArrayDeclaredInFrame(item.Name)) {
    RaiseError(Err::DeclaredTwice, item.Name);
    return;
  }
  if (item.TypeChar == TypeChar::Area) {
    RaiseError(Err::DynamicAreaArray, LatestEvaluationText());
    return;
  }
  if (!AppendDynamicArray(item.Name, item.TypeChar)) return;
  const int32_t index = ArrayCount;
  StatementArgs = Trim(StatementArgs);
  LastItemFlag = StatementArgs.empty() ? 1 : 0;
  while (!LastItemFlag) {
    EvalParam(params, TermListItem, EvalMode::Any);
    try {
      AppendElement(index);
    } catch (const std::bad_alloc&) {
      RaiseError(Err::ArrayMemoryExhausted, "");
      return;
    }
  }
}

// VAR name = expression for a simple variable.
void VarSimple(const TParStack& params, const TLeseVar& item) {
  if (item.TypeChar == TypeChar::Hash) {
    RaiseError(Err::BadVarName, item.Name);
    return;
  }
  if (VarDeclaredInFrame(item.Name)) {
    RaiseError(Err::DeclaredTwice, item.Name);
    return;
  }
  EvalParam(params, TermRest, EvalMode::Any);
  if (item.TypeChar == TypeChar::Area && EvalResult.AreaKind != 'n') {
    RaiseError(Err::OnlyNewAllowed, item.Name);
    return;
  }
  const int32_t index = AppendSimpleVariable(item);
  if (index == 0) return;
  if (item.TypeChar == TypeChar::Area) {
    CreateObjectInVariable(params, index);
  } else {
    StoreResultInVariable(index);
  }
}

// Binds argument slot n (a whole array) to a new local array entry that
// shares the caller's elements.
bool BindArrayParameter(const TParStack& params, int n, const TLeseVar& item) {
  if (item.Dims != "*") {
    RaiseError(Err::WrongParamType, item.Name + "[" + item.Dims + "]");
    return false;
  }
  const std::string shown = item.Name + "[]";
  if (params.Slots[n].ValueType != VT_WHOLEARRAY) {
    RaiseError(Err::WrongParamType, shown);
    return false;
  }
  if (ArrayDeclaredInFrame(item.Name)) {
    RaiseError(Err::DeclaredTwice, shown);
    return false;
  }
  const int32_t source = static_cast<int32_t>(static_cast<uint32_t>(params.Slots[n].Int64));
  if (source < 1 || source > ArrayCount || ArrayTable[size_t(source)].TypeChar != item.TypeChar) {
    RaiseError(Err::WrongParamType, shown);
    return false;
  }
  TVarArr entry = ArrayTable[size_t(source)];
  entry.Name = item.Name;
  entry.IsBorrowed = true;
  AppendArray(std::move(entry));
  return true;
}

// Zeroes the block of a memory area in place (CLEAR keeps it allocated).
bool ClearArea(Bereich& area, const std::string& name) {
  if (area.Kind == 'o') {
    RaiseError(Err::NotForObjects, name);
    return false;
  }
  if (area.Address == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return false;
  }
  if (area.Size > 0) std::memset(reinterpret_cast<void*>(uintptr_t(area.Address)), 0, size_t(area.Size));
  return true;
}

bool ClearArray(TVarArr& a) {
  if (!a.Storage) return true;
  TArrStorage& s = *a.Storage;
  if (a.IsDynamic) {
    a.Count = 0;
    a.Bound1 = 0;
    for (Bereich& area : s.PtrArr)
      if (area.FreeBlock != 0 || area.Address != 0) ReleaseAreaBlock(area);
    ResizeArrayStorage(a, 0);
    return true;
  }
  switch (a.TypeChar) {
    case TypeChar::String:
      for (TVarText& t : s.StrArr) t.Clear();
      break;
    case TypeChar::Wide:
      for (std::wstring& t : s.WidArr) ClearText(t);
      break;
    case TypeChar::Area:
      for (Bereich& area : s.PtrArr)
        if (!ClearArea(area, a.Name)) return false;
      break;
    case TypeChar::Float: std::fill(s.DblArr.begin(), s.DblArr.end(), 0.0); break;
    case TypeChar::Quad: std::fill(s.QudArr.begin(), s.QudArr.end(), 0); break;
    case TypeChar::Single: std::fill(s.F32Arr.begin(), s.F32Arr.end(), 0.0f); break;
    default: std::fill(s.IntArr.begin(), s.IntArr.end(), 0); break;
  }
  return true;
}

bool ClearSimple(TVar& var, const std::string& name) {
  if (var.TypeChar == TypeChar::Area) return ClearArea(var.Cell->Area, name);
  ResetVariableValue(var);
  return true;
}

}  // namespace

void DeclareStatement(const TParStack& params) {
  StatementHandled = true;  // also when an item fails: the statement was this one
  LastItemFlag = 0;
  if (Trim(StatementArgs).empty()) {
    RaiseError(Err::VarNameExpected, "");
    return;
  }
  std::string carried;
  TLeseVar item;
  while (!LastItemFlag) {
    if (!ParseDeclItem(StatementArgs, true, carried, item)) return;
    carried = item.TypePrefix;
    const bool ok = item.IsArray ? DeclareArrayItem(params, item) : AppendSimpleVariable(item) > 0;
    if (!ok) return;
  }
}

void VarStatement(const TParStack& params) {
  StatementHandled = true;
  EvalResult.AreaKind = ' ';
  const size_t eq = StatementArgs.find('=');
  if (eq == std::string::npos) {
    RaiseError(Err::TooFewParams, "");
    return;
  }
  std::string declaration = StatementArgs.substr(0, eq);
  TrimIfBlanks(declaration);
  StatementArgs.erase(0, eq + 1);
  TLeseVar item;
  if (!ParseDeclItem(declaration, true, "", item)) return;  // only the first item counts
  if ((!item.Name.empty() && item.Name[0] == '.') || (item.IsArray && item.Dims != "*") ||
      IsAreaMemberRefUpper(item.Name)) {
    RaiseError(Err::VarTypeNotForVar, item.Name);
    return;
  }
  if (item.IsArray) VarDynamicArray(params, item);
  else VarSimple(params, item);
}

void ParametersStatement(const TParStack& params) {
  StatementHandled = true;
  LastItemFlag = 0;
  std::string carried;
  TLeseVar item;
  for (int n = 1; !LastItemFlag; ++n) {
    if (n >= ParamSlots) {  // argument slots run from 1 to 15
      RaiseError(Err::ParamCountRange, "");
      return;
    }
    if (!ParseDeclItem(StatementArgs, true, carried, item)) return;
    carried = item.TypePrefix;
    if (item.IsArray) {
      if (!BindArrayParameter(params, n, item)) return;
    } else {
      const int32_t index = AppendSimpleVariable(item);
      if (index == 0) return;
      BindSimpleParameter(params, n, index);
    }
  }
}

void ClearStatement(const TParStack&) {
  LastItemFlag = 0;
  TLeseVar item;
  while (!LastItemFlag) {
    StatementHandled = false;
    if (!ParseDeclItem(StatementArgs, false, "", item)) return;
    if (item.IsArray) {
      const int32_t index = FindArrayNewest(item.Name);
      if (index == 0) {
        RaiseError(Err::VarNotDeclared, item.Name);
        return;
      }
      if (!ClearArray(ArrayTable[size_t(index)])) return;
    } else {
      const int32_t index = FindVarNewest(ScrambleName(item.Name));
      if (index == 0) {
        RaiseError(Err::VarNotDeclared, item.Name);
        return;
      }
      if (!ClearSimple(VarTable[size_t(index)], item.Name)) return;
    }
    StatementHandled = true;
  }
}

void DeclareDynArray(const std::string& name, char typeChar) {
  if (ArrayDeclaredInFrame(name)) {
    RaiseError(Err::DeclaredTwice, name);
    return;
  }
  if (typeChar == TypeChar::Area) {
    RaiseError(Err::DynamicAreaArray, LatestEvaluationText());
    return;
  }
  AppendDynamicArray(name, typeChar);
}
