// The line targets of a loaded program, checked against the kinds of lines
// they must name.
#include "runtime/line_targets.h"

#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/program_lines.h"
#include "runtime/code_program.h"

namespace {

// What the target of a statement code must name: a line of one of the
// partner codes (for a skip that runs the partner, the line after the target
// is the partner), after the statement's own line unless it is a call.
// Unused partner slots hold 0, the code of no statement.
struct TTargetRule {
  uint8_t Partners[3];
  bool PartnerAfterTarget = false;
  bool Forward = true;
};

// The rule of a statement code, or null for a code without a line target.
const TTargetRule* RuleOf(uint8_t code) {
  static const TTargetRule procHead{{STMT_ENDPROC}};
  static const TTargetRule ifBranch{{STMT_ELSEIF, STMT_ELSE, STMT_ENDIF}, true};
  static const TTargetRule elseBranch{{STMT_ENDIF}, true};
  static const TTargetRule caseOf{{STMT_CASEOF, STMT_OTHERWISE, STMT_ENDSELECT}, true};
  static const TTargetRule otherwise{{STMT_ENDSELECT}, true};
  static const TTargetRule whileLoop{{STMT_WEND}};
  static const TTargetRule forLoop{{STMT_ENDFOR}};
  static const TTargetRule loopBreak{{STMT_WEND, STMT_ENDFOR, STMT_UNTIL}};
  static const TTargetRule call{{STMT_PROC}, false, false};
  switch (code) {
    case STMT_PROC: case STMT_SUBPROC: case STMT_ERRORPROC: case STMT_SUBCLASSPROC:
      return &procHead;
    case STMT_IF: case STMT_IFNOT: case STMT_ELSEIF: return &ifBranch;
    case STMT_ELSE: return &elseBranch;
    case STMT_CASEOF: return &caseOf;
    case STMT_OTHERWISE: return &otherwise;
    case STMT_WHILE: case STMT_WHILENOT: case STMT_WHILELOOP: return &whileLoop;
    case STMT_FOR: case STMT_FOREACH: return &forLoop;
    case STMT_BREAK: return &loopBreak;
    case STMT_PROC_CALL: return &call;
    default: return nullptr;
  }
}

uint8_t CodeOfLine(int64_t line) {
  const std::string text = FetchCodeLine(ProgramLines[size_t(line)], CodeScrambled);
  return text.empty() ? 0 : static_cast<uint8_t>(text[0]);
}

bool TargetValid(const TTargetRule& rule, int32_t own, int64_t target) {
  if (!IsProgramLine(target)) return false;
  const int64_t partner = rule.PartnerAfterTarget ? target + 1 : target;
  if (rule.Forward && partner <= own) return false;
  if (!IsProgramLine(partner)) return false;
  const uint8_t code = CodeOfLine(partner);
  for (uint8_t wanted : rule.Partners)
    if (wanted != 0 && code == wanted) return true;
  return false;
}

}  // namespace

bool LineTargetsValid() {
  for (int32_t i = 1; i <= LineCount; ++i) {
    const std::string line = FetchCodeLine(ProgramLines[size_t(i)], CodeScrambled);
    if (line.empty()) continue;
    const TTargetRule* rule = RuleOf(static_cast<uint8_t>(line[0]));
    if (!rule) continue;
    if (line.size() < 5 || !TargetValid(*rule, i, DecodeTarget(line, 1))) return false;
  }
  return true;
}
