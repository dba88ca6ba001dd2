// The typed area-writing statements BYTE, WORD, LONG, STRING, CHAR, FLOAT,
// STRINGW, WIDESTRING and WIDECHAR: values written one after the other into
// an area from an offset on, each bounded by the area's size and by memory
// the process may write.
#include <cstring>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

enum TWriteKind {
  WriteByte = 1,
  WriteWord,
  WriteLong,
  WriteString,
  WriteChar,
  WriteFloat,
  WriteStringW,
  WriteWideString,
  WriteWideChar,
};

// The bytes one value of the kind puts into the area.
std::string ValueBytes(int kind, const TRPar& r) {
  std::string bytes;
  auto append = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
  switch (kind) {
    case WriteByte: bytes.push_back(char(uint32_t(r.IntValue) & 0xFF)); break;
    case WriteWord: {
      const uint16_t v = uint16_t(uint32_t(r.IntValue));
      append(&v, 2);
      break;
    }
    case WriteLong: append(&r.IntValue, 4); break;
    case WriteString:
      bytes = r.Text;
      bytes.push_back('\0');
      break;
    case WriteChar: bytes = r.Text; break;
    case WriteFloat: append(&r.FloatValue, 8); break;
    case WriteStringW:
      for (char c : r.Text) {
        bytes.push_back(c);
        bytes.push_back('\0');
      }
      bytes.append(2, '\0');
      break;
    case WriteWideString:
    case WriteWideChar:
      for (wchar_t w : r.WideForm()) {
        const uint16_t v = uint16_t(w);
        append(&v, 2);
      }
      if (kind == WriteWideString) bytes.append(2, '\0');
      break;
    default: break;
  }
  return bytes;
}

// WriteAreaValue: "area, offset = value, value, ...".
void WriteAreaValue(TInterpretState& state, int kind) {
  StatementHandled = true;
  const size_t comma = StatementArgs.find(',');
  std::string areaText = StatementArgs.substr(0, comma);
  TrimIfBlanks(areaText);
  UpcaseVarName(areaText);

  EvalParam(state.Params, ',', EvalMode::Any);
  const TRPar area = EvalResult;
  const uint8_t type = area.ValueType;
  if (type != VT_INT && type != VT_LONG && type != VT_INT64 && type != VT_REFERENCE &&
      type != VT_OBJECT) {
    RaiseError(Err::AreaExpected, "");
    return;
  }
  // A 64-bit value is an address of its own (a view or DLL block may lie
  // above 4 GiB); the other forms hold 32-bit addresses.
  const uint64_t base = type == VT_INT64 ? uint64_t(area.Int64Value) : uint64_t(uint32_t(area.IntValue));
  const int64_t limit = area.AreaSize != 0 ? area.AreaSize : 2147483647;
  if (area.AreaKind == 'o') {
    RaiseError(Err::NotForObjects, areaText);
    return;
  }
  if (area.AreaKind != ' ' && area.AreaSize == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return;
  }
  EvalParam(state.Params, '=', EvalMode::Any);
  int64_t offset = EvalResult.IntValue;
  if (offset < 0) {
    RaiseError(Err::AreaBounds, areaText);
    return;
  }
  LastItemFlag = 0;
  while (!LastItemFlag) {
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    const std::string bytes = ValueBytes(kind, EvalResult);
    const int64_t width = int64_t(bytes.size());
    const uint64_t at = base + uint64_t(offset);
    if (offset + width > limit || !IsWritableRange(at, uint64_t(width))) {
      RaiseError(Err::AreaBounds, areaText);
    } else {
      if (width > 0) std::memcpy(reinterpret_cast<void*>(uintptr_t(at)), bytes.data(), bytes.size());
      offset += width;
    }
    if (StatementArgs.empty()) break;
  }
}

}  // namespace

void StmtByte(TInterpretState& state) { WriteAreaValue(state, WriteByte); }
void StmtWord(TInterpretState& state) { WriteAreaValue(state, WriteWord); }
void StmtLong(TInterpretState& state) { WriteAreaValue(state, WriteLong); }
void StmtString(TInterpretState& state) { WriteAreaValue(state, WriteString); }
void StmtChar(TInterpretState& state) { WriteAreaValue(state, WriteChar); }
void StmtFloat(TInterpretState& state) { WriteAreaValue(state, WriteFloat); }
void StmtStringW(TInterpretState& state) { WriteAreaValue(state, WriteStringW); }
void StmtWideString(TInterpretState& state) { WriteAreaValue(state, WriteWideString); }
void StmtWideChar(TInterpretState& state) { WriteAreaValue(state, WriteWideChar); }
