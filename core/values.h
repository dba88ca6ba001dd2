// The value model: the result record TRPar (one value in all representations),
// the parameter block TParStack of an executor activation, the type characters
// and value type codes, and the number conversions the whole system uses.
#pragma once
#include <cstdint>
#include <string>

// Value type codes carried in TRPar::ValueType and TParStack::ValueTypes.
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
  std::wstring WideText;
  uint8_t ValueType = VT_NONE;
  char AreaKind = ' ';
  int32_t AreaSize = 0;
  int32_t AreaStruct = 0;
  std::string CtorArgs;
  char Delimiter = ' ';
  bool IsReturned = false;

  void Clear();
};

// The global result record that receives every evaluated value.
extern TRPar EvalResult;

// The parameter block of one executor activation: slot 0 is the value handed
// back by RETURN, slots 1 to 15 the arguments of the current procedure call.
constexpr int ParamSlots = 16;
struct TParStack {
  std::string Texts[ParamSlots];
  std::wstring WideTexts[ParamSlots];
  int64_t Int64s[ParamSlots] = {};
  double Floats[ParamSlots] = {};
  char AreaKinds[ParamSlots] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t AreaSizes[ParamSlots] = {};
  int32_t AreaStructs[ParamSlots] = {};
  uint8_t ValueTypes[ParamSlots] = {};

  void ClearSlot(int i);
};

// Number conversions (no conversion raises an error; a text that is no number
// reads as 0).
bool ReadInt64Text(const std::string& text, int64_t& out);   // integer reading rule, 64-bit
bool ReadInt32Text(const std::string& text, int32_t& out);   // integer reading rule, 32-bit
bool ReadFloatText(const std::string& text, double& out);    // float reading rule
int32_t ParseIntSafe(const std::string& text);
double ParseFloatSafe(const std::string& text);
float DoubleToSingle(double value);
int64_t DoubleToInt64(double value);

// Numbers to text under the NUMWIDTH and DECIMALS settings, with "." always.
std::string IntToText(int64_t value);
std::string FloatToText(double value);
std::string SingleToText(float value);

TRPar NormalizeResult(const TRPar& value);
uint32_t ParToDllArg(const TRPar& value);
