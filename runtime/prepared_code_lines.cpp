// The runtime's prepared lines: each line is read into its form on its first
// run, in the coded spelling, with the keyword its code has in the code
// table.
#include "runtime/prepared_code_lines.h"

#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "exec/line_engine.h"
#include "runtime/code_executor.h"
#include "runtime/code_program.h"
#include "runtime/coded_syntax.h"

std::vector<std::unique_ptr<TPreparedStatement>> CodeLineForms;

namespace {

// The line target at the front of coded arguments; -1 when it names no
// program line (the handler then stops the program as damaged).
int32_t ReadCodedTarget(const std::string& args) {
  if (args.size() < 4) return -1;
  const uint32_t target = DecodeTarget(args, 0);
  return IsProgramLine(target) ? int32_t(target) : -1;
}

const TLineSpelling CodedSpelling{CodedSyntax, ReadCodedTarget};

}  // namespace

const TPreparedStatement& MakeCodeLineForm(int32_t line) {
  const std::string& text = FetchProgramLine(line);
  if (CodeLineForms.size() != ProgramLines.size()) {
    CodeLineForms.clear();
    CodeLineForms.resize(ProgramLines.size());
  }
  std::unique_ptr<TPreparedStatement>& slot = CodeLineForms[size_t(line)];
  if (!slot) {
    auto form = std::make_unique<TPreparedStatement>();
    const uint8_t code = text.empty() ? STMT_NO_ACTION : static_cast<uint8_t>(text[0]);
    form->Keyword.assign(CodeKeyword(code));
    if (text.size() > 1) form->Args.assign(text, 1, std::string::npos);
    PrepareLineForm(*form, code, CodedSpelling);
    slot = std::move(form);
  }
  return *slot;
}

void ForgetPreparedCodeLines() { CodeLineForms.clear(); }
