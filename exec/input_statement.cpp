// INPUT: one line read from the main text window or, with "#n,", from a
// numbered file opened with RESET, into a simple variable, an array element,
// a hash entry or a structure member: the target found here, its line read
// and stored by exec/input_line.
#include <new>
#include <string>

#include "builtins/numbered_files.h"
#include "core/activation.h"
#include "core/arrays.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/hashes.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "exec/input_line.h"
#include "exec/input_member.h"
#include "gui/text_device.h"

namespace {

// These types raise an error, unlike the types TakesInputLine refuses, which are passed over
// silently.
bool IsUnsupportedInputType(char t) { return t == TypeChar::Quad || t == TypeChar::Single; }

// An element or hash entry; the reference as written ends with "]".
void InputElement(const TParStack& params, std::string reference, int32_t file) {
  TArrInfo info;
  // Must run before the lookup: the array is searched by what is left in reference after this
  // call, and the parsed indexes or hash key are in info. The reference is a by-value copy, so the
  // caller's text stays as written.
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
  // A hash entry needs no bounds check, so its line is read right away and stored under the parsed
  // key.
  if (type == TypeChar::Hash) {
    if (!ReadInputLine(file)) return;
    try {
      TVarText value;
      StoreInputText(value);
      WriteHashEntry(ArrayTable[size_t(index)], info.HashKey, value);
    } catch (const std::bad_alloc&) {
      RaiseError(Err::ArrayMemoryExhausted, "");
    }
    return;
  }
  const TVarArr& a = ArrayTable[size_t(index)];
  int64_t pos;
  // A dynamic array takes one index and has no upper limit here, since storing past its end makes
  // it grow further down. Only a negative index is refused.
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
    // Bounds are inclusive: with Bound1 at 10, index 10 is accepted and 11 raises the error.
    if (info.Index1 < 0 || info.Index2 < 0 || info.Index3 < 0 || info.Index1 > a.Bound1 ||
        info.Index2 > a.Bound2 || info.Index3 > a.Bound3) {
      RaiseError(Err::NoSuchElement, "");
      return;
    }
    pos = ElementOffset(a, info.Index1, info.Index2, info.Index3);
  }
  // Tested before the read, so a target that takes nothing also uses up no line of the file.
  if (!TakesInputLine(type)) return;  // wide-string and memory-area elements take no line
  // The read comes after the checks on the reference, so a wrong index leaves the file position
  // and the last INPUT's line alone.
  if (!ReadInputLine(file)) return;
  TVarArr& target = ArrayTable[size_t(index)];
  try {
    // Position 7 in an array of length 5 resizes it to 8 elements and sets Count to 8. Count
    // follows the resize, so it keeps its old value when memory runs out.
    if (target.IsDynamic && GetArrayLength(target) < pos + 1) {
      ResizeArrayStorage(target, size_t(pos + 1));
      target.Count = int32_t(pos + 1);
    }
    // With no storage or a position beyond it nothing is stored, but the line read remains the
    // last INPUT's line.
    if (!target.Storage || pos >= GetArrayLength(target)) return;
    StoreInputLine(*target.Storage, size_t(pos), type);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::ArrayMemoryExhausted, "");
  }
}

void InputSimple(const std::string& upper, int32_t file) {
  // Variables are looked up by their scrambled name; the error below reports the readable one.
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
  if (!TakesInputLine(type)) return;  // wide-string and memory-area variables take no line
  if (!ReadInputLine(file)) return;
  TValueCell* cell = VarTable[size_t(index)].Cell;
  if (!cell) return;
  try {
    StoreInputLine(*cell, type);
  } catch (const std::bad_alloc&) {
    RaiseError(Err::StringVarMemory, "");
  }
}

}  // namespace

// Settles the source of the line first, then picks the kind of target from the way the reference
// is written.
void StmtInput(TInterpretState& state) {
  int32_t file = 0;
  if (!StatementArgs.empty() && StatementArgs[0] == '#') {
    file = ReadFileNumber(state.Params, ',');
    // File number 0 ends the statement here; going on would read from the window instead, as 0
    // stands for it below.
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
    // Only the window form is refused during a print job; reading from a numbered file skips this
    // test.
    StatementHandled = true;
    RaiseError(Err::ForbiddenWhilePrinting, "INPUT");
    return;
  }
  std::string reference = Trim(StatementArgs);
  StatementArgs.clear();
  std::string upper = reference;
  UpcaseVarName(upper);
  // The last character decides, so "a[3]" is an element, while "a[3].x" goes on to the member
  // test.
  if (!upper.empty() && upper.back() == ']') {
    InputElement(state.Params, reference, file);
  } else if (IsAreaMemberRefUpper(upper)) {
    StatementHandled = true;
    InputIntoMember(state.Params, upper, file);
  } else {
    InputSimple(upper, file);
  }
  // Ends the typed line on the window. It also runs when the target raised an error or took no
  // line, since those paths return to here.
  if (file == 0) Output.write("\r\n", 2);
}
