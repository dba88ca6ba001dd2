// The record of the running statement's state that a call keeps while its
// nested run runs, and the guard that pushes and pops it.
#include "core/statement_record.h"

#include <memory>
#include <vector>

#include "core/call_frames.h"
#include "core/error_context.h"
#include "core/function_args.h"
#include "core/procedures.h"
#include "core/short_text_copy.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/variables.h"
#include "core/whole_array_assignment.h"
#include "core/with_state.h"

namespace {

// The names of the source files that records give back, each kept once
// for good: a program names few files. Null once too many were kept.
const std::string* KeepSourceFile(const std::string& name) {
  constexpr size_t MostKept = 64;
  static std::vector<std::unique_ptr<const std::string>> kept;
  static const std::string* last = nullptr;
  if (last && SameText(*last, name)) return last;
  for (const std::unique_ptr<const std::string>& k : kept)
    if (SameText(*k, name)) return last = k.get();
  if (kept.size() >= MostKept) return nullptr;
  kept.push_back(std::make_unique<const std::string>(name));
  return last = kept.back().get();
}

}  // namespace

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
  r.HasWithPrefix = !WithPrefix.empty();
  if (r.HasWithPrefix) CopyShortText(r.WithPrefix, WithPrefix);
  r.HasMethodObject = !MethodObject.empty();
  if (r.HasMethodObject) CopyShortText(r.MethodObject, MethodObject);
  r.StatementContext = ErrorContext.empty() ? StatementContext : nullptr;
  r.HasErrorContext = !ErrorContext.empty();
  if (r.HasErrorContext) r.ErrorContext = ErrorContext;
  r.KeptSourceFile = KeepSourceFile(CurrentSourceFile);
  if (!r.KeptSourceFile) CopyShortText(r.SourceFile, CurrentSourceFile);
  r.HasStatementText = !CurrentStatementText.empty();
  if (r.HasStatementText) CopyShortText(r.StatementText, CurrentStatementText);
  r.ArgumentsRead = false;
  r.ArgumentCall = ArgumentCall;
  r.ArgumentCallNesting = ArgumentCallNesting;
}

const std::string& TStatementSave::CallerPrefix() {
  static const std::string none;
  return record_->HasWithPrefix ? record_->WithPrefix : none;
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
  TStatementRecord& r = *record_;
  // The nested run is over: its parameter block keeps no argument texts
  // (shared ones would otherwise hold the caller's texts, which would be
  // copied on their next change).
  r.Activation.Params.ClearAll();
  CurrentLine = r.Line;
  if (CallDepth != r.CallDepth) {
    // Frames left without their undo: what the frame holds above its mark
    // is no longer what its shape names.
    CallDepth = r.CallDepth;
    NoteFrameChanged();
  }
  ParamCount = r.ParamCount;
  IfDepth = r.IfDepth;
  SelectDepth = r.SelectDepth;
  StatementLineTarget = r.LineTarget;
  LastItemFlag = r.LastItemFlag;
  CurrentStatementCode = r.StatementCode;
  CopyShortText(StatementKeyword, r.Keyword);
  if (r.HasWithPrefix) CopyShortText(WithPrefix, r.WithPrefix);
  else WithPrefix.clear();
  if (r.HasMethodObject) CopyShortText(MethodObject, r.MethodObject);
  else MethodObject.clear();
  if (r.HasErrorContext) ErrorContext = r.ErrorContext;
  else ErrorContext.clear();
  StatementContext = r.StatementContext;
  const std::string& sourceFile = r.KeptSourceFile ? *r.KeptSourceFile : r.SourceFile;
  if (!SameText(CurrentSourceFile, sourceFile)) CopyShortText(CurrentSourceFile, sourceFile);
  if (r.HasStatementText) CopyShortText(CurrentStatementText, r.StatementText);
  else CurrentStatementText.clear();
  ArgumentCall = r.ArgumentCall;
  ArgumentCallNesting = r.ArgumentCallNesting;
  if (r.ArgumentsRead) {
    CopyShortText(StatementArgs, r.Args);
    StatementHandled = r.Handled;
    ArrayAssignIndex = r.ArrayAssignIndex;
  }
}
