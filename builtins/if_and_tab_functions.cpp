// IF(cond, a, b), the value of a choice that evaluates only the chosen
// argument, and TAB(n), which moves the text cursor of the main window.
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/text_screen.h"

// a when the 32-bit integer form of cond is not 0, else b; the other one is
// skipped unevaluated. The result keeps the chosen value's type.
void FnIf(TFunctionCall& call) {
  call.FunctionFound = true;
  if (ReadIntArg(call, ',') != 0) {
    EvalParam(call.Params, ',', EvalMode::Any);
    SkipPastDelimiter(')');
  } else {
    SkipPastDelimiter(',');
    EvalParam(call.Params, ')', EvalMode::Any);
  }
}

// TAB(n): the empty text; the cursor goes to column n of its row, or of the
// next row when it already stands beyond column n.
void FnTab(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t n = ReadIntArg(call, ')');
  const int32_t column = GetTextColumn(), row = GetTextRow();
  GotoTextCell(n, n >= column ? row : row + 1);
  SetTextResult(std::string());
}
