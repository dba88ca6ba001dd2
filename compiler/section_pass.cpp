// Pass 2 of the compiler: the conditional sections over the finished
// program lines, and the symbols that "$DEFINE" and "$UNDEF" change.
#include <vector>

#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "compiler/source_reading.h"
#include "core/error_context.h"
#include "core/head_lines.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "exec/source_reader.h"

namespace Compiler {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void SetLineContext(int32_t index, const std::string& text) {
  CurrentLine = index;
  CurrentSourceFile = LineDebugInfo[index].FileName;
  ErrorContext = LineContext(index, text);
}

void RemoveSymbol(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  std::vector<std::string>& symbols = DefinedSymbols();
  for (auto it = symbols.begin(); it != symbols.end(); ++it)
    if (UpperCaseAscii(*it) == upper) {
      symbols.erase(it);
      return;
    }
}

}  // namespace

// An "$ELSE" or "$ENDIF" outside every section is error 138, and a section
// still open at the end is reported at its "$IFDEF" line: either would
// otherwise switch the rest of the program, the appended "ProgEnd" line
// included, on or off unnoticed.
void DecideSections() {
  bool SectionActive = true;
  int SectionDepth = 0;
  std::vector<bool> SectionStack(1, true);
  std::vector<int32_t> openedAt(1, 0);
  std::vector<std::string> openedText(1);
  for (int32_t i = 1; i <= LineCount; ++i) {
    std::string text = Trim(ProgramLines[i]);
    SetLineContext(i, text);
    const bool isIfdef = StartsWith(text, "$IFDEF ");
    if (StartsWith(text, "$TESTDEF ")) {
      text.clear();
    } else if (text == "$ELSE") {
      if (SectionDepth == 0) CompileError(Err::IfdefMissing, "");
      SectionActive = !SectionActive;
      if (SectionDepth > 1 && !SectionStack[SectionDepth - 1]) SectionActive = false;
      SectionStack[SectionDepth] = SectionActive;
      text.clear();
    } else if (text == "$ENDIF") {
      --SectionDepth;
      if (SectionDepth < 0) CompileError(Err::IfdefMissing, "");
      SectionActive = SectionDepth == 0 ? true : SectionStack[SectionDepth];
      text.clear();
    } else if (StartsWith(text, "$DEFINE ")) {
      DefinedSymbols().push_back(Trim(text.substr(8)));
      text.clear();
    } else if (StartsWith(text, "$UNDEF ")) {
      RemoveSymbol(Trim(text.substr(7)));
      text.clear();
    } else if (isIfdef || StartsWith(text, "$IFNDEF ")) {
      const bool defined = IsSymbolDefined(Trim(text.substr(isIfdef ? 7 : 8)));
      SectionActive = SectionActive && defined == isIfdef;
      ++SectionDepth;
      SectionStack.resize(SectionDepth + 1);
      openedAt.resize(SectionDepth + 1);
      openedText.resize(SectionDepth + 1);
      SectionStack[SectionDepth] = SectionActive;
      openedAt[SectionDepth] = i;
      openedText[SectionDepth] = text;
      text.clear();
    }
    if (!SectionActive) text.clear();
    ProgramLines[i] = text;
    WriteWindowAt(21, 5, NumberText(i, 6));
  }
  NoteProgramLinesChanged();
  if (SectionDepth > 0) {
    SetLineContext(openedAt[SectionDepth], openedText[SectionDepth]);
    CompileError(Err::DirectiveEndifMissing, "");
  }
}

}  // namespace Compiler
