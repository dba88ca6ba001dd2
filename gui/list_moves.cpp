// The MOVE members that copy between the internal string list and a string,
// a memory area, a text file or a program array. The members that fill the
// list append to it; every append that finds it full raises 232.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"
#include "gui/string_list.h"

namespace {

// Copies the list entry by entry, to or from one other kind of storage per function. Whatever
// enters the list passes through Append, and the first failure there ends the copying while the
// entries already added stay. Strings and memory areas are cut by AppendPieces. The memory
// functions take the variable's name from StatementArgs before they evaluate the separator, so
// that order must hold. Results are not uniform: some count entries moved, others separators
// found, bytes written or the array's length.
constexpr size_t MaxFileName = 255;

// Appends; false (after error 232) when the list is full.
bool Append(const std::string& text) {
  if (AddListItem(text)) return true;
  RaiseError(Err::TooManyElements, "");
  return false;
}

// Appends the pieces of text between the separators, and the rest after the
// last one when withRest is set. Returns the number of separators found,
// overlapping ones counted.
int32_t AppendPieces(const std::string& text, const std::string& separator, bool withRest) {
  // An upper bound for the loop: "aaa" cut at "aa" counts 2, but the search resumes behind a hit
  // and finds just one, so the loop breaks early. The rest "a" is then appended and the result is
  // still 2.
  const int32_t n = CountSubstr(text, separator);
  size_t at = 0;
  for (int32_t i = 0; i < n; ++i) {
    const size_t hit = text.find(separator, at);
    if (hit == std::string::npos) break;
    // Leaving here also skips the rest after the loop, so a full list raises the error once and
    // not twice.
    if (!Append(text.substr(at, hit - at))) return n;
    at = hit + separator.size();
  }
  // With nothing left behind the last separator an empty entry is added: "a;" cut at ";" gives "a"
  // and "", and an empty text gives one empty entry.
  if (withRest) Append(at < text.size() ? text.substr(at) : std::string());
  return n;
}

// The memory-area variable named literally before the first comma of the
// arguments (the rest of them stays in StatementArgs); index 0 after an error.
struct AreaVariable {
  int32_t Index = 0;
  std::string Name;
};

// Each failed check raises its own error and returns with Index still 0, which callers must test
// before they use VarTable. With addressAllowed a Long variable holding an address is accepted as
// well.
AreaVariable TakeAreaVariable(bool addressAllowed) {
  AreaVariable var;
  const size_t comma = StatementArgs.find(',');
  if (comma == std::string::npos) {
    RaiseError(Err::TooFewParams, "");
    return var;
  }
  var.Name = Trim(StatementArgs.substr(0, comma));
  // The name is removed before it is checked, so StatementArgs stays shortened even when a later
  // check fails.
  StatementArgs = StatementArgs.substr(comma + 1);
  TrimIfBlanks(StatementArgs);
  UpcaseVarName(var.Name);
  // The last character of the name is its type. The blank stands in for an empty name, on which
  // back() would be undefined, and fails the type check below.
  const char type = var.Name.empty() ? ' ' : var.Name.back();
  if (type != TypeChar::Area && !(addressAllowed && type == TypeChar::Long)) {
    RaiseError(Err::AreaExpected, "");
    return var;
  }
  // The table is searched by the ScrambleName form, while the error shows the plain name.
  const int32_t index = FindVarNewest(ScrambleName(var.Name));
  if (index <= 0) {
    RaiseError(Err::VarNotDeclared, var.Name);
    return var;
  }
  // A Long skips this check; FnMoveListToMem tests its address against the live blocks instead.
  if (type == TypeChar::Area && VarTable[static_cast<size_t>(index)].Cell->Area.Address == 0) {
    RaiseError(Err::AreaNotDimensioned, "");
    return var;
  }
  var.Index = index;
  return var;
}

// Reads the last argument and cuts a name longer than 255 bytes instead of rejecting it.
std::string FileNameArg(TFunctionCall& call) {
  std::string name = ReadStringArg(call, ')');
  if (name.size() > MaxFileName) name.resize(MaxFileName);
  return name;
}

// A single in exponent form: one digit, eight decimals, four exponent digits.
std::string SingleExponentText(float value) {
  char text[48];
  snprintf(text, sizeof text, "%.8E", static_cast<double>(value));
  std::string s = text;
  const size_t e = s.find('E');
  if (e != std::string::npos && e + 2 <= s.size()) {
    // For 1.5 the text is "1.50000000E+00"; the digits behind the sign, "00", are filled up to
    // "0000", giving "1.50000000E+0000". Infinity and NaN print without an E and pass unchanged.
    std::string digits = s.substr(e + 2);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    s = s.substr(0, e + 2) + digits;
  }
  if (Settings.NumWidth > 0 && s.size() < static_cast<size_t>(Settings.NumWidth))
    s.insert(0, static_cast<size_t>(Settings.NumWidth) - s.size(), ' ');
  return s;
}

std::string ArrayTypeText(char type) { return std::string(1, type); }

}  // namespace

