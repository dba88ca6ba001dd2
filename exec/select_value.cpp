// Recording the SELECT value of a block for its CASEOF comparisons.
#include "exec/select_value.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/values.h"
#include "exec/control_state.h"

void RecordSelectValue(const std::string& argument) {
  const TRPar& r = EvalResult;
  if (r.ValueType > VT_SINGLE) RaiseError(Err::WrongParamType, argument);
  const size_t d = size_t(SelectDepth);
  CaseMatched[d] = 0;
  SelectType[d] = r.ValueType;
  SelectInt[d] = r.ValueType == VT_INT64 ? r.Int64Value : int64_t(r.IntValue);
  SelectText[d] = r.Text;
  SelectFloat[d] = r.FloatValue;
}
