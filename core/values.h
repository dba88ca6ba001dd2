// The value model: the result record TRPar (one value in all representations),
// the parameter block TParStack of an executor activation, the type characters
// and value type codes, and the number conversions the whole system uses.
#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "core/variable_text.h"

// Value type codes carried in TRPar::ValueType and TParSlot::ValueType.
enum ValueTypeCode : uint8_t {
  VT_NONE = 0,
  VT_STRING = 1,
  VT_INT = 2,
  VT_LONG = 3,
  VT_FLOAT = 4,
  VT_INT64 = 5,
  VT_SINGLE = 6,
  VT_WIDESTRING = 7,
  VT_MEMBERAREA = 8,
  VT_OBJECT = 10,
  VT_REFERENCE = 11,
  VT_WHOLEARRAY = 20,
};

// Type characters: the last character of a variable name, or the type of a
// table entry declared with a type word.
namespace TypeChar {
constexpr char String = '$';
constexpr char Int = '%';
constexpr char Long = '&';
constexpr char Float = '!';
constexpr char Area = '#';
constexpr char Hash = '"';
constexpr char Quad = '\xB2';
constexpr char Single = '\xB3';
constexpr char Wide = '\xB5';
constexpr char Method = '@';
constexpr char None = ' ';
}  // namespace TypeChar

// One evaluated value in all representations at once.
struct TRPar {
  int32_t IntValue = 0;
  int64_t Int64Value = 0;
  float SingleValue = 0;
  double FloatValue = 0;
  std::string Text;
  // The wide text. For a string (type 1) it is derived from Text only when
  // it is asked for: WideStale set means WideText is not filled in yet (its
  // content is left over and means nothing) and WideForm() derives it. A
  // string whose WideText is filled may hold characters its Text cannot
  // (a wide operand joined to it); then WideText is the one to use.
  mutable std::wstring WideText;
  mutable bool WideStale = false;
  uint8_t ValueType = VT_NONE;
  char AreaKind = ' ';        // ' ' none, 'b' block, 's' structure, 'o' object, 'n' NEW request
  int32_t AreaSize = 0;       // 0 = no size recorded
  int32_t AreaStruct = 0;     // StructTable index, -1 for a plain block
  std::string CtorArgs;
  char Delimiter = ' ';       // ' ' when the expression ran to the end of its text
  bool IsReturned = false;
  // A byte count: the 32-bit form of a value of type 5 stops at 2147483647,
  // also when the value is normalised again.
  bool IntFormCapped = false;
  // Set: the value's text is Head's text followed by Text, and WideText is
  // not kept: a long text read from a variable, element, hash value or
  // parameter slot without a copy (see core/value_text.h). A value is in
  // this form while a reader that takes such a text holds it, and stays so
  // afterwards in two places: a store of a long text into a holder
  // (StoreValueText, core/value_text.cpp) leaves the stored value, mostly
  // the result record, holding a share of the holder's text, and PRINT #
  // (exec/print_statement.cpp) leaves the result record holding the share
  // of a long text its last item was written from, a pinned one too (a
  // statement that changes the variable without evaluating, such as CLEAR,
  // leaves the share a copy, see TVarText::PinnedStorage). A value a nested
  // activation of either executor hands back is made whole
  // (RunNestedActivation, core/procedures.cpp), and so is one an evaluation
  // hands to a reader that did not ask for a share (HandValueToReader,
  // core/value_text.h).
  TTextShare Head;

  // The wide text, derived from Text first when it is stale.
  const std::wstring& WideForm() const;

  // Back to the state before an evaluation: numbers 0, texts empty, type 0,
  // no area, blank delimiter. Keeps the texts' storage for reuse.
  void Clear();
};

// A string or wide string.
inline bool IsTextType(uint8_t type) { return type == VT_STRING || type == VT_WIDESTRING; }

// Whether a value's wide text is its text widened: a string whose wide text
// is not filled in (stale), or a number; a wide string's is its own.
inline bool IsWideDerived(bool wideStale, uint8_t valueType) {
  return valueType == VT_STRING ? wideStale : valueType != VT_WIDESTRING;
}

// The global result record that receives every evaluated value.
extern TRPar EvalResult;

// The texts of a number in EvalResult may wait to be written: a prepared
// statement leaves them while only prepared statements follow, which read
// numbers only and replace the value. Whatever else may read EvalResult
// writes them first (WritePendingResultTexts); clearing EvalResult drops
// them. AfterOperator: as the last operator step writes them; Normalised:
// as NormalizeResultInPlace does.
enum class PendingTexts : uint8_t { None, AfterOperator, Normalised };