// Joins the entries with the separator between them and none at the end, so an empty list gives an
// empty string.
void FnMoveListToStr(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string separator = ReadStringArg(call, ')');
  std::string text;
  for (int32_t i = 0; i <= ListTop; ++i) {
    if (i > 0) text += separator;
    text += ListItems[static_cast<size_t>(i)];
  }
  SetTextResult(text);
}

void FnMoveStrToList(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string text = ReadStringArg(call, ',');
  const std::string separator = ReadStringArg(call, ')');
  // Pieces are one more than separators: "a;b;c" gives 3. The number comes from the text, so it is
  // the same when the list filled up on the way.
  SetIntResult(AppendPieces(text, separator, true) + 1);
}

void FnMoveListToMem(TFunctionCall& call) {
  call.FunctionFound = true;
  const AreaVariable var = TakeAreaVariable(true);
  if (var.Index == 0) return SetIntResult(0);
  const std::string separator = ReadStringArg(call, ')');
  const TValueCell& cell = *VarTable[static_cast<size_t>(var.Index)].Cell;
  if (VarTable[static_cast<size_t>(var.Index)].TypeChar == TypeChar::Long) {
    // An address: everything is copied, without a final zero byte, but only
    // into a live memory area large enough to hold it.
    std::string text;
    // The separator follows every entry, the last one included, unlike in FnMoveListToStr.
    for (int32_t i = 0; i <= ListTop; ++i) text += ListItems[static_cast<size_t>(i)] + separator;
    // The cast to 32 unsigned bits keeps a negative value from being sign-extended: -1 becomes
    // 4294967295.
    const uint64_t address = static_cast<uint32_t>(cell.Int);
    // The whole length is checked before the copy, so on an error nothing has been written. An
    // empty text needs no valid address.
    if (!text.empty() && !IsInsideLiveBlock(address, text.size())) {
      RaiseError(Err::AreaBounds, var.Name);
      return SetIntResult(0);
    }
    if (!text.empty()) std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), text.data(), text.size());
    return SetIntResult(0);
  }
  const Bereich& area = cell.Area;
  char* block = reinterpret_cast<char*>(static_cast<uintptr_t>(area.Address));
  // A negative size counts as 0, so nothing is written then, not even the zero byte.
  const size_t size = area.Size > 0 ? static_cast<size_t>(area.Size) : 0;
  size_t written = 0;
  // Copies byte by byte until the area is full; later calls then add nothing, so an entry can be
  // cut in the middle.
  const auto put = [&](const std::string& bytes) {
    for (char c : bytes) {
      if (written >= size) return;
      block[written++] = c;
    }
  };
  for (int32_t i = 0; i <= ListTop; ++i) {
    put(ListItems[static_cast<size_t>(i)]);
    put(separator);
  }
  // The zero byte is added if there is room and is not counted. Entries "ab" and "c" with ";" make
  // "ab;c;": an area of 8 bytes gets a zero at offset 5 and the result is 5, one of 4 bytes holds
  // "ab;c" without a zero and the result is 4.
  if (written < size) block[written] = '\0';
  SetIntResult(static_cast<int32_t>(written));
}

