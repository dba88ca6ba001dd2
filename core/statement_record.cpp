// The record of the running statement's state that a call keeps while its
// nested run runs, and the guard that pushes and pops it.
#include "core/statement_record.h"

#include "core/call_frames.h"
#include "core/error_context.h"
#include "core/procedures.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/variables.h"
#include "core/whole_array_assignment.h"
#include "core/with_state.h"

TStatementSave::TStatementSave() {
  TStatementRecord& r = *record_;
  r.Line = CurrentLine;
  r.CallDepth = CallDepth;
  r.ParamCount = ParamCount;
  r.IfDepth = IfDepth;
  r.SelectDepth = SelectDepth;
  r.LineTarget = StatementLineTarget;
  r.LastItemFlag = LastItemFlag;
  r.StatementCode = CurrentStatementCode;
  CopyShortText(r.Keyword, StatementKeyword);
  CopyShortText(r.WithPrefix, WithPrefix);
  CopyShortText(r.MethodObject, MethodObject);
  r.StatementContext = ErrorContext.empty() ? StatementContext : nullptr;
  if (!r.StatementContext) r.ErrorContext = ErrorContext;
  CopyShortText(r.SourceFile, CurrentSourceFile);
  CopyShortText(r.StatementText, CurrentStatementText);
  r.ArgumentsRead = false;
}

void TStatementSave::ArgumentsRead() {
  TStatementRecord& r = *record_;
  r.ArgumentsRead = true;
  CopyShortText(r.Args, StatementArgs);
  r.Handled = StatementHandled;
  r.ArrayAssignIndex = ArrayAssignIndex;
}

TInterpretState& TStatementSave::Activation() {
  TInterpretState& a = record_->Activation;
  a.Params.ClearAll();
  a.LeaveActivation = false;
  a.ValueTextsToCaller = false;
  return a;
}

TStatementSave::~TStatementSave() {
  const TStatementRecord& r = *record_;
  CurrentLine = r.Line;
  CallDepth = r.CallDepth;
  ParamCount = r.ParamCount;
  IfDepth = r.IfDepth;
  SelectDepth = r.SelectDepth;
  StatementLineTarget = r.LineTarget;
  LastItemFlag = r.LastItemFlag;
  CurrentStatementCode = r.StatementCode;
  CopyShortText(StatementKeyword, r.Keyword);
  CopyShortText(WithPrefix, r.WithPrefix);
  CopyShortText(MethodObject, r.MethodObject);
  if (r.StatementContext) ErrorContext.clear();
  else ErrorContext = r.ErrorContext;
  StatementContext = r.StatementContext;
  CopyShortText(CurrentSourceFile, r.SourceFile);
  CopyShortText(CurrentStatementText, r.StatementText);
  if (r.ArgumentsRead) {
    CopyShortText(StatementArgs, r.Args);
    StatementHandled = r.Handled;
    ArrayAssignIndex = r.ArrayAssignIndex;
  }
}
