// STRUCT and CLASS declare structures and classes when they are executed;
// WITH and ENDWITH set and restore the object whose members ".name" means.
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/structures.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"
#include "core/with_state.h"

void StmtStruct(TInterpretState&) {
  DeclareStruct(StructKindStruct, StatementArgs);
  StatementHandled = true;
}

void StmtClass(TInterpretState&) {
  DeclareStruct(StructKindClass, StatementArgs);
  StatementHandled = true;
}

void StmtWith(TInterpretState&) {
  StatementHandled = true;
  ++WithDepth;
  if (WithStack.size() <= size_t(WithDepth)) WithStack.resize(size_t(WithDepth) + 1);
  WithStack[size_t(WithDepth)] = WithPrefix;
  WithPrefix = Trim(StatementArgs);
  UpcaseVarName(WithPrefix);
  if (!IsVarOfType(WithPrefix, TypeChar::Area)) RaiseError(Err::BadStructName, WithPrefix);
}

void StmtEndWith(TInterpretState&) {
  StatementHandled = true;
  if (WithDepth < 1) {
    RaiseError(Err::WithMissing, "");
    return;
  }
  WithPrefix = WithStack[size_t(WithDepth)];
  --WithDepth;
}