void FnMoveMemToList(TFunctionCall& call) {
  call.FunctionFound = true;
  const AreaVariable var = TakeAreaVariable(false);
  if (var.Index == 0) return SetIntResult(0);
  const std::string separator = ReadStringArg(call, ')');
  const Bereich& area = VarTable[static_cast<size_t>(var.Index)].Cell->Area;
  // The area's size sets the length, not a zero byte, so separators behind a zero byte cut pieces
  // too.
  const std::string text(reinterpret_cast<const char*>(static_cast<uintptr_t>(area.Address)),
                         area.Size > 0 ? static_cast<size_t>(area.Size) : 0);
  if (text.empty()) return SetIntResult(0);
  // Bytes behind the last separator are dropped, which fits what FnMoveListToMem writes: from
  // "ab;c;" and a zero byte come "ab" and "c", and the result is 2.
  SetIntResult(AppendPieces(text, separator, false));
}

void FnMoveFileToList(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = FileNameArg(call);
  HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotReadable, name);
    return SetIntResult(0);
  }
  // The file is read completely before any line is appended, so a read error leaves the list as it
  // was.
  std::string text;
  std::vector<char> chunk(65536);
  DWORD got = 0;
  bool failed = false;
  for (;;) {
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      failed = true;
      break;
    }
    if (got == 0) break;
    text.append(chunk.data(), got);
  }
  // CloseHandle stands first so that it runs after a failed read too; the other order would skip
  // it and leak the handle.
  if (!CloseHandle(file) || failed) {
    RaiseError(Err::ReadFailed, name);
    return SetIntResult(0);
  }
  // Lines end at LF or CR LF; a last line without a line end counts too.
  int32_t lines = 0;
  size_t at = 0;
  // For "a\r\n\nb" this appends "a", "" and "b". A file ending in a line end gets no extra empty
  // entry, and an empty file gives 0.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > at && text[stop - 1] == '\r') --stop;
    // Stopping before the increment keeps lines at the number of entries stored.
    if (!Append(text.substr(at, stop - at))) break;
    ++lines;
    at = next;
  }
  SetIntResult(lines);
}

void FnMoveListToFile(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = FileNameArg(call);
  // CREATE_ALWAYS empties an existing file at once, so its old content is gone even if a later
  // write fails; an empty list leaves an empty file.
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotCreatable, name);
    return SetIntResult(0);
  }
  int32_t lines = 0;
  bool failed = false;
  for (int32_t i = 0; i <= ListTop && !failed; ++i) {
    const std::string line = ListItems[static_cast<size_t>(i)] + "\r\n";
    DWORD done = 0;
    // A write that stores fewer bytes than asked counts as failed. It ends the loop and that line
    // is not counted.
    failed = !WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &done, nullptr) ||
             done != line.size();
    if (!failed) ++lines;
  }
  if (!CloseHandle(file) || failed) RaiseError(Err::CannotWrite, name);
  SetIntResult(lines);
}

