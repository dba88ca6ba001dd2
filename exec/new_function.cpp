// NEW(class, constructor arguments ...): the request for a new instance of a
// structure or class. Nothing is allocated here; the VAR or LET that
// receives the request makes the instance and runs the constructor.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/values.h"

void FnNew(TFunctionCall& call) {
  call.FunctionFound = true;
  // The class name ends at the first comma, brackets and quotes aside.
  const size_t comma = StatementArgs.find(',');
  const std::string name = UpcasedVarName(Trim(StatementArgs.substr(0, comma)));
  const std::string ctorArgs = comma == std::string::npos ? std::string() : Trim(StatementArgs.substr(comma + 1));
  StatementArgs.clear();
  // A structure declared more than once is known by its first definition.
  const int32_t index = FindStructFirst(name);
  TRPar& r = EvalResult;
  r.ValueType = VT_OBJECT;
  r.Text = name;
  if (index == 0 || StructTable[size_t(index)].Kind == ' ') {
    r.IntValue = 0;
    RaiseError(Err::ClassNotFound, name);
    return;
  }
  r.AreaKind = 'n';
  r.IntValue = index;
  r.CtorArgs = ctorArgs;
}
