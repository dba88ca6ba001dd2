// SORTLIST mode, or SORTLIST separator, field, mode: sorts the internal
// string list by whole entries or by one field of each entry.
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "gui/string_list.h"

void StmtSortList(TInterpretState& state) {
  StatementHandled = true;
  if (PosTopLevel(',', StatementArgs) == 0) {
    EvalParam(state.Params, TermRest, EvalMode::Any);
    SortListItems("", 0, EvalResult.IntValue);
    return;
  }
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string separator = EvalResult.Text;
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t field = EvalResult.IntValue;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  SortListItems(separator, field, EvalResult.IntValue);
}
