// The date texts CTOD$ and DTOC$: a date written in the user's short date
// order to the internal date text YYYYMMDD and back.
#include <string>

#include "builtins/date_layer.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace {

// Up to `count` characters from the 1-based position; fewer at the end.
std::string Part(const std::string& text, size_t position, size_t count) {
  return position - 1 < text.size() ? text.substr(position - 1, count) : std::string();
}

}  // namespace

// CTOD$(date): year, month and day taken from their fixed places in the
// order of the short date format, joined without checking them. A text
// whose length is not 10 is warning 203; the parts are taken all the same.
void FnCtoD(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg arg;
  ReadTextArg(call, ')', arg);
  const std::string text = Trim(arg.Text);
  if (text.size() != 10) RaiseWarning(Err::WarnCtodType, "");
  const std::string order = GetIntlDateOrder().substr(1, 3);
  size_t year = 1, month = 6, day = 9;
  if (order == "dMy") {
    year = 7, month = 4, day = 1;
  } else if (order == "Mdy") {
    year = 7, month = 1, day = 4;
  }
  SetTextResult(Part(text, year, 4) + Part(text, month, 2) + Part(text, day, 2));
}

// DTOC$(text): the internal date text in the user's order and separator,
// empty for an invalid date. A text whose length is not 8 is warning 202.
void FnDtoC(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg arg;
  ReadTextArg(call, ')', arg);
  if (arg.Text.size() != 8) RaiseWarning(Err::WarnDtocType, "");
  int32_t day = 0, month = 0, year = 0;
  ReadDateTextParts(arg.Text, day, month, year);
  SetTextResult(FormatIntlDate(day, month, year));
}
