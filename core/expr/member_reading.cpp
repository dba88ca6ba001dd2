// Reading a member operand of a memory-area variable or array element into
// its prepared form (see core/expr/form.h): the text the member steps read,
// the member found ready where it can be, and whether its value is a number.
#include "core/expr/engine.h"
#include "core/expr/entry_points.h"
#include "core/expr/form.h"
#include "core/expr/syntax.h"
#include "core/text_helpers.h"

namespace PreparedEngine {

// A member of a memory-area variable written "name#.member", of an element
// of a memory-area array "name#[subscripts].member", or under WITH
// ".member", with the member's type character ("!" also joins an embedded
// structure's name to its member's): its text as both evaluators hand it
// to their member step, and whether its value is a number. An element's
// subscripts, which hold no "." (so that both evaluators split the text
// at the same "]."), are prepared into op's parts (see
// EvalMemberSubscripts). ".SUPER.", methods and embedded structures are
// left to the text step. Whether the name is a memory area is found on
// every run (see Resolve).
SystemVarReading ReadMemberForm(TPreparedOperand& op, const TExpressionSyntax& syntax,
                                bool readsParts) {
  const std::string& w = op.Written;
  const size_t dot = w.find('.');
  if (dot == std::string::npos) return SystemVarReading::NotOne;
  const size_t n = w.size();
  const bool withForm = dot == 0;
  size_t nameEnd = dot;  // where the variable's or array's name ends
  if (!withForm && w[dot - 1] == ']') {
    nameEnd = w.find('[');
    if (nameEnd == std::string::npos || syntax.ClosingBracket(w, nameEnd) != dot - 1)
      return SystemVarReading::Refused;
  }
  if ((!withForm && (nameEnd < 2 || w[nameEnd - 1] != '#' || !IsNameStart(w[0]))) ||
      !IsTypedMemberName(w.substr(dot + 1)))
    return SystemVarReading::Refused;
  for (size_t i = 1; i + 1 < nameEnd; ++i)
    if (!IsNameChar(w[i])) return SystemVarReading::Refused;
  op.Text = w;
  syntax.UpcaseMember(op.Text);
  if (nameEnd != dot) {
    if (!readsParts) return SystemVarReading::Refused;
    TPreparedOperand element;
    if (!ReadSubscripts(element, op.Text.substr(0, dot), syntax)) return SystemVarReading::Refused;
    op.Parts = std::move(element.Parts);
    auto site = std::make_shared<TElementMemberSite>();
    if (PrepareElementMemberSite(*site, op.Text.substr(0, dot), op.Text.substr(dot + 1)))
      op.ElementMember = std::move(site);
  } else {
    // One "." (with the WITH prefix in front, when that has none): both
    // executors' steps split the text there.
    auto plain = std::make_shared<TPlainMember>();
    if (PreparePlainMember(*plain, op.Text)) op.PlainMember = std::move(plain);
  }
  switch (w[n - 1]) {
    case '%':
    case '&':
    case '!': return SystemVarReading::Number;
    case '$':
    case '#': return SystemVarReading::Value;
    default: return SystemVarReading::Refused;
  }
}

}  // namespace PreparedEngine