void FnMoveListToArr(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::WholeArray);
  TVarArr& array = ArrayTable[static_cast<size_t>(EvalResult.IntValue)];
  const int32_t n = ListTop + 1;
  const char type = array.TypeChar;
  // The type is checked before storage is created or resized, so an unsuitable array stays
  // unchanged.
  switch (type) {
    case TypeChar::String: case TypeChar::Wide: case TypeChar::Hash: case TypeChar::Int:
    case TypeChar::Long: case TypeChar::Quad: case TypeChar::Float: case TypeChar::Single:
      break;
    default:
      RaiseError(Err::UnknownArrayType, ArrayTypeText(type));
      return SetIntResult(GetArrayLength(array));
  }
  if (!array.Storage) array.Storage = std::make_shared<TArrStorage>();
  int32_t count = GetArrayLength(array);
  // A dynamic array grows to fit but does not shrink: length 2 with 5 entries becomes 5, while
  // length 10 with 4 entries stays 10 and its last six elements keep their values.
  if (array.IsDynamic && count < n) {
    ResizeArrayStorage(array, static_cast<size_t>(n));
    array.Count = count = n;
  }
  if (!array.IsDynamic && count < n) RaiseWarning(Err::WarnArrayNotInList, "");
  TArrStorage& s = *array.Storage;
  // A fixed array of 3 with 5 entries takes the first 3 after the warning, and the result is 3.
  const int32_t filled = std::min(count, n);
  for (int32_t i = 0; i < filled; ++i) {
    const std::string& entry = ListItems[static_cast<size_t>(i)];
    const size_t k = static_cast<size_t>(i);
    switch (type) {
      case TypeChar::String:
        s.StrArr[k].Assign(entry);
        break;
      case TypeChar::Wide: AnsiToWide(entry, s.WidArr[k]); break;
      case TypeChar::Hash:
        // Fields one and two around HashListDel become key and value; further fields are dropped.
        s.ASSArr[k].Key = GetField(entry, Settings.HashListDel, 1);
        s.ASSArr[k].Value.Assign(GetField(entry, Settings.HashListDel, 2));
        break;
      case TypeChar::Int: case TypeChar::Long: s.IntArr[k] = ParseIntSafe(entry); break;
      case TypeChar::Quad: {
        // Starts at 0, so the element becomes 0 if ReadInt64Text stores nothing.
        int64_t v = 0;
        ReadInt64Text(Trim(entry), v);
        s.QudArr[k] = v;
        break;
      }
      case TypeChar::Float: s.DblArr[k] = ParseFloatSafe(entry); break;
      case TypeChar::Single: s.F32Arr[k] = DoubleToSingle(ParseFloatSafe(entry)); break;
    }
  }
  SetIntResult(count);
}

void FnMoveArrToList(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::WholeArray);
  const TVarArr& array = ArrayTable[static_cast<size_t>(EvalResult.IntValue)];
  const int32_t count = GetArrayLength(array);
  const char type = array.TypeChar;
  // Tested before the loop, so the default case there meets just Int and Long.
  const bool known = type == TypeChar::String || type == TypeChar::Wide || type == TypeChar::Hash ||
                     type == TypeChar::Float || type == TypeChar::Single || type == TypeChar::Int ||
                     type == TypeChar::Long || type == TypeChar::Quad ||
                     (type == TypeChar::Area && !array.IsDynamic);
  if (!known) {
    RaiseError(Err::UnknownArrayType, ArrayTypeText(type));
    return SetIntResult(count);
  }
  const TArrStorage& s = *array.Storage;
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    switch (type) {
      case TypeChar::String: text = s.StrArr[k].Get(); break;
      case TypeChar::Wide: WideToAnsi(s.WidArr[k], text); break;
      case TypeChar::Hash:
        text = s.ASSArr[k].Key + Settings.HashListDel + s.ASSArr[k].Value.Get();
        break;
      case TypeChar::Float: FloatToText(s.DblArr[k], text); break;
      case TypeChar::Single: text = SingleExponentText(s.F32Arr[k]); break;
      case TypeChar::Quad: IntToText(s.QudArr[k], text); break;
      // An area element is listed as its address in decimal, not by its content.
      case TypeChar::Area: IntToText(s.PtrArr[k].Address, text); break;
      default: IntToText(s.IntArr[k], text); break;
    }
    if (!Append(text)) break;
  }
  // The array's length, even when a full list ended the loop sooner.
  SetIntResult(count);
}
