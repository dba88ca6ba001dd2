// The value record and its normalisation: deriving every representation of a
// value from the one its type code names, the float-to-integer and
// float-to-single conversions, and the 32-bit word a DLL call receives.
#include "core/values.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <limits>

TRPar EvalResult;
PendingTexts EvalResultTextsPending = PendingTexts::None;

void WriteOperatorResultTexts(TRPar& r) {
  if (r.ValueType == VT_INT64) {
    IntToTexts(r.Int64Value, r.Text, r.WideText);
  } else if (r.ValueType != VT_STRING && r.ValueType != VT_WIDESTRING) {
    FloatToText(r.FloatValue, r.Text);
    WidenNumberText(r.Text, r.WideText);
  }
}

void WriteNumberTexts(uint8_t type, int64_t int64Value, double floatValue, PendingTexts kind,
                      std::string& text, std::wstring& wideText) {
  TRPar v;
  v.ValueType = type;
  v.Int64Value = int64Value;
  v.FloatValue = floatValue;
  v.IntValue = static_cast<int32_t>(static_cast<uint32_t>(int64Value));
  v.SingleValue = DoubleToSingle(floatValue);
  // The texts are written over in the storage of the ones they replace.
  v.Text.swap(text);
  v.WideText.swap(wideText);
  if (kind == PendingTexts::Normalised) NormalizeResultInPlace(v);
  else WriteOperatorResultTexts(v);
  text.swap(v.Text);
  wideText.swap(v.WideText);
}

void TParStack::WriteTextsNow(int i) const {
  const uint16_t bit = static_cast<uint16_t>(1u << i);
  const PendingTexts kind =
      (WaitingAsOperatorResult & bit) ? PendingTexts::AfterOperator : PendingTexts::Normalised;
  TextsWaiting &= static_cast<uint16_t>(~bit);
  const TParSlot& s = Slots[i];
  WriteNumberTexts(s.ValueType, s.Int64, s.Float, kind, s.Text.Fresh(0), s.WideText);
}

TParSlot& TParSlot::operator=(const TParSlot& other) {
  if (&other == this) return *this;
  Int64 = other.Int64;
  Float = other.Float;
  ValueType = other.ValueType;
  AreaKind = other.AreaKind;
  AreaSize = other.AreaSize;
  AreaStruct = other.AreaStruct;
  Text.Assign(other.Text.Get());
  WideText = other.WideText;
  return *this;
}

void WriteResultTextsNow() {
  const PendingTexts kind = EvalResultTextsPending;
  EvalResultTextsPending = PendingTexts::None;
  if (kind == PendingTexts::Normalised) NormalizeResultInPlace(EvalResult);
  else WriteOperatorResultTexts(EvalResult);
}

const std::wstring& TRPar::WideForm() const {
  if (WideStale) {
    if (ValueType != VT_WIDESTRING) AnsiToWide(Text, WideText);
    WideStale = false;
  }
  return WideText;
}

void TParStack::ClearValue(size_t i) {
  TParSlot& s = Slots[i];
  s.Int64 = 0;
  s.Float = 0;
  s.AreaKind = ' ';
  s.AreaSize = 0;
  s.AreaStruct = 0;
  s.ValueType = VT_NONE;
}

void TParStack::ClearSlot(int i) {
  if (i < 0 || i >= ParamSlots) return;
  Slots[i].Text.Clear();
  Slots[i].WideText.clear();
  TextsWaiting &= static_cast<uint16_t>(~(1u << i));
  ClearValue(size_t(i));
}

void TParStack::ClearAll() {
  // Slots at and above UsedSlots are empty already: a call that fills one
  // or two slots costs the clearing of those only. One pass over them, with
  // no library call: a call mostly uses a slot or two.
  const size_t used = UsedSlots < ParamSlots ? UsedSlots : ParamSlots;
  for (size_t i = 0; i < used; ++i) {
    if (!Slots[i].Text.empty()) Slots[i].Text.Clear();
    if (!Slots[i].WideText.empty()) Slots[i].WideText.clear();
    ClearValue(i);
  }
  UsedSlots = 0;
  TextsWaiting = 0;
}

const TParStack& NoParams() {
  static const TParStack empty;
  return empty;
}

namespace {

int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

bool IsAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsAscii(const std::wstring& text) {
  for (wchar_t c : text)
    if (c >= 0x80) return false;
  return true;
}

// Widens ASCII text character by character into out's existing storage
// (assigning from an iterator range would build a temporary string).
void WidenAscii(const std::string& text, std::wstring& out) {
  out.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<unsigned char>(text[i]);
}


// Whether a number text may begin with the character: blanks, a sign, a
// base mark ("$", "x", "%", "&"), a digit or a decimal point. A text that
// begins otherwise reads as 0 in every number form, without reading it.
bool MayBeginNumber(char c) {
  switch (c) {
    case ' ': case '\t': case '-': case '+': case '$': case 'x': case 'X': case '%': case '&':
    case '.':
      return true;
    default:
      return c >= '0' && c <= '9';
  }
}

void NormalizeText(TRPar& v) {
  if (v.Text.empty() || !MayBeginNumber(v.Text[0])) {
    v.IntValue = 0;
    v.Int64Value = 0;
    v.FloatValue = 0;
    v.SingleValue = 0;
    return;
  }
  ReadTextNumberForms(v.Text, v.IntValue, v.Int64Value, v.FloatValue);
  v.SingleValue = DoubleToSingle(v.FloatValue);
}

}  // namespace

// Number texts are plain ASCII.
void WidenNumberText(const std::string& text, std::wstring& out) { WidenAscii(text, out); }

