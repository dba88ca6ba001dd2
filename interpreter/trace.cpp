// The trace and single-step output before each statement, and the
// statements TRACEON and TRACEOFF. The executor calls the output through its
// trace hook, which this file sets when the program starts.
#include "interpreter/trace.h"

#include "core/activation.h"
#include "core/codes/handlers.h"

#include "core/settings.h"
#include "core/error_context.h"
#include "core/program_lines.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"

namespace {

bool LineIsTraced() {
  if (StatementKeyword.empty() || StatementKeyword == "REM") return false;
  if (CurrentLine < 0 || size_t(CurrentLine) >= LineDebugInfo.size()) return true;
  return LineDebugInfo[size_t(CurrentLine)].NoTrace == 0;
}

// Installed before the first statement runs; this file is always linked
// since the keyword dispatch names TRACEON's handler.

}  // namespace

void TraceStatement(TInterpretState&) {
  const int32_t mode = Settings.DebugMode;
  if (!TraceEnabled && mode != 2) return;  // nothing to show
  if (!LineIsTraced()) return;
  if (TraceEnabled) {
    WriteDebugLogHead("TRACE");
    WriteDebugLogText("");
    WriteDebugLogLine();
    if (mode == 1) {
      SendStatementLines(CurrentStatementText);
    } else if (mode == 0) {
      ShowDebugInfoBox("TRACE:", CurrentErrorContext());
    }
  }
  if (mode == 2) SendStatementLines(CurrentStatementText);
}

void StmtTraceOn(TInterpretState&) {
  TraceEnabled = true;
  StatementHandled = true;
}

void StmtTraceOff(TInterpretState&) {
  TraceEnabled = false;
  StatementHandled = true;
}
