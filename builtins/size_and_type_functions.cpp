// The functions that tell what a name holds: SIZEOF, TYPEOF, CLASSOF and
// PTYPE$. SIZEOF, TYPEOF and CLASSOF read their argument with error
// reporting silenced (error level -2), look at what error it left, and
// restore the level in every case; the errors that are answers (not
// declared, not DIMensioned, no such element) become values, the others are
// reported again with the argument text.
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"

namespace {

constexpr int AreaMode = 10;  // EvalParam: a memory area, its address and size

// Evaluates the argument with reporting silenced and returns the error it
// left pending (0 for none), which is then no longer pending.
int32_t ReadSilenced(TFunctionCall& call, int mode) {
  const int32_t level = Settings.ErrorLevel;
  Settings.ErrorLevel = -2;
  ErrorNumber = 0;
  EvalParam(call.Params, ')', mode);
  Settings.ErrorLevel = level;
  const int32_t pending = ErrorNumber;
  ErrorNumber = 0;
  return pending;
}

void RaiseAgain(int32_t number, const std::string& text) { RaiseError(number, text); }

bool IsArea(const TRPar& value) {
  return value.AreaKind == 'b' || value.AreaKind == 's' || value.AreaKind == 'o';
}

// A bitmap or enhanced metafile handle tells its size through the picture
// and metafile system variables.
void RecordPictureSize(int64_t handle) {
  HGDIOBJ object = reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
  const DWORD type = GetObjectType(object);
  if (type == OBJ_BITMAP) {
    BITMAP bitmap{};
    if (GetObjectA(object, sizeof bitmap, &bitmap) == 0) return;
    PictureWidth = bitmap.bmWidth;
    PictureHeight = bitmap.bmHeight;
    PictureBits = bitmap.bmBitsPixel;
    PictureColors = 1 << std::min<int>(bitmap.bmBitsPixel, 24);
  } else if (type == OBJ_ENHMETAFILE) {
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(object), sizeof header, &header) == 0) return;
    HDC screen = GetDC(nullptr);
    const int horzSize = GetDeviceCaps(screen, HORZSIZE), vertSize = GetDeviceCaps(screen, VERTSIZE);
    if (horzSize > 0 && vertSize > 0) {
      MetafileWidth = header.rclFrame.right * GetDeviceCaps(screen, HORZRES) / (horzSize * 100) + 1;
      MetafileHeight = header.rclFrame.bottom * GetDeviceCaps(screen, VERTRES) / (vertSize * 100) + 1;
    }
    ReleaseDC(nullptr, screen);
  }
}

int32_t SizeOfWholeArray(TFunctionCall& call, const std::string& text) {
  const int32_t pending = ReadSilenced(call, EvalMode::WholeArray);
  if (pending == Err::VarNotDeclared) return -1;
  if (pending != 0) {
    RaiseAgain(pending, " " + text);
    return 0;
  }
  const int32_t index = EvalResult.IntValue;
  if (index < 1 || index > ArrayCount) return 0;
  TVarArr& array = ArrayTable[size_t(index)];
  if (array.IsDynamic) array.Count = GetArrayLength(array);
  return std::max(array.Count, 0);
}

int32_t SizeOfMember(TFunctionCall& call, const std::string& text) {
  const int32_t pending = ReadSilenced(call, AreaMode);
  if (pending == Err::AreaNotDimensioned) return 0;
  if (pending == Err::VarNotDeclared) return -1;
  if (pending != 0) {
    RaiseAgain(pending, " " + text);
    return 0;
  }
  const TRPar& r = EvalResult;
  if (r.AreaKind != ' ' && r.AreaSize != 0) return r.AreaSize;
  switch (r.ValueType) {
    case VT_INT: return 2;
    case VT_LONG: return 4;
    case VT_FLOAT:
    case VT_INT64: return 8;
    case VT_STRING: return static_cast<int32_t>(r.Text.size());
    default: return 0;
  }
}

int32_t SizeOfValue(TFunctionCall& call) {
  const int32_t pending = ReadSilenced(call, EvalMode::Any);
  const TRPar& r = EvalResult;
  int32_t size = 0;
  if (IsArea(r)) {
    size = r.AreaSize;
  } else if (r.ValueType == VT_STRING) {
    size = static_cast<int32_t>(r.Text.size());
  } else if (r.ValueType == VT_WIDESTRING) {
    size = static_cast<int32_t>(r.WideText.size() * 2);
  } else if (r.ValueType == VT_FLOAT || r.ValueType == VT_INT64) {
    size = 8;
  } else {
    size = 4;
    RecordPictureSize(r.Int64Value);
  }
  if (pending == Err::AreaNotDimensioned) return 0;
  if (pending == Err::VarNotDeclared) return -1;
  if (pending == Err::NoSuchElement) return -2;
  // Any other error of the argument stays pending, without a message.
  ErrorNumber = pending;
  return pending != 0 ? 0 : size;
}

