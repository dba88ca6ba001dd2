// The coding pass: statement bytes, line targets, argument coding and the
// balance of blocks.
#include "compiler/statement_coding.h"

#include "compiler/argument_coding.h"
#include "compiler/block_matching.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "compiler/class_declaration.h"
#include "compiler/program_lookup.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/old_statements.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/split_statement.h"

namespace Compiler {

namespace {

bool IsNoActionKeyword(const std::string& keyword) {
  return keyword.rfind("//", 0) == 0 || keyword[0] == '\'' || keyword == "REM" ||
         keyword == "TRACEON" || keyword == "SETLFN" || keyword == "TRACEOFF";
}

// Block openers: their code, the nesting counter they raise (if any).
struct TBlockStatement {
  const char* Keyword;
  int Code;
  // Null for ELSEIF, ELSE and BREAK, which need a target but open no block that a closer would
  // have to end.
  int* Counter;
};
// IF and IFNOT share one counter, and so do the loop forms and the procedure forms. The counters
// therefore prove only that openers and closers balance in number, not that the kinds fit each
// other.
const TBlockStatement kBlockStatements[] = {
    {"IF", STMT_IF, &OpenIfCount},
    {"ELSEIF", STMT_ELSEIF, nullptr},
    {"ELSE", STMT_ELSE, nullptr},
    {"IFNOT", STMT_IFNOT, &OpenIfCount},
    {"WHILE", STMT_WHILE, &OpenLoopCount},
    {"WHILENOT", STMT_WHILENOT, &OpenLoopCount},
    {"FOREACH", STMT_FOREACH, &OpenLoopCount},
    {"WHILELOOP", STMT_WHILELOOP, &OpenLoopCount},
    {"FOR", STMT_FOR, &OpenLoopCount},
    {"PROC", STMT_PROC, &OpenProcCount},
    {"SUBPROC", STMT_SUBPROC, &OpenProcCount},
    {"ERRORPROC", STMT_ERRORPROC, &OpenProcCount},
    {"SUBCLASSPROC", STMT_SUBCLASSPROC, &OpenProcCount},
    {"BREAK", STMT_BREAK, nullptr},
};

// The block statements and their closers; sets code and target. False for
// any other keyword.
bool CodeBlockStatement(const std::string& keyword, std::string& args, int32_t index, int& code,
                        uint32_t& target) {
  if (keyword == "SELECT") {
    code = STMT_SELECT;
    ++OpenSelectCount;
    return true;
  }
  if (keyword == "CASEOF" || keyword == "OTHERWISE") {
    // Checked before the target is looked up, so that a branch outside a SELECT is reported as
    // that.
    if (OpenSelectCount < 1) CompileError(Err::SelectMissing, "");
    code = keyword == "CASEOF" ? STMT_CASEOF : STMT_OTHERWISE;
    target = FindBlockTarget(keyword, index);
    return true;
  }
  for (const TBlockStatement& block : kBlockStatements) {
    if (keyword != block.Keyword) continue;
    code = block.Code;
    if (keyword == "PROC") args = UpperCaseAscii(args);
    target = FindBlockTarget(keyword, index);
    // Raises the counter that the table entry points to; the opener's own target is already set by
    // then.
    if (block.Counter) ++*block.Counter;
    return true;
  }
  if (keyword == "WEND" || keyword == "ENDWHILE") {
    code = STMT_WEND;
    // WEND is tested before the count is lowered, ENDWHILE by the test after it: with no loop open
    // the count goes from 0 to -1.
    if (keyword == "WEND" && OpenLoopCount < 1) CompileError(Err::WhileMissing, "");
    if (--OpenLoopCount < 0) CompileError(Err::WhileMissing, "");
  } else if (keyword == "ENDFOR") {
    code = STMT_ENDFOR;
    if (--OpenLoopCount < 0) CompileError(Err::ForMissing, "");
  } else if (keyword == "ENDPROC") {
    code = STMT_ENDPROC;
    if (--OpenProcCount < 0) CompileError(Err::ProcMissing, "");
  } else if (keyword == "RETURN") {
    code = STMT_RETURN;
  } else if (keyword == "GOTO" || keyword == "GOSUB") {
    code = keyword == "GOTO" ? STMT_GOTO : STMT_GOSUB;
    // Still coded; the warning only reaches the debug output. It must not
    // stay pending, or a later error would be reported under its number.
    RaiseWarning(Err::NoLongerSupported, keyword);
    ErrorNumber = 0;
  } else {
    // code and target are left untouched here, so the caller can go on to its other lookups.
    return false;
  }
  return true;
}

// The line of the procedure that a statement with this keyword calls: the
// line "PROC keyword"; 0 when there is none.
int32_t ResolveProcCall(const std::string& keyword) { return FindProcLine(keyword); }

}  // namespace

// The program line's index and the line number in its source file differ as soon as an include
// file or a split at a colon adds program lines, so the map gives both.
std::string MapFileLine(int32_t index) {
  const Tdebuginfo& info = LineDebugInfo[index];
  return std::to_string(index) + "=" + info.FileName + " (" + NumberText(info.LineNo, 6) + ")\r\n";
}

// code stays 0 until a step recognises the keyword, and the later lookups run only while it is 0.
// The result is the code byte, the target if there is one, then the coded arguments. Calls must
// follow program order, because the block counters carry over from line to line.
std::string CodeProgramLine(int32_t index, int& code) {
  const std::string text = Trim(ProgramLines[index]);
  std::string keyword, args;
  if (!text.empty()) SplitStatement(text, args, keyword);
  // An empty line is coded as a no-action line rather than skipped. Procedure calls name their
  // target by program line index, so the lines must keep their numbering.
  if (keyword.empty()) keyword = "REM";
  // Set before the first check, so that an error raised below is reported at this line.
  CurrentLine = index;
  CurrentSourceFile = LineDebugInfo[index].FileName;
  ErrorContext = LineContext(index, text);

  if (keyword == "$O+" || keyword == "$O-" || keyword == "$B" || keyword == "$D") keyword = "REM";
  code = 0;
  uint32_t target = 0;
  // A label such as "again:" stands alone on its line. The whole word, colon included, becomes the
  // argument, and the code set here keeps it from being looked up as a statement or procedure.
  if (args.empty() && keyword.back() == ':') {
    args = keyword;
    code = STMT_LABEL_LINE;
  }
  if (keyword == "CASE") code = STMT_CASE;
  if (keyword == "CASENOT") code = STMT_CASENOT;
  if (IsNoActionKeyword(keyword)) {
    code = STMT_NO_ACTION;
    args.clear();
  }
  if (keyword == "ENDIF") {
    code = STMT_ENDIF;
    args.clear();
    // Tested before the count is lowered, so a surplus closer is caught at its own line and not at
    // the end of the program.
    if (OpenIfCount < 1) CompileError(Err::IfMissing, "");
    --OpenIfCount;
  } else if (keyword == "ENDSELECT") {
    code = STMT_ENDSELECT;
    args.clear();
    if (OpenSelectCount < 1) CompileError(Err::SelectMissing, "");
    --OpenSelectCount;
  } else if (keyword == "DEF") {
    code = STMT_DEF;
  }
  // Comes before the block and table lookups, so that they work on the keyword and arguments as
  // the rewrite leaves them.
  RewriteOldStatement(keyword, args);
  if (keyword == "@") code = STMT_EXPRESSION;
  // The return value is not needed: for a keyword that is no block statement, code keeps its value
  // and the test for 0 below decides.
  CodeBlockStatement(keyword, args, index, code, target);
  if (code == 0) {
    // A negative result means the keyword is not listed; code then stays 0 and the name is tried
    // as a call.
    const int listed = StatementCodeOf(keyword);
    if (listed >= 0) code = listed;
  }
  if (code == STMT_CLASS) args = CodeClassDeclaration(args);

  std::string data;
  // Reached only by keywords that no statement claimed, so a statement wins over a procedure of
  // the same name, and a procedure wins over a call name.
  if (code == 0) {
    const int32_t procLine = ResolveProcCall(keyword);
    if (procLine > 0) {
      code = STMT_PROC_CALL;
      data = static_cast<char>(STMT_PROC_CALL) + EncodeTarget(static_cast<uint32_t>(procLine));
    } else if (IsCallName(keyword + args)) {
      // Keyword and arguments are joined again because the whole line is one expression, not a
      // statement with arguments.
      args = keyword + args;
      code = STMT_EXPRESSION;
    } else {
      CompileError(Err::UnknownStatement, keyword);
    }
  }
  if (code != STMT_PROC_CALL) data += static_cast<char>(code);
  // Program lines count from 1, so 0 can stand for "no target".
  if (target != 0) data += EncodeTarget(target);
  data += TokenizeArguments(args, keyword, code);
  return data;
}

std::string CodeProgram(const std::string& header, std::string* mapText) {
  std::string file = header;
  // Done for the whole program before the first line is coded, because a block opener needs its
  // target before the coding has reached the lines that follow it.
  MatchBlocks();
  for (int32_t i = 1; i <= LineCount; ++i) {
    if (mapText) *mapText += MapFileLine(i);
    int code = 0;
    const std::string data = CodeProgramLine(i, code);
    // A line the runtime would refuse is refused here, where its source is known.
    if (data.size() > MaxCodeLineLength) CompileError(Err::LineTooLong, "");
    AppendCodeLine(file, header, data);
    WriteWindowAt(21, 5, NumberText(i, 6));
    // Lines after the first one with this code are neither coded nor entered in the map.
    if (code == STMT_PROGEND) break;
  }
  // Surplus closers were already reported at their lines, so only blocks left open remain to be
  // found. Loops have one common counter, so an open FOR is reported through the same message as
  // an open WHILE.
  if (OpenIfCount > 0) CompileError(Err::EndifMissing, "");
  if (OpenSelectCount > 0) CompileError(Err::EndselectMissing, "");
  if (OpenLoopCount > 0) CompileError(Err::EndwhileMissing, "");
  if (OpenProcCount > 0) CompileError(Err::EndprocMissing, "");
  return file;
}

}  // namespace Compiler
