// The table of calls up the layers and the evaluator's fallbacks.
#include "core/upcalls.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/number_base.h"

// Holds the shared call table and the fallbacks that report unknown names or read a prefixed
// number into every numeric form of EvalResult.
TUpcalls Upcalls;

void DefaultCallFunction(const TParStack&, const std::string& name) {
  RaiseError(Err::UnknownFunction, name);
}

void DefaultGetSystemVar(const TParStack&) {
  TRPar& r = EvalResult;
  r.IntValue = 0;
  r.Int64Value = 0;
  r.FloatValue = 0;
  r.SingleValue = 0;
  if (!ReadBaseNumberOperand(r)) {
    RaiseError(Err::UnknownSystemVar, r.Text);
    return;
  }
  // Keeps the low 32 bits: 4294967295 gives IntValue -1, while FloatValue stays 4294967295.
  r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(r.Int64Value));
  r.FloatValue = static_cast<double>(r.Int64Value);
  r.SingleValue = DoubleToSingle(r.FloatValue);
}
