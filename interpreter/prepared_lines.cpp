// Program lines prepared once: see prepared_lines.h.
#include "interpreter/prepared_lines.h"

#include <charconv>
#include <memory>
#include <vector>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/program_lines.h"
#include "interpreter/keyword_dispatch.h"
#include "exec/split_statement.h"

namespace {

// One record per program line, each in its own block, so that a record stays
// where it is while a nested activation prepares lines after it.
std::vector<std::unique_ptr<TPreparedLine>> PreparedLines;

// The names of the program's source files, each kept once for all its
// lines; a run names few files.
const std::string* KeptFileName(const std::string& name) {
  static std::vector<std::unique_ptr<const std::string>> kept;
  static const std::string* last = nullptr;
  if (last && *last == name) return last;
  for (const std::unique_ptr<const std::string>& k : kept)
    if (*k == name) return last = k.get();
  kept.push_back(std::make_unique<const std::string>(name));
  return last = kept.back().get();
}

const std::string& LineCaptionText() {
  static const std::string caption = GetMessageText(Err::LineCaption);
  return caption;
}

// Program lines do not change while the program runs, and everything is
// prepared afresh at the start of a run: a line is known by where its text
// lies and by its length.
bool StillFits(const TPreparedLine& p, const std::string& source, const Tdebuginfo* info) {
  return p.Ready && p.SourceData == source.data() && p.SourceSize == source.size() &&
         p.HasPosition == (info != nullptr);
}

void Prepare(TPreparedLine& p, const std::string& source, const Tdebuginfo* info) {
  p.Ready = false;
  p.SourceData = source.data();
  p.SourceSize = source.size();
  const char* text = source.data();
  size_t length = source.size();
  while (length > 0 && static_cast<unsigned char>(text[length - 1]) <= ' ') --length;
  while (length > 0 && static_cast<unsigned char>(*text) <= ' ') {
    ++text;
    --length;
  }
  p.Text.assign(text, length);
  SplitStatement(p.Text, p.Args, p.Keyword);
  if (p.Text.empty()) p.Keyword.assign("REM");
  p.BracketFault = p.Keyword == "REM" ? 0 : BracketFault(p.Args);
  p.HasPosition = info != nullptr;
  if (info) {
    p.FileName = KeptFileName(info->FileName);
    p.SourceLine = info->LineNo;
    BuildErrorContext(p.Context, *p.FileName, p.SourceLine, p.Text.data(), p.Text.size());
  } else {
    static const std::string none;
    p.FileName = &none;
    p.SourceLine = 0;
    p.Context.clear();
  }
  PlanDispatch(p);
  p.Ready = true;
}

}  // namespace

void BuildErrorContext(std::string& out, const std::string& fileName, int32_t sourceLine,
                       const char* text, size_t length) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, sourceLine).ptr;
  out.assign(LineCaptionText());
  out += ' ';
  out.append(digits, size_t(end - digits));
  out += " in ";
  out += fileName;
  out += ": \r\n";
  out.append(text, length);
}

void ForgetPreparedLines() {
  for (const std::unique_ptr<TPreparedLine>& p : PreparedLines)
    if (p) p->Ready = false;
}

const TPreparedLine& PreparedLine(int32_t line) {
  if (PreparedLines.size() <= size_t(line)) PreparedLines.resize(size_t(line) + 1);
  std::unique_ptr<TPreparedLine>& slot = PreparedLines[size_t(line)];
  if (!slot) slot = std::make_unique<TPreparedLine>();
  TPreparedLine& p = *slot;
  const std::string& source = ProgramLines[size_t(line)];
  const Tdebuginfo* info = size_t(line) < LineDebugInfo.size() ? &LineDebugInfo[size_t(line)] : nullptr;
  if (!StillFits(p, source, info)) Prepare(p, source, info);
  return p;
}
