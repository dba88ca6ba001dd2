// SCRN(row, column): the character code in a cell of the main text window's
// text screen, both 1-based; error 200 for a cell outside the screen.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "gui/main_window.h"
#include "gui/text_screen.h"

void FnScrn(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t row = ReadIntArg(call, ',');
  const int32_t column = ReadIntArg(call, ')');
  if (row < 1 || column < 1 || row > TextRows || column > TextColumns) {
    RaiseError(Err::BadFunctionValue, "");
    SetIntResult(0);
    return;
  }
  const uint8_t* cell = ScreenCharPtr(column - 1, row - 1);
  SetIntResult(cell ? *cell : 0);
}