// The texts of an operator's result from its number forms: the digits of
// the 64-bit form for a 64-bit integer, else the float form's text; a text
// result keeps its own.
void WriteOperatorResultTexts(TRPar& r);

// The texts of a number given by its type and its 64-bit and float forms,
// as normalising (Normalised) or an operator step (AfterOperator) writes
// them.
void WriteNumberTexts(uint8_t type, int64_t int64Value, double floatValue, PendingTexts kind,
                      std::string& text, std::wstring& wideText);
extern PendingTexts EvalResultTextsPending;

// Inline: every evaluation step begins with it.
inline void TRPar::Clear() {
  if (this == &EvalResult) EvalResultTextsPending = PendingTexts::None;
  IntValue = 0;
  Int64Value = 0;
  SingleValue = 0;
  FloatValue = 0;
  Text.clear();
  WideText.clear();
  WideStale = false;
  ValueType = VT_NONE;
  AreaKind = ' ';
  AreaSize = 0;
  AreaStruct = 0;
  CtorArgs.clear();
  Delimiter = ' ';
  IsReturned = false;
  IntFormCapped = false;
  Head.Reset();
}

// The number forms of a numeric value from the one its ValueType names, as
// NormalizeResultInPlace derives them, without the texts.
void DeriveNumberForms(TRPar& v);

// Whether a value of the type is a plain number: its texts follow from its
// number forms alone.
inline bool IsPlainNumberType(uint8_t type) {
  return type == VT_INT || type == VT_LONG || type == VT_INT64 || type == VT_FLOAT ||
         type == VT_SINGLE;
}

// The number forms of a plain number as NormalizeResultInPlace makes them
// (the 32-bit form of a capped byte count stops at 2147483647), without its
// texts.
void NormalizeNumberForms(TRPar& v);

void WriteResultTextsNow();
inline void WritePendingResultTexts() {
  if (EvalResultTextsPending != PendingTexts::None) WriteResultTextsNow();
}

// The parameter block of one executor activation: slot 0 is the value handed
// back by RETURN, slots 1 to 15 the arguments of the current procedure call.
constexpr int ParamSlots = 16;
// One slot of a parameter block, its parts side by side: a call that
// stores, clears or binds a slot touches one or two cache lines of it.
struct TParSlot {
  int64_t Int64 = 0;
  double Float = 0;
  uint8_t ValueType = VT_NONE;
  char AreaKind = ' ';
  int32_t AreaSize = 0;
  int32_t AreaStruct = 0;
  // A slot's texts may wait to be made from its number (see
  // TParStack::TextsWaiting): a const block writes them when they are read,
  // hence mutable. The text is held as a variable's is: a long argument
  // that is a string variable's text shares that text's characters, and
  // the parameter variable bound to the slot shares them in turn, so a text
  // passed on unchanged from call to call is one text however deep the
  // calls nest.
  mutable TVarText Text;
  mutable std::wstring WideText;

  TParSlot() = default;
  // A copied block holds copies of the texts.
  TParSlot(const TParSlot& other) { *this = other; }
  TParSlot& operator=(const TParSlot& other);
};
struct TParStack {
  // The slots from this index on are known to be empty: ClearAll leaves 0,
  // and the call routines that fill slots (StoreArgumentSlot,
  // HandOverArguments, RETURN's slot 0) raise it. A new block, and every
  // block written another way, keeps ParamSlots, so ClearAll empties it all.
  uint8_t UsedSlots = ParamSlots;
  // Slots (bit i for slot i) whose number was stored without its texts: a
  // prepared call's number argument. Whatever reads a slot's texts calls
  // WriteWaitingTexts first. A bit of WaitingAsOperatorResult tells that the
  // texts are those an operator step writes, else those of normalising.
  mutable uint16_t TextsWaiting = 0;
  mutable uint16_t WaitingAsOperatorResult = 0;
  // After the marks above, which a call reads with its first slots.
  TParSlot Slots[ParamSlots];

  // Empties slot i's value, its texts aside.
  void ClearValue(size_t i);

  // Makes slot i's texts from its number when they wait.
  void WriteWaitingTexts(int i) const {
    if ((TextsWaiting >> i) & 1u) WriteTextsNow(i);
  }
  void WriteTextsNow(int i) const;

