// The numeric functions: PI, the trigonometric functions, logarithms, EXP,
// SQR, SQRT, ABS and the comparisons NEARLY, BETWEEN and RANGE. Arguments are
// read as any value and used as doubles; results are floats unless noted.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/values.h"

namespace {

constexpr double Log10OfE = 0.4342944819032518;

// The one argument of a function of one number.
double OneNumber(TFunctionCall& call) {
  call.FunctionFound = true;
  return ReadFloatArg(call, ')');
}

// Error 200 for an argument outside the function's domain; the value is
// computed all the same when the program goes on.
void CheckDomain(bool valid) {
  if (!valid) RaiseError(Err::BadFunctionValue, "");
}

// The low 32 bits of value rounded to a whole number, ties to even.
uint32_t RoundedLow32(long double value) {
  const long double whole = std::nearbyint(value);
  if (!(std::fabs(whole) < 9.2233720368547758e18L)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(whole));
}

}  // namespace

void FnPi(TFunctionCall& call) {
  call.FunctionFound = true;
  SetFloatResult(3.141592653589793);
}

void FnSin(TFunctionCall& call) { SetFloatResult(std::sin(OneNumber(call))); }
void FnCos(TFunctionCall& call) { SetFloatResult(std::cos(OneNumber(call))); }
void FnArcTan(TFunctionCall& call) { SetFloatResult(std::atan(OneNumber(call))); }
void FnExp(TFunctionCall& call) { SetFloatResult(std::exp(OneNumber(call))); }

void FnSqr(TFunctionCall& call) {
  const double x = OneNumber(call);
  SetFloatResult(x * x);
}

void FnTan(TFunctionCall& call) {
  const double x = OneNumber(call);
  CheckDomain(std::cos(x) != 0);
  SetFloatResult(std::sin(x) / std::cos(x));
}

void FnCot(TFunctionCall& call) {
  const double x = OneNumber(call);
  CheckDomain(std::sin(x) != 0);
  SetFloatResult(std::cos(x) / std::sin(x));
}

void FnSqrt(TFunctionCall& call) {
  const double x = OneNumber(call);
  CheckDomain(x >= 0);
  SetFloatResult(std::sqrt(x));
}

void FnLn(TFunctionCall& call) {
  const double x = OneNumber(call);
  CheckDomain(x > 0);
  SetFloatResult(std::log(x));
}

void FnLg(TFunctionCall& call) {
  const double x = OneNumber(call);
  CheckDomain(x > 0);
  SetFloatResult(std::log(x) * Log10OfE);
}

// ABS(x): the absolute value; its integer form is the absolute value of the
// 32-bit integer of x.
void FnAbs(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  const uint32_t integer = static_cast<uint32_t>(EvalResult.IntValue);
  const int32_t absInteger =
      static_cast<int32_t>(EvalResult.IntValue < 0 ? 0u - integer : integer);
  SetFloatResult(std::fabs(EvalResult.FloatValue));
  EvalResult.IntValue = absInteger;
}

// NEARLY(a, b, n): 1 when a and b agree once both are scaled by 10^n and
// rounded to whole numbers (ties to even), else 0.
void FnNearly(TFunctionCall& call) {
  call.FunctionFound = true;
  const double a = ReadFloatArg(call, ',');
  const double b = ReadFloatArg(call, ',');
  const double n = ReadFloatArg(call, ')');
  const long double factor = std::exp(static_cast<long double>(n) * std::log(10.0L));
  SetIntResult(RoundedLow32(a * factor) == RoundedLow32(b * factor) ? 1 : 0);
}

// BETWEEN(v, min, max[, v2, min2, max2[, v3, min3, max3]]): 1 when every
// value lies within its bounds.
void FnBetween(TFunctionCall& call) {
  call.FunctionFound = true;
  bool inside = true;
  for (int triple = 0; triple < 3; ++triple) {
    const double value = ReadFloatArg(call, ',');
    const double low = ReadFloatArg(call, ',');
    const bool more = MoreArguments();
    const double high = ReadFloatArg(call, more ? ',' : ')');
    inside = inside && low <= value && value <= high;
    if (!more) break;
  }
  SetIntResult(inside ? 1 : 0);
}

// RANGE(v, min, max): v held within min and max; min wins when both apply.
void FnRange(TFunctionCall& call) {
  call.FunctionFound = true;
  const double value = ReadFloatArg(call, ',');
  const double low = ReadFloatArg(call, ',');
  const double high = ReadFloatArg(call, ')');
  double result = value;
  if (value < low) result = low;
  else if (value > high) result = high;
  SetFloatResult(result);
}
