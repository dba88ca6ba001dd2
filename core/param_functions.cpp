// The parameter functions $(n), %(n), &(n) and !(n): slot n of the parameter
// block of the procedure (or DEF function) in which the call stands, as text,
// integer, long integer or float.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/value_text.h"

namespace {

void ReadParamSlot(TFunctionCall& call, uint8_t type) {
  EvalParam(call.Params, ')', EvalMode::Any);
  const int32_t n = EvalResult.IntValue;
  TRPar& r = EvalResult;
  call.FunctionFound = true;
  if (n < 0 || n >= ParamSlots) {
    RaiseError(Err::ParamCountRange, "");
    r.Clear();
    r.ValueType = type;
    return;
  }
  const TParStack& p = call.Params;
  r.Int64Value = p.Slots[n].Int64;
  r.IntValue = static_cast<int32_t>(static_cast<uint32_t>(p.Slots[n].Int64));
  r.FloatValue = p.Slots[n].Float;
  // A number's text is made from its value when the result is normalised,
  // as for every function's number result; only $(n) takes the slot's text.
  if (type == VT_STRING) {
    p.WriteWaitingTexts(n);
    // A long text read as the first operand of a value is shared as a
    // variable's is (core/value_text.h): passed on as an argument, the
    // slot's characters are shared, not copied.
    if (!ShareVariableText(p.Slots[n].Text)) r.Text = p.Slots[n].Text.Get();
  }
  r.ValueType = type;
}

}  // namespace

void FnParamText(TFunctionCall& call) { ReadParamSlot(call, VT_STRING); }
void FnParamInt(TFunctionCall& call) { ReadParamSlot(call, VT_INT); }
void FnParamLong(TFunctionCall& call) { ReadParamSlot(call, VT_LONG); }
void FnParamFloat(TFunctionCall& call) { ReadParamSlot(call, VT_FLOAT); }
