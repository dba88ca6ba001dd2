// ADDR, the address of a variable's value, and MEMPOS, a byte search in a
// memory area. Addresses are given with their full 64 bits.
#include <windows.h>

#include <cstring>
#include <string>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

int64_t AddressOf(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

// The address of element e of an array, 0 with error 2002 for a hash array.
// A text's characters become its element's own, never shared again
// (see TVarText::Pin), as a string variable's do.
int64_t ElementAddress(TVarArr& array, size_t e) {
  TArrStorage& s = *array.Storage;
  switch (array.TypeChar) {
    case TypeChar::String: return s.StrArr[e].empty() ? 0 : AddressOf(s.StrArr[e].Pin());
    case TypeChar::Wide: return s.WidArr[e].empty() ? 0 : AddressOf(s.WidArr[e].data());
    case TypeChar::Int:
    case TypeChar::Long: return AddressOf(s.IntArr.data() + e);
    case TypeChar::Single: return AddressOf(s.F32Arr.data() + e);
    case TypeChar::Float: return AddressOf(s.DblArr.data() + e);
    case TypeChar::Quad: return AddressOf(s.QudArr.data() + e);
    case TypeChar::Area: return s.PtrArr[e].Address;
    default:
      RaiseError(Err::HashArrayNotAllowed, "");
      return 0;
  }
}

int64_t VariableAddress(TValueCell& cell, char type) {
  switch (type) {
    case TypeChar::String: return cell.Str.empty() ? 0 : AddressOf(cell.Str.Pin());
    case TypeChar::Wide: return cell.Wide.empty() ? 0 : AddressOf(cell.Wide.data());
    case TypeChar::Int:
    case TypeChar::Long: return AddressOf(&cell.Int);
    case TypeChar::Single: return AddressOf(&cell.Single);
    case TypeChar::Float: return AddressOf(&cell.Float);
    case TypeChar::Quad: return AddressOf(&cell.Quad);
    case TypeChar::Area: return cell.Area.Address;
    default: return 0;
  }
}

// The element number of the subscript in an array, -1 with error 233 when
// the array has no such element.
int64_t ElementNumber(const TVarArr& array, const TArrInfo& info) {
  const int64_t i = info.Index1, j = info.Index2, k = info.Index3;
  if (!array.IsDynamic &&
      (i > array.Bound1 || (info.IndexCount > 1 && j > array.Bound2) ||
       (info.IndexCount > 2 && k > array.Bound3))) {
    RaiseError(Err::NoSuchElement, "");
    return -1;
  }
  const int64_t b1 = array.Bound1, b2 = array.Bound2;
  const int64_t e = array.IsDynamic ? i : (b1 + 1) * (b2 + 1) * k + (b1 + 1) * j + i;
  if (e < 0 || e >= GetArrayLength(array)) {
    RaiseError(Err::NoSuchElement, "");
    return -1;
  }
  return e;
}

int64_t AddressOfName(TFunctionCall& call, std::string name) {
  if (name.find("].") != std::string::npos || name.find("#.") != std::string::npos) {
    RaiseError(Err::BadFunctionValue, "");
    return 0;
  }
  if (!name.empty() && name.back() == ']') {
    TArrInfo info;
    const std::string written = name;
    ParseIndex(call.Params, name, info);
    if (const int32_t a = FindArrayNewest(name); a > 0) {
      TVarArr& array = ArrayTable[size_t(a)];
      if (array.TypeChar == TypeChar::Hash) {
        RaiseError(Err::HashArrayNotAllowed, "");
        return 0;
      }
      const int64_t e = ElementNumber(array, info);
      return e < 0 ? 0 : ElementAddress(array, size_t(e));
    }
    RaiseError(Err::VarNotDeclared, written);
    return 0;
  }
  const int32_t index = FindVarNewest(ScrambleName(name));
  if (index < 1 || !VarTable[size_t(index)].Cell) {
    RaiseError(Err::VarNotDeclared, name);
    return 0;
  }
  const TVar& var = VarTable[size_t(index)];
  return VariableAddress(*var.Cell, var.TypeChar);
}

}  // namespace

// ADDR(variable): where the value of a variable or array element lies; 0
// for an empty text, which has no characters.
void FnAddr(TFunctionCall& call) {
  call.FunctionFound = true;
  const int close = PosTopLevel(')', StatementArgs);
  std::string name = close > 0 ? StatementArgs.substr(0, size_t(close - 1)) : StatementArgs;
  std::string rest = close > 0 ? StatementArgs.substr(size_t(close)) : std::string();
  StatementArgs = TrimmedIfBlanks(rest);
  name = Trim(name);
  UpcaseVarName(name);
  SetInt64Result(AddressOfName(call, name));
}

// MEMPOS(area, start, text$): the offset from start of the first occurrence
// of the bytes of text$ in the memory area, -1 when there is none (and after
// an error).
void FnMemPos(TFunctionCall& call) {
  call.FunctionFound = true;
  const size_t comma = StatementArgs.find(',');
  if (comma == std::string::npos) {
    RaiseError(Err::TooFewParams, "");
    SetIntResult(-1);
    return;
  }
  std::string name = Trim(StatementArgs.substr(0, comma));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  StatementArgs.erase(0, comma + 1);
  TrimIfBlanks(StatementArgs);
  const int64_t start = ReadInt64Arg(call, ',');
  TTextArg text;
  ReadTextArg(call, ')', text, true);
  SetIntResult(-1);
  if (!IsVarOfType(name, TypeChar::Area)) {
    RaiseError(Err::AreaExpected, "");
    return;
  }
  const int32_t index = FindVarNewest(ScrambleName(name));
  if (index < 1 || !VarTable[size_t(index)].Cell) {
    RaiseError(Err::VarNotDeclared, name);
    return;
  }
  const Bereich& area = VarTable[size_t(index)].Cell->Area;
  if (start < 0 || area.Size < start) {
    RaiseError(Err::AreaBounds, name);
    return;
  }
  if (area.Address == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return;
  }
  const char* bytes = reinterpret_cast<const char*>(uintptr_t(area.Address));
  const std::string_view searched(bytes + start, size_t(area.Size - start));
  const size_t hit = text.Text.empty() ? std::string_view::npos : searched.find(text.Text);
  SetIntResult(hit == std::string_view::npos ? -1 : static_cast<int32_t>(hit));
}
