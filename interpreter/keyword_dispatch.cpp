// The keyword dispatch. Both phases come from the statement list: its
// EARLY_STATEMENT lines are the tests of the first phase, made one after the
// other whatever the tests before them did, with the executor's own steps
// between them; its STATEMENT lines are the handler chain. Keywords are
// compared as whole texts, length first.
#include "interpreter/keyword_dispatch.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/declarations.h"
#include "core/evaluator.h"
#include "core/expr/scratch.h"
#include "core/message_box.h"
#include "core/old_statements.h"
#include "core/settings.h"
#include "core/shortcut_switch.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "exec/debug_output.h"
#include "exec/line_engine.h"
#include "exec/split_statement.h"
#include "gui/main_window.h"
#include "gui/window_capture.h"
#include "interpreter/prepared_lines.h"
#include "interpreter/trace.h"

namespace {

using THandler = void (*)(TInterpretState&);

struct TKeyword {
  const char* Name;
  size_t Length;
  THandler Handler;
  uint8_t Code;
};

constexpr TKeyword EarlyTests[] = {
#define STATEMENT(id, name, code, handler)
#define EARLY_STATEMENT(id, name, code, handler) {name, sizeof(name) - 1, handler, code},
#include "core/codes/statements.def"
};

// Positions in EarlyTests of the tests before which the executor's own steps
// stand.
enum EarlyIndex {
#define STATEMENT(id, name, code, handler)
#define EARLY_STATEMENT(id, name, code, handler) EARLY_##id,
#include "core/codes/statements.def"
  EARLY_COUNT
};

constexpr TKeyword HandlerChain[] = {
#define STATEMENT(id, name, code, handler) {name, sizeof(name) - 1, handler, code},
#define EARLY_STATEMENT(id, name, code, handler)
#include "core/codes/statements.def"
};

// Length and first character decide most comparisons without a call.
inline bool KeywordIs(const std::string& keyword, const TKeyword& entry) {
  return keyword.size() == entry.Length && keyword[0] == entry.Name[0] &&
         std::memcmp(keyword.data(), entry.Name, entry.Length) == 0;
}

template <size_t N>
bool KeywordIs(const std::string& keyword, const char (&word)[N]) {
  return keyword.size() == N - 1 && std::memcmp(keyword.data(), word, N - 1) == 0;
}

void RunEarlyTests(TInterpretState& state, int from, int to) {
  for (int i = from; i < to; ++i)
    if (KeywordIs(StatementKeyword, EarlyTests[i])) EarlyTests[i].Handler(state);
}

constexpr char AboutCaption[] = "T O L V A N E";
constexpr char AboutText[] = "Tolvane Interpreter 0.9-32\r\n\r\nInterpreter für Tolmic-Programme";

// The menu's about command (item 255) is answered before the next statement.
void ShowAboutBoxWhenAsked() {
  if (LastMenuItem != 255) return;
  CreateMainWindow();
  ShowMessageBox(MainWindow, AboutText, AboutCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
  LastMenuItem = 254;
  if (!Settings.FastMode && MainWindow) UpdateWindow(MainWindow);
}

// EXECUTE: the value of the argument is the statement to run in place of
// this one.
void ExecuteText(const TParStack& params) {
  EvalParam(params, TermRest, EvalMode::Any);
  const std::string& text = EvalResult.Text;
  size_t from = 0, to = text.size();
  while (from < to && static_cast<unsigned char>(text[from]) <= ' ') ++from;
  while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') --to;
  SplitStatement(text.data() + from, to - from, StatementArgs, StatementKeyword);
}

bool IsLabelLine() {
  return !StatementKeyword.empty() && StatementArgs.empty() && StatementKeyword.back() == ':';
}

bool IsCommentKeyword() {
  const std::string& k = StatementKeyword;
  return !k.empty() && (k[0] == '\'' || (k.size() >= 2 && k[0] == '/' && k[1] == '/'));
}

}  // namespace

void CutTrailingComment(std::string& args) {
  if (args.find('\'') != std::string::npos) {
    const int p = PosTopLevel('\'', args);
    if (p > 0) {
      args.resize(size_t(p - 1));
      TrimInPlace(args);
    }
  }
  if (args.find("//") != std::string::npos) {
    const int p = PosOutsideQuotes("//", args);
    if (p > 0) {
      args.resize(size_t(p - 1));
      TrimInPlace(args);
    }
  }
}

void CutTrailingComment() { CutTrailingComment(StatementArgs); }

void RewriteOldStatement() {
  if (const char type = OldStatementSizedList(StatementKeyword))
    DeclareDynArray(HiddenListName(type), type);
  RewriteOldStatement(StatementKeyword, StatementArgs);
}

void DispatchStatement(TInterpretState& state) {
  RunEarlyTests(state, 0, EARLY_CASE);  // $O+, $O-, $B, $D
  TraceStatement(state);
  if (IsLabelLine()) StatementHandled = true;
  ShowAboutBoxWhenAsked();
  if (KeywordIs(StatementKeyword, "EXECUTE")) ExecuteText(state.Params);
  RunEarlyTests(state, EARLY_CASE, EARLY_REM);  // CASE, CASENOT
  if (IsCommentKeyword()) StatementHandled = true;
  RunEarlyTests(state, EARLY_REM, EARLY_EXPRESSION);  // REM, SETLFN, DEF
  CutTrailingComment();
  RewriteOldStatement();
  RunEarlyTests(state, EARLY_EXPRESSION, EARLY_COUNT);  // "@", control flow

  // A statement that the first phase took matches no keyword of the chain.
  if (StatementHandled) return;
  for (const TKeyword& entry : HandlerChain) {
    if (KeywordIs(StatementKeyword, entry)) {
      entry.Handler(state);
      return;
    }
  }
}

void PlanDispatch(TPreparedLine& p) {
  PrepareTextLine(p);
  p.Code = 0;
  p.Direct = false;
  p.Runner = DispatchStatement;
  // Switched off, every line takes the full dispatch and EvalParam's reading.
  if (!PreparedFormsEnabled() || !ShortcutsEnabled()) return;
  const std::string& k = p.Keyword;
  // Keywords whose first-phase steps change the statement or look at more
  // than its keyword take the full dispatch on every run.
  for (int i = 0; i < EARLY_REM; ++i)
    if (KeywordIs(k, EarlyTests[i])) return;  // directives, CASE, CASENOT
  if (KeywordIs(k, "EXECUTE") || IsOldStatementForm(k)) return;
  if (!k.empty() && ((p.Args.empty() && k.back() == ':') || k[0] == '\'' ||
                     (k.size() >= 2 && k[0] == '/' && k[1] == '/')))
    return;
  std::string cut = p.Args;
  CutTrailingComment(cut);
  if (cut != p.Args) return;
  // The one test or handler the keyword reaches; a keyword of two of them
  // takes the full dispatch, which tries each.
  const TKeyword* reached = nullptr;
  for (int i = EARLY_REM; i < EARLY_COUNT; ++i) {
    if (!KeywordIs(k, EarlyTests[i])) continue;
    if (reached) return;
    reached = &EarlyTests[i];
  }
  for (const TKeyword& entry : HandlerChain) {
    if (KeywordIs(k, entry)) {
      if (reached) return;
      reached = &entry;
      break;
    }
  }
  p.Direct = true;
  p.Runner = reached ? reached->Handler : nullptr;
  if (p.BracketFault != 0) return;
  static const TLineSpelling sourceSpelling{SourceSyntax, nullptr};
  PrepareLineForm(p, reached ? reached->Code : 0, sourceSpelling);
}

void RunDirectLineSteps(TInterpretState& state, const TPreparedLine& line) {
  // Both steps mostly have nothing to do: their tests come first here.
  if (TraceEnabled || Settings.DebugMode == 2) {
    PutLineTexts(line);
    TraceStatement(state);
  }
  if (LastMenuItem == 255) {
    // The box lets messages through: program code may read the last result.
    WritePendingResultTexts();
    ShowAboutBoxWhenAsked();
  }
}
