// The debugger directives "$B" (breakpoint) and "$D" (debug information).
#include "core/error_reporting.h"
#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_context.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"
#include "interpreter/var_info.h"

namespace {

// "Zeile <line> in <file>", the start of both box texts.
std::string BoxPosition() {
  return LookupMessageText(Err::LineCaption) + " " + CurrentSourceLineText() + " in " +
         CurrentSourceFile;
}

// The directive is done: the executor takes the line as a comment from here on.
void EndDirective() {
  StatementKeyword = "REM";
  StatementHandled = true;
}

}  // namespace

// "$B" text: the text is shown as written, not evaluated.
void StmtBreakpoint(TInterpretState&) {
  const std::string text = StatementArgs;
  WriteDebugLogHead("BREAKPOINT");
  WriteDebugLogText(text);
  WriteDebugLogLine();
  const int32_t mode = Settings.DebugMode;
  if (mode > 0) {
    const std::string line = "BREAK:\t" + text;
    SendDebugLine(line);
    AppendLogFileLine(line);
  } else if (mode == 0) {
    const std::string box = BoxPosition();
    AppendLogFileLine(box);
    ShowDebugInfoBox("BREAKPOINT: " + text, box);
  } else {
    AppendLogFileLine(CurrentErrorContext());
  }
  EndDirective();
}

// "$D" text [, variable, ...].
void StmtDebugInfo(TInterpretState& state) {
  WriteDebugLogHead("DEBUGINFO");
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string value = Trim(EvalResult.Text);
  WriteDebugLogText(value);
  const std::string vars = StatementArgs.empty() ? std::string() : FormatVarInfo(StatementArgs);
  WriteDebugLogLine();
  const int32_t mode = Settings.DebugMode;
  if (mode > 0) {
    const std::string line = "DEBUG:\t" + value + "\r\n\t" + ReplaceAll(vars, "\r", "\r\n\t");
    SendDebugLine(line);
    AppendLogFileLine(line);
  } else if (mode == 0) {
    const std::string box = BoxPosition() + "\r\r" + vars;
    AppendLogFileLine(box);
    ShowDebugInfoBox("DEBUGINFO: " + value, box);
  } else {
    AppendLogFileLine("DEBUG:\t" + value);
  }
  EndDirective();
}
