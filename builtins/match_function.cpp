// MATCH$(pattern, text): the text of the first match of a regular
// expression.
#include "builtins/regex_match.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"

// The empty text when nothing matches; a refused pattern is warning 284.
void FnMatch(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg pattern, text;
  ReadTextArg(call, ',', pattern);
  ReadTextArg(call, ')', text);
  std::string found;
  if (!RegexMatchText(pattern.Text, text.Text, found)) RaiseWarning(Err::RegexFailed, pattern.Text);
  SetTextResult(found);
}
