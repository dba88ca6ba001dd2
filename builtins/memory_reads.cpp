// The memory readers BYTE, WORD, LONG, FLOAT, STRING$, CHAR$, STRINGW$,
// WIDESTRING and WIDECHAR: typed values read from address + offset. The
// range read is checked as the typed writes check theirs: it must lie inside
// the memory area the address belongs to and in committed readable memory,
// else error 207, so a bad address is an error and never a crash.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"

namespace {

enum ReadKind { ReadByte = 1, ReadWord, ReadLong, ReadString, ReadChar, ReadFloat,
                ReadStringW, ReadWideString, ReadWideChar };

// Where a read starts and how far it may go.
struct TReadPlace {
  uint64_t Address = 0;
  int64_t Room = 0;         // bytes up to the end of the area (or of 2 GiB)
  std::string AreaText;     // the address argument as written, for messages
  bool Valid = false;
};

// Reads the address and offset arguments. A 64-bit value is an address of
// its own (a view or a DLL's block may lie above 4 GiB); the other forms
// hold 32-bit addresses.
TReadPlace ReadPlace(TFunctionCall& call, bool withCount) {
  TReadPlace place;
  const size_t comma = StatementArgs.find(',');
  place.AreaText = StatementArgs.substr(0, comma);
  TrimIfBlanks(place.AreaText);
  UpcaseVarName(place.AreaText);
  EvalParam(call.Params, ',', EvalMode::Any);
  const TRPar area = EvalResult;
  const int64_t offset = ReadInt64Arg(call, withCount ? ',' : ')');
  if (area.AreaKind != ' ' && area.AreaSize == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return place;
  }
  const uint64_t base =
      area.ValueType == VT_INT64 ? uint64_t(area.Int64Value) : uint64_t(uint32_t(area.IntValue));
  const int64_t limit = area.AreaSize != 0 ? area.AreaSize : 2147483647;
  if (offset < 0 || offset > limit) {
    RaiseError(Err::AreaBounds, place.AreaText);
    return place;
  }
  place.Address = base + uint64_t(offset);
  place.Room = limit - offset;
  place.Valid = true;
  return place;
}

// Whether width bytes from the place lie inside it and in readable memory;
// error 207 when they do not.
bool InRange(const TReadPlace& place, int64_t width) {
  if (width > place.Room || !IsReadableRange(place.Address, uint64_t(width))) {
    RaiseError(Err::AreaBounds, place.AreaText);
    return false;
  }
  return true;
}

// Copies width bytes from the place; false (and error 207) when they do not
// all lie inside it and in readable memory.
bool ReadBytes(const TReadPlace& place, int64_t width, void* out) {
  if (!InRange(place, width)) return false;
  if (width > 0) std::memcpy(out, reinterpret_cast<const void*>(uintptr_t(place.Address)), size_t(width));
  return true;
}

// The bytes of `count` units of unitSize bytes each (none for a count below
// 1). A count whose bytes would pass the place's room gives one byte more
// than the room, which InRange refuses: such a count is never multiplied
// out, and no text is made for it before its range is checked.
int64_t CountedWidth(const TReadPlace& place, int64_t count, int64_t unitSize) {
  if (count < 1) return 0;
  return count > place.Room / unitSize ? place.Room + 1 : count * unitSize;
}

// count units of the text type read from the place: the range is checked
// first, and only a read that lies in it makes the text (an empty one and
// error 207 otherwise).
template <typename Text>
Text ReadCounted(const TReadPlace& place, int64_t count) {
  using Unit = typename Text::value_type;
  const int64_t width = CountedWidth(place, count, int64_t(sizeof(Unit)));
  Text text;
  if (!InRange(place, width)) return text;
  text.resize(size_t(width) / sizeof(Unit));
  if (width > 0)
    std::memcpy(text.data(), reinterpret_cast<const void*>(uintptr_t(place.Address)), size_t(width));
  return text;
}

// The units from the place up to (not including) the first unit for which
// isEnd holds; error 207 when the end of the area or of readable memory comes
// first. Readability is checked a page at a time.
template <typename Unit, typename IsEnd>
bool ReadTerminated(const TReadPlace& place, std::basic_string<Unit>& out, IsEnd isEnd) {
  constexpr uint64_t Page = 4096;
  out.clear();
  uint64_t at = place.Address;
  int64_t room = place.Room;
  for (;;) {
    // Whole units up to the end of this page (at least one unit).
    uint64_t span = Page - (at % Page);
    span = std::max<uint64_t>(span - span % sizeof(Unit), sizeof(Unit));
    if (room < int64_t(sizeof(Unit)) || !IsReadableRange(at, sizeof(Unit))) {
      RaiseError(Err::AreaBounds, place.AreaText);
      return false;
    }
    span = std::min<uint64_t>(span, uint64_t(room) - uint64_t(room) % sizeof(Unit));
    if (!IsReadableRange(at, span)) span = sizeof(Unit);
    for (uint64_t i = 0; i < span; i += sizeof(Unit)) {
      Unit unit;
      std::memcpy(&unit, reinterpret_cast<const void*>(uintptr_t(at + i)), sizeof(Unit));
      if (isEnd(unit)) return true;
      out += unit;
    }
    at += span;
    room -= int64_t(span);
  }
}

// Advances the place past a byte-order mark of two bytes both above 253
// (STRINGW$), or a first unit above 65277 (WIDESTRING).
void SkipByteOrderMark(TReadPlace& place, bool bytesAbove253) {
  uint16_t unit = 0;
  if (place.Room < 2 || !IsReadableRange(place.Address, 2)) return;
  std::memcpy(&unit, reinterpret_cast<const void*>(uintptr_t(place.Address)), 2);
  const bool mark = bytesAbove253 ? (unit & 0xFF) > 253 && (unit >> 8) > 253 : unit > 65277;
  if (!mark) return;
  place.Address += 2;
  place.Room -= 2;
}

void ReadMemory(TFunctionCall& call, int kind) {
  call.FunctionFound = true;
  const bool counted = kind == ReadChar || kind == ReadWideChar;
  TReadPlace place = ReadPlace(call, counted);
  const int64_t count = counted ? ReadInt64Arg(call, ')') : 0;
  const bool wideResult = kind == ReadWideString || kind == ReadWideChar;
  const bool textResult = wideResult || kind == ReadString || kind == ReadChar || kind == ReadStringW;
  if (!place.Valid) {
    if (wideResult) SetWideTextResult(std::wstring());
    else if (textResult) SetTextResult(std::string());
    else SetLongResult(0);
    return;
  }
  switch (kind) {
    case ReadByte: {
      uint8_t v = 0;
      ReadBytes(place, 1, &v);
      SetLongResult(v);
      break;
    }
    case ReadWord: {
      uint16_t v = 0;
      ReadBytes(place, 2, &v);
      SetLongResult(v);
      break;
    }
    case ReadLong: {
      int32_t v = 0;
      ReadBytes(place, 4, &v);
      SetLongResult(v);
      break;
    }
    case ReadFloat: {
      double v = 0;
      ReadBytes(place, 8, &v);
      SetFloatResult(v);
      break;
    }
    case ReadString: {
      std::string text;
      ReadTerminated(place, text, [](char c) { return c == 0; });
      SetTextResult(text);
      break;
    }
    case ReadChar: SetTextResult(ReadCounted<std::string>(place, count)); break;
    case ReadStringW: {
      SkipByteOrderMark(place, true);
      std::basic_string<uint16_t> units;
      ReadTerminated(place, units, [](uint16_t u) { return (u & 0xFF) == 0; });
      std::string text;
      for (uint16_t u : units) text += static_cast<char>(u & 0xFF);
      SetTextResult(text);
      break;
    }
    case ReadWideString: {
      SkipByteOrderMark(place, false);
      std::wstring text;
      ReadTerminated(place, text, [](wchar_t u) { return u == 0; });
      SetWideTextResult(text);
      break;
    }
    case ReadWideChar: SetWideTextResult(ReadCounted<std::wstring>(place, count)); break;
  }
}

}  // namespace

void FnByte(TFunctionCall& call) { ReadMemory(call, ReadByte); }
void FnWord(TFunctionCall& call) { ReadMemory(call, ReadWord); }
void FnLong(TFunctionCall& call) { ReadMemory(call, ReadLong); }
void FnString(TFunctionCall& call) { ReadMemory(call, ReadString); }
void FnChar(TFunctionCall& call) { ReadMemory(call, ReadChar); }
void FnFloat(TFunctionCall& call) { ReadMemory(call, ReadFloat); }
void FnStringW(TFunctionCall& call) { ReadMemory(call, ReadStringW); }
void FnWideString(TFunctionCall& call) { ReadMemory(call, ReadWideString); }
void FnWideChar(TFunctionCall& call) { ReadMemory(call, ReadWideChar); }
