// INPUT: one line read from the main text window or, with "#n,", from a
// numbered file opened with RESET, stored in a simple variable, an array
// element or a hash entry by the target's type, and kept for $INPUT,
// %INPUT, &INPUT and !INPUT.
#include "exec/input_statement.h"

#include <new>
#include <utility>

#include "builtins/numbered_files.h"
#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "gui/text_device.h"


std::string LastInputText;
int32_t LastInputInt = 0, LastInputLong = 0;
double LastInputFloat = 0;

int32_t LineAsInt(const std::string& line) {
  int32_t value = 0;
  ReadInt32Text(line, value);
  return value;
}

double LineAsFloat(const std::string& line) {
  double value = 0;
  ReadFloatText(line, value);
  return value;
}

namespace {

constexpr char CtrlZ = 26;  // ends typed input like a file end

// One typed line from the standard input bound to the text window.
void ReadTypedLine(std::string& line) {
  line.clear();
  std::streambuf* device = Input.rdbuf();
  for (;;) {
    const int c = device->sbumpc();
    if (c == std::char_traits<char>::eof() || c == '\n' || c == CtrlZ) break;
    line += char(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

bool IsUnsupportedInputType(char t) { return t == TypeChar::Quad || t == TypeChar::Single; }

// How much of a file's line a target of this type takes.
size_t LineLengthFor(char type) {
  return type == TypeChar::String ? std::string::npos : NumberLineLength;
}

// Keeps the line an INPUT has read for $INPUT, and its readings as an
// integer and as a float for %INPUT, &INPUT and !INPUT, whatever the target
// takes of it.
void RecordInputLine(const std::string& line) {
  LastInputText = line;
  LastInputInt = LineAsInt(line);
  LastInputLong = LastInputInt;
  LastInputFloat = LineAsFloat(line);
}

// A line too long for the memory: error 219, and the line given up.
bool LineTooLong(std::string& line) {
  line.clear();
  line.shrink_to_fit();
  RaiseError(Err::StringVarMemory, "");
  return false;
}

// An element or hash entry; the reference as written ends with "]".
void InputElement(const TParStack& params, std::string reference, int32_t file) {
  TArrInfo info;
  ParseIndex(params, reference, info);
  UpcaseVarName(reference);
  const int32_t index = FindArrayNewest(reference);
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, reference);
    return;
  }
  StatementHandled = true;
  const char type = ArrayTable[size_t(index)].TypeChar;
  if (IsUnsupportedInputType(type)) {
    RaiseError(Err::InputTypeUnsupported, "");
    return;
  }
  std::string line;
  if (type == TypeChar::Hash) {
    if (!ReadInputLine(file, line)) return;
    try {
      WriteHashEntry(ArrayTable[size_t(index)], info.HashKey, std::move(line));
    } catch (const std::bad_alloc&) {
      RaiseError(Err::ArrayMemoryExhausted, "");
    }
    return;
  }
  const TVarArr& a = ArrayTable[size_t(index)];
  int64_t pos;
  if (a.IsDynamic) {
    if (info.Index2 != 0 || info.Index3 != 0) {
      RaiseError(Err::DynamicArrayOneDim, "");
      return;
    }
    if (info.Index1 < 0) {
      RaiseError(Err::NoSuchElement, "");
      return;
    }
    pos = info.Index1;
  } else {
    if (info.IndexCount > 3) {
      RaiseError(Err::TooManyDimensions, "");
      return;
    }
    if (info.Index1 < 0 || info.Index2 < 0 || info.Index3 < 0 || info.Index1 > a.Bound1 ||
        info.Index2 > a.Bound2 || info.Index3 > a.Bound3) {
      RaiseError(Err::NoSuchElement, "");
      return;
    }
    pos = ElementOffset(a, info.Index1, info.Index2, info.Index3);
  }
  if (type != TypeChar::String && type != TypeChar::Float && type != TypeChar::Int &&
      type != TypeChar::Long)
    return;  // wide-string and memory-area elements take no line
  if (!ReadInputLine(file, line, LineLengthFor(type))) return;
  TVarArr& target = ArrayTable[size_t(index)];
  try {
    if (target.IsDynamic && GetArrayLength(target) < pos + 1) {
      ResizeArrayStorage(target, size_t(pos + 1));
      target.Count = int32_t(pos + 1);
    }
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
    return;
  }
  if (!target.Storage || pos >= GetArrayLength(target)) return;
  TArrStorage& s = *target.Storage;
  switch (type) {
    case TypeChar::String:
      s.StrArr[size_t(pos)].Take(line);
      break;
    case TypeChar::Float: s.DblArr[size_t(pos)] = LineAsFloat(line); break;
    default: s.IntArr[size_t(pos)] = LineAsInt(line); break;
  }
}

void InputSimple(const std::string& upper, int32_t file) {
  const int32_t index = FindVarNewest(ScrambleName(upper));
  if (index == 0) {
    RaiseError(Err::VarNotDeclared, upper);
    return;
  }
  StatementHandled = true;
  const char type = VarTable[size_t(index)].TypeChar;
  if (IsUnsupportedInputType(type)) {
    RaiseError(Err::InputTypeUnsupported, "");
    return;
  }
  if (type != TypeChar::String && type != TypeChar::Float && type != TypeChar::Int &&
      type != TypeChar::Long)
    return;  // wide-string and memory-area variables take no line
  std::string line;
  if (!ReadInputLine(file, line, LineLengthFor(type))) return;
  TValueCell* cell = VarTable[size_t(index)].Cell;
  if (!cell) return;
  switch (type) {
    case TypeChar::String:
      cell->Str.Take(line);
      break;
    case TypeChar::Float: cell->Float = LineAsFloat(line); break;
    default: cell->Int = LineAsInt(line); break;
  }
}

}  // namespace

bool ReadInputLine(int32_t file, std::string& line, size_t maxLength) {
  try {
    if (file > 0) ReadFileLine(file, line, maxLength);
    else ReadTypedLine(line);
  } catch (const std::bad_alloc&) {
    return LineTooLong(line);
  }
  if (IoResultPending()) {
    TakeIoResult();
    RaiseError(Err::FileNotReadable, file > 0 ? FileSlot(file).Name : std::string());
    return false;
  }
  try {
    RecordInputLine(line);
  } catch (const std::bad_alloc&) {
    return LineTooLong(line);  // the last line kept stays as it was
  }
  return true;
}

void StmtInput(TInterpretState& state) {
  int32_t file = 0;
  if (!StatementArgs.empty() && StatementArgs[0] == '#') {
    file = ReadFileNumber(state.Params, ',');
    if (file == 0) {
      StatementHandled = true;
      return;
    }
    if (FileSlotState(file) != 'R') {
      StatementHandled = true;
      RaiseError(Err::NotOpenForReset, "");
      return;
    }
  } else if (PrintJobActive) {
    StatementHandled = true;
    RaiseError(Err::ForbiddenWhilePrinting, "INPUT");
    return;
  }
  std::string reference = Trim(StatementArgs);
  StatementArgs.clear();
  std::string upper = reference;
  UpcaseVarName(upper);
  if (!upper.empty() && upper.back() == ']') {
    InputElement(state.Params, reference, file);
  } else if (IsAreaMemberRefUpper(upper)) {
    StatementHandled = true;
    InputIntoMember(state.Params, upper, file);
  } else {
    InputSimple(upper, file);
  }
  if (file == 0) Output.write("\r\n", 2);
}