  // Empties one slot; an index outside 0..15 is ignored.
  void ClearSlot(int i);
  // Empties every slot (as ClearSlot on each), keeping the texts' storage;
  // only the slots below UsedSlots are written.
  void ClearAll();
  // Notes that slot i (0..15) may hold a value now.
  void NoteSlotUsed(int i) {
    if (i + 1 > UsedSlots) UsedSlots = static_cast<uint8_t>(i + 1);
  }
  // Notes that slot i gets its texts with its value now (none wait).
  void NoteSlotFilled(int i) {
    NoteSlotUsed(i);
    TextsWaiting &= static_cast<uint16_t>(~(1u << i));
  }
};

// An empty parameter block, for calls made outside any procedure.
const TParStack& NoParams();

// Number reading (no conversion raises an error; a text that is no number
// reads as 0 and the readers return false). Texts of 256 characters or more
// are no number.
bool ReadInt64Text(const std::string& text, int64_t& out);   // integer reading rule, 64-bit
bool ReadInt32Text(const std::string& text, int32_t& out);   // integer reading rule, 32-bit
// Both integer forms from one scan of the text.
void ReadIntegerForms(const std::string& text, int32_t& int32Form, int64_t& int64Form);
// The integer forms and the float form (each by its rule) from one scan when
// the text is a decimal integer, whose float reading is its nearest double.
void ReadTextNumberForms(const std::string& text, int32_t& int32Form, int64_t& int64Form,
                         double& floatForm);
bool ReadFloatText(const std::string& text, double& out);    // float reading rule
int32_t ParseIntSafe(const std::string& text);   // trimmed, then the 32-bit rule
double ParseFloatSafe(const std::string& text);  // trimmed, then the float rule

// 0 when |value| <= 1.5e-45 or >= 3.4e38, else rounded to single; NaN stays NaN.
inline float DoubleToSingle(double value) {
  if (value != value) return std::numeric_limits<float>::quiet_NaN();
  const double magnitude = value < 0 ? -value : value;
  if (magnitude <= 1.5e-45 || magnitude >= 3.4e38) return 0.0f;
  return static_cast<float>(value);
}
// Truncation toward zero; 0 for NaN and for magnitudes above 2^63 - 1.
inline int64_t DoubleToInt64(double value) {
  // Every double below 2^63 in magnitude truncates to a valid 64-bit value;
  // the comparison is false for NaN as well.
  if (!(value < 9223372036854775808.0 && value > -9223372036854775808.0)) return 0;
  return static_cast<int64_t>(value);
}

// Numbers to text under the NUMWIDTH and DECIMALS settings, with "." always.
// Floats and singles are written with the digits their type holds (the
// shortest text that reads back as the same value), rounded half away from
// zero to DECIMALS places; a negative DECIMALS counts as 0. The forms with
// `out` write into an existing string and reuse its storage.
std::string IntToText(int64_t value);
std::string FloatToText(double value);
std::string SingleToText(float value);
void IntToText(int64_t value, std::string& out);
// IntToText and the wide form of the same text, both written into their
// existing storage.
void IntToTexts(int64_t value, std::string& text, std::wstring& wide);
// A number's text (ASCII) widened into out's existing storage.
void WidenNumberText(const std::string& text, std::wstring& out);
void FloatToText(double value, std::string& out);
void SingleToText(float value, std::string& out);

// A copy of the record with every representation derived from the one its
// ValueType names; the in-place form reuses the record's text storage and is
// the one for hot paths.
TRPar NormalizeResult(const TRPar& value);
TRPar NormalizeResult(TRPar&& value);
void NormalizeResultInPlace(TRPar& value);

// Texts between the 8-bit form and the 16-bit form by the system ANSI code
// page, into out's existing storage.
void AnsiToWide(const std::string& text, std::wstring& out);
void WideToAnsi(const std::wstring& text, std::string& out);

// Whether the system ANSI code page turns every byte into exactly one UTF-16
// unit and different bytes into different units (Windows-1252 does). Then a
// position or length in UTF-16 units of a text's wide form is the same
// position or length in its bytes, and a search finds the same positions in
// either form, so the string functions need not widen a text.
bool AnsiBytesAreUnits();
// With AnsiBytesAreUnits: the byte that becomes the unit; false when none does.
bool AnsiByteOfUnit(wchar_t unit, char& byte);

// The 32-bit word a native DLL call receives for this value.
uint32_t ParToDllArg(const TRPar& value);
