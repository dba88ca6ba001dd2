// Pass 2 of the source reader: "$IFDEF"/"$IFNDEF"/"$ELSE"/"$ENDIF" sections,
// "$DEFINE"/"$UNDEF" symbols, and the ERRORPROC and SUBCLASSPROC heads.
#include <vector>

#include "core/error_context.h"
#include "core/error_reporting.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/source_reader.h"

int32_t SubclassProcLine = 0;

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A procedure head is the word itself, alone or followed by a blank:
// "ERRORPROCS% = 1" is an assignment, not a head.
bool IsHead(const std::string& upper, const std::string& word) {
  return upper.rfind(word, 0) == 0 && (upper.size() == word.size() || upper[word.size()] == ' ');
}

void RaiseAtEntry(int32_t entry, int number) {
  CurrentLine = entry;
  CurrentSourceFile = LineDebugInfo[entry].FileName;
  ErrorContext = GetMessageText(Err::LineCaption) + " " +
                 std::to_string(LineDebugInfo[entry].LineNo) + " in " + CurrentSourceFile +
                 ": \r\n" + ProgramLines[entry];
  RaiseError(number, "");
}

}  // namespace

void DecideConditionalSections() {
  bool active = true;
  int depth = 0;
  std::vector<bool> stack(1, true);
  ErrorProcLine = SubclassProcLine = 0;
  for (int32_t i = 1; i <= LineCount; ++i) {
    std::string text = Trim(ProgramLines[i]);
    const std::string upper = UpperCaseAscii(text);
    if (StartsWith(text, "$TESTDEF ")) {
      text.clear();
    } else if (text == "$ELSE") {
      active = !active;
      if (depth > 1 && !stack[depth - 1]) active = false;
      if (static_cast<int>(stack.size()) <= depth) stack.resize(depth + 1, true);
      stack[depth] = active;
      text.clear();
    } else if (text == "$ENDIF") {
      --depth;
      // A stray "$ENDIF" is an error; when the error level lets reading go
      // on, the sections start again at the outermost level, so that a later
      // "$ELSE" never indexes below the stack.
      if (depth < 0) {
        RaiseAtEntry(i, Err::IfdefMissing);
        depth = 0;
      }
      active = depth <= 0 ? true : stack[depth];
      text.clear();
    } else if (StartsWith(text, "$DEFINE ")) {
      SymbolList.push_back(Trim(text.substr(8)));
      text.clear();
    } else if (StartsWith(text, "$UNDEF ")) {
      const std::string name = UpperCaseAscii(Trim(text.substr(7)));
      for (auto it = SymbolList.begin(); it != SymbolList.end(); ++it)
        if (UpperCaseAscii(*it) == name) {
          SymbolList.erase(it);
          break;
        }
      text.clear();
    } else if (StartsWith(text, "$IFDEF ") || StartsWith(text, "$IFNDEF ")) {
      const bool wantDefined = StartsWith(text, "$IFDEF ");
      const bool defined = IsSymbolDefined(Trim(text.substr(wantDefined ? 7 : 8)));
      active = active && (defined == wantDefined);
      ++depth;
      if (static_cast<int>(stack.size()) <= depth) stack.resize(depth + 1, true);
      stack[depth] = active;
      text.clear();
    } else if (IsHead(upper, "ERRORPROC")) {
      if (ErrorProcLine != 0) RaiseAtEntry(i, Err::ErrorProcTwice);
      ErrorProcLine = i;
    } else if (IsHead(upper, "SUBCLASSPROC")) {
      if (SubclassProcLine != 0) RaiseAtEntry(i, Err::SubclassProcTwice);
      SubclassProcLine = i;
    }
    if (!active) text.clear();
    ProgramLines[i] = text;
  }
  NoteProgramLinesChanged();
}