// 8-bit text to 16-bit text by the system ANSI code page. ASCII is the same in
// every ANSI code page, so the common case needs no system call.
void AnsiToWide(const std::string& text, std::wstring& out) {
  if (IsAscii(text)) {
    WidenAscii(text, out);
    return;
  }
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  out.resize(size_t(needed));
  if (needed > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), needed);
}

namespace {

// The unit of every byte in the ANSI code page, and whether each byte has one
// unit of its own.
struct TAnsiUnits {
  wchar_t Unit[256] = {};
  bool OneToOne = false;

  TAnsiUnits() {
    char bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    wchar_t units[512];
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes, 256, units, 512);
    if (n != 256) return;
    for (int i = 0; i < 256; ++i) Unit[i] = units[i];
    // ASCII is itself in every ANSI code page; the other 128 bytes must have
    // distinct units that are not ASCII.
    for (int i = 0; i < 256; ++i) {
      if (i < 128 ? Unit[i] != wchar_t(i) : Unit[i] < 128) return;
      for (int j = 128; j < i; ++j)
        if (Unit[j] == Unit[i]) return;
    }
    OneToOne = true;
  }
};

const TAnsiUnits& AnsiUnits() {
  static const TAnsiUnits units;
  return units;
}

}  // namespace

bool AnsiBytesAreUnits() { return AnsiUnits().OneToOne; }

bool AnsiByteOfUnit(wchar_t unit, char& byte) {
  if (unit < 128) {
    byte = static_cast<char>(unit);
    return true;
  }
  const TAnsiUnits& units = AnsiUnits();
  for (int i = 128; i < 256; ++i) {
    if (units.Unit[i] == unit) {
      byte = static_cast<char>(i);
      return true;
    }
  }
  return false;
}

void WideToAnsi(const std::wstring& text, std::string& out) {
  if (IsAscii(text)) {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i]);
    return;
  }
  const int length = static_cast<int>(text.size());
  const int needed =
      WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  out.resize(size_t(needed));
  if (needed > 0)
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(), needed, nullptr, nullptr);
}

void DeriveNumberForms(TRPar& v) {
  switch (v.ValueType) {
    case VT_INT:
    case VT_LONG:
    case VT_OBJECT:
    case VT_REFERENCE:
    case VT_WHOLEARRAY:
      v.FloatValue = v.IntValue;
      v.SingleValue = static_cast<float>(v.IntValue);
      v.Int64Value = v.IntValue;
      break;
    case VT_INT64:
      v.FloatValue = static_cast<double>(v.Int64Value);
      v.SingleValue = static_cast<float>(v.Int64Value);
      v.IntValue = Low32(v.Int64Value);
      break;
    case VT_FLOAT:
      v.SingleValue = DoubleToSingle(v.FloatValue);
      v.Int64Value = DoubleToInt64(v.FloatValue);
      v.IntValue = Low32(v.Int64Value);  // beyond 32 bits: the low 32 bits
      break;
    case VT_SINGLE:
      v.FloatValue = v.SingleValue;
      v.Int64Value = DoubleToInt64(v.SingleValue);
      v.IntValue = Low32(v.Int64Value);
      break;
    default:
      break;
  }
}

void NormalizeResultInPlace(TRPar& v) {
  v.WideStale = false;
  switch (v.ValueType) {
    case VT_STRING:
      // The wide text is derived when it is asked for (WideForm): most
      // string values are never read in their wide form, and widening a
      // long text on every read would cost its whole length each time.
      v.WideText.clear();
      v.WideStale = true;
      if (v.Head) {
        // A shared text is long: no number.
        v.IntValue = 0;
        v.Int64Value = 0;
        v.FloatValue = 0;
        v.SingleValue = 0;
        break;
      }
      NormalizeText(v);
      break;
    case VT_WIDESTRING:
      WideToAnsi(v.WideText, v.Text);
      NormalizeText(v);
      break;
    case VT_INT:
    case VT_LONG:
    case VT_OBJECT:
    case VT_REFERENCE:
    case VT_WHOLEARRAY:
      DeriveNumberForms(v);
      if (v.ValueType == VT_OBJECT) {
        AnsiToWide(v.Text, v.WideText);  // an object keeps its text (class name)
      } else {
        IntToTexts(v.IntValue, v.Text, v.WideText);
      }
      break;
    case VT_INT64:
      NormalizeNumberForms(v);
      IntToTexts(v.Int64Value, v.Text, v.WideText);
      break;
    case VT_FLOAT:
      DeriveNumberForms(v);
      FloatToText(v.FloatValue, v.Text);
      WidenNumberText(v.Text, v.WideText);
      break;
    case VT_SINGLE:
      DeriveNumberForms(v);
      SingleToText(v.SingleValue, v.Text);
      WidenNumberText(v.Text, v.WideText);
      break;
    default:  // 0 (nothing evaluated), 8 (structure member) and unknown codes
      break;
  }
}

void NormalizeNumberForms(TRPar& v) {
  DeriveNumberForms(v);
  if (v.ValueType == VT_INT64 && v.IntFormCapped && v.Int64Value > INT32_MAX)
    v.IntValue = INT32_MAX;
}

TRPar NormalizeResult(const TRPar& value) {
  TRPar copy = value;
  NormalizeResultInPlace(copy);
  return copy;
}

TRPar NormalizeResult(TRPar&& value) {
  NormalizeResultInPlace(value);
  return std::move(value);
}

uint32_t ParToDllArg(const TRPar& value) {
  uint32_t bits;
  if (value.ValueType == VT_FLOAT) {
    const float single = DoubleToSingle(value.FloatValue);
    std::memcpy(&bits, &single, sizeof bits);
  } else if (value.ValueType == VT_SINGLE) {
    std::memcpy(&bits, &value.SingleValue, sizeof bits);
  } else {
    bits = static_cast<uint32_t>(value.IntValue);
  }
  return bits;
}