// The argument text up to the end of the call, trimmed, for messages.
std::string ArgumentText() { return Trim(StatementArgs); }

}  // namespace

// SIZEOF(x): the element count of a whole array, the size of a member, an
// area, a text or a number; 4 for anything else, taken as a handle.
void FnSizeOf(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string text = ArgumentText();
  std::string upper = text;
  UpcaseVarName(upper);
  int32_t size = 0;
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "[]") == 0)
    size = SizeOfWholeArray(call, text);
  else if (IsAreaMemberRef(upper))
    size = SizeOfMember(call, text);
  else
    size = SizeOfValue(call);
  const int32_t pending = ErrorNumber;
  SetIntResult(size);
  ErrorNumber = pending;
}

// TYPEOF(area): the area kind "b", "s" or "o"; one blank for an area that is
// not DIMensioned.
void FnTypeOf(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string text = ArgumentText();
  const int32_t pending = ReadSilenced(call, AreaMode);
  const char kind = EvalResult.AreaKind;
  if (pending != 0 && pending != Err::AreaNotDimensioned) RaiseAgain(pending, text);
  if (static_cast<unsigned char>(kind) > ' ') {
    SetTextResult(std::string(1, kind));
  } else if (pending == Err::AreaNotDimensioned) {
    SetTextResult(" ");
  } else {
    SetTextResult("");
    RaiseError(Err::AreaExpected, "");
  }
}

// CLASSOF(x): the kind of a handle, else the structure or class name of a
// memory area, else the empty text.
void FnClassOf(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string text = ArgumentText();
  const int32_t pending = ReadSilenced(call, AreaMode);
  const TRPar value = EvalResult;
  std::string kind = GetHandleKind(value.ValueType == VT_INT64 ? value.Int64Value : value.IntValue);
  if (kind.empty()) {
    if (pending != 0 && pending != Err::AreaNotDimensioned) RaiseAgain(pending, text);
    if (IsArea(value) && value.AreaStruct > 0 && value.AreaStruct <= StructCount)
      kind = StructTable[size_t(value.AreaStruct)].Name;
  }
  SetTextResult(kind);
}

// PTYPE$(n): the type of parameter n of the current call as a character,
// with the bounds of a whole array; error 285 for a slot the call does not
// have.
void FnPType(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t n = ReadIntArg(call, ')');
  if (n < 0 || n >= ParamSlots || n > ParamCount) {
    RaiseError(Err::NoSuchParameter, "");
    SetTextResult("");
    return;
  }
  const TParStack& slots = call.Params;
  std::string type;
  switch (slots.Slots[n].ValueType) {
    case VT_STRING: type = "$"; break;
    case VT_INT: type = "%"; break;
    case VT_LONG: type = "&"; break;
    case VT_FLOAT: type = "!"; break;
    case VT_INT64: type = "Q"; break;
    case VT_SINGLE: type = "S"; break;
    case VT_WIDESTRING: type = "W"; break;
    case VT_WHOLEARRAY: {
      const int64_t index = slots.Slots[n].Int64;
      if (index < 1 || index > ArrayCount) break;
      const TVarArr& array = ArrayTable[size_t(index)];
      const char c = array.TypeChar;
      type = c == TypeChar::Quad ? "Q" : c == TypeChar::Single ? "S" : c == TypeChar::Wide ? "W"
             : c == TypeChar::Hash ? "H" : std::string(1, c);
      if (array.IsDynamic) {
        type += "[]";
      } else {
        std::string bounds;
        for (int32_t bound : {array.Bound1, array.Bound2, array.Bound3})
          if (bound > 0) bounds += (bounds.empty() ? "" : ",") + std::to_string(bound);
        type += "[" + bounds + "]";
      }
      break;
    }
    default: break;
  }
  const char kind = slots.Slots[n].AreaKind;
  if (kind == 'b' || kind == 'o' || kind == 's') type = std::string(1, kind);
  SetTextResult(type);
}
