// Bits and halves of integers, and the bit patterns of single-precision
// floats: NOT, XOR, SETBIT, TESTBIT, HIWORD, LOWORD, MAKELONG, SINGLE and
// DOUBLE.
#include <cstdint>
#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/values.h"

// NOT(x): 1 when the 32-bit integer of x is 0, else 0, as a long integer.
void FnNot(TFunctionCall& call) {
  call.FunctionFound = true;
  SetLongResult(ReadIntArg(call, ')') == 0 ? 1 : 0);
}

// XOR(a, b): the exclusive or of the 32-bit integers, as a float.
void FnXor(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t a = ReadIntArg(call, ',');
  const int32_t b = ReadIntArg(call, ')');
  SetFloatResult(static_cast<double>(a ^ b));
}

// SETBIT(value, bit, state): the low 32 bits of value with the bit set
// (state above 0) or cleared; bits from 32 on leave the value as it is.
void FnSetBit(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint32_t value = static_cast<uint32_t>(ReadInt64Arg(call, ','));
  const int bit = ReadIntArg(call, ',') & 0xFF;
  const int32_t state = ReadIntArg(call, ')');
  uint32_t result = value;
  if (bit < 32) result = state > 0 ? value | (1u << bit) : value & ~(1u << bit);
  SetIntResult(static_cast<int32_t>(result));
}

// TESTBIT(value, bit): 1 when the bit (0..63) of the 64-bit value is set.
void FnTestBit(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint64_t value = static_cast<uint64_t>(ReadInt64Arg(call, ','));
  const int bit = ReadIntArg(call, ')') & 0xFF;
  SetIntResult(bit < 64 ? static_cast<int32_t>((value >> bit) & 1) : 0);
}

void FnHiWord(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(static_cast<int32_t>((static_cast<uint32_t>(ReadIntArg(call, ')')) >> 16) & 0xFFFF));
}

void FnLoWord(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ReadIntArg(call, ')') & 0xFFFF);
}

void FnMakeLong(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint32_t low = static_cast<uint32_t>(ReadIntArg(call, ',')) & 0xFFFF;
  const uint32_t high = static_cast<uint32_t>(ReadIntArg(call, ')')) & 0xFFFF;
  SetIntResult(static_cast<int32_t>(low | (high << 16)));
}

// SINGLE(x): the IEEE 754 single-precision pattern of x as an integer, for
// handing floats to DLL functions.
void FnSingle(TFunctionCall& call) {
  call.FunctionFound = true;
  const float single = static_cast<float>(ReadFloatArg(call, ')'));
  int32_t pattern = 0;
  std::memcpy(&pattern, &single, sizeof pattern);
  SetIntResult(pattern);
}

// DOUBLE(n): the 32-bit integer read as a single-precision pattern.
void FnDouble(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t pattern = ReadIntArg(call, ')');
  float single = 0;
  std::memcpy(&single, &pattern, sizeof single);
  SetFloatResult(single);
}
