// The running statement's state in one place: what the statement being run,
// a call it makes and the nested run of that call own, kept in one record
// while the nested run runs and given back when it ends. One guard pushes
// the record when a call begins and pops it when the call is over, also when
// an exception leaves it, as a call frame is pushed and undone; a record is
// kept per nesting level for reuse, so a warm call copies into storage that
// is already there.
//
// Both executors keep and give back the same fields. The interpreter alone
// changes the source position of its statements (ErrorContext,
// CurrentSourceFile, CurrentStatementText: compiled code has no source
// position) and the runtime alone the statement code (the interpreter
// dispatches by keyword): the other executor gives back what it never
// changed, so one set serves both.
#pragma once
#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/reused_blocks.h"

struct TFunctionCall;

// A record is kept per nesting level, so a deep recursion goes through
// many of them: what every call reads and writes comes first, in a few
// cache lines, and the texts that are mostly empty (a WITH object, a
// method's object, the trace's statement text, an error context or file
// name not kept elsewhere) after the activation, touched only when they
// are not empty.
struct TStatementRecord {
  // Given back as they were when the call began: where the statement
  // stands and what the call changes before its run.
  int32_t Line = 0;         // CurrentLine
  int32_t CallDepth = 0;    // the call's frame is undone with it
  int32_t ParamCount = 0;
  int32_t IfDepth = 0;
  int32_t SelectDepth = 0;
  int32_t LineTarget = -1;  // StatementLineTarget
  uint8_t LastItemFlag = 0;
  uint8_t StatementCode = 0;  // CurrentStatementCode
  // Which of the mostly empty texts below were not empty, and so kept.
  bool HasWithPrefix = false;
  bool HasMethodObject = false;
  bool HasStatementText = false;
  bool HasErrorContext = false;  // a copy of ErrorContext is kept
  // Given back as they were once the call had read its arguments off the
  // statement's text (a call that runs nothing gives back the text and
  // flags as it left them).
  bool ArgumentsRead = false;
  bool Handled = false;
  int32_t ArrayAssignIndex = 0;
  // The built-in call whose handler was reading its arguments when the
  // call began (see core/function_args.h), and its evaluation level: the
  // handler reads on after the call.
  TFunctionCall* ArgumentCall = nullptr;
  int32_t ArgumentCallNesting = 0;
  // The statement's error context: its line's own text when that stood for
  // it (no copy), else a copy of ErrorContext when that was not empty.
  const std::string* StatementContext = nullptr;
  // CurrentSourceFile: the one kept for all records of that name (a deep
  // nesting of calls keeps no copy of it per level), else a copy.
  const std::string* KeptSourceFile = nullptr;
  std::string Keyword;  // StatementKeyword
  std::string Args;     // StatementArgs, once the arguments are read
  // The nested run's activation: the call reads its arguments straight
  // into its parameter block.
  TInterpretState Activation;
  std::string WithPrefix;
  std::string MethodObject;
  std::string StatementText;  // CurrentStatementText
  std::string ErrorContext;
  std::string SourceFile;
};

class TStatementSave {
 public:
  // Pushes the record: the statement's and the call's state as it is now.
  TStatementSave();
  // Gives it all back and pops the record.
  ~TStatementSave();
  TStatementSave(const TStatementSave&) = delete;
  TStatementSave& operator=(const TStatementSave&) = delete;

  // The call has read its arguments: the statement's argument text and
  // flags are kept as they are now.
  void ArgumentsRead();

  // The caller's WITH object, as it was when the call began.
  const std::string& CallerPrefix();

  // The nested run's activation state, its parameter block emptied, every
  // slot, as a fresh block for a call is.
  TInterpretState& Activation();

 private:
  TReusedBlock<TStatementRecord> record_;
};
