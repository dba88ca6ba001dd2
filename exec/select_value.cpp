// Recording the SELECT value of a block, and comparing a CASEOF item with it;
// the interpreter and the runtime share both.
#include "exec/select_value.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/values.h"
#include "exec/control_state.h"

// Stores the evaluated SELECT value in parallel arrays at index SelectDepth, then tests CASEOF
// items against that entry. The value and each item both arrive through EvalResult, so recording
// and comparing must follow their evaluation before another one overwrites it. The recorded type,
// not the item's, picks the comparison; its result is reduced to an order of -1, 0 or 1 and tested
// under the relation. The arrays must already reach SelectDepth, as nothing here resizes them.
void RecordSelectValue(const std::string& argument) {
  const TRPar& r = EvalResult;
  if (r.ValueType > VT_SINGLE) RaiseError(Err::WrongParamType, argument);
  const size_t d = size_t(SelectDepth);
  CaseMatched[d] = 0;
  SelectType[d] = r.ValueType;
  SelectInt[d] = r.ValueType == VT_INT64 ? r.Int64Value : int64_t(r.IntValue);
  SelectText[d] = r.Text;
  SelectFloat[d] = r.FloatValue;
}

bool IsRelationChar(char c) { return c == '<' || c == '=' || c == '>'; }

CaseRelation CaseRelationFromText(std::string_view written) {
  if (written.empty() || written == "=") return CaseRelation::Equal;
  if (written == "<") return CaseRelation::Less;
  if (written == ">") return CaseRelation::Greater;
  if (written == "<>") return CaseRelation::NotEqual;
  if (written == "<=") return CaseRelation::LessEqual;
  if (written == ">=") return CaseRelation::GreaterEqual;
  return CaseRelation::None;
}

namespace {

// -1, 0 or 1 as a is less than, equal to or greater than b.
template <class T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool Holds(CaseRelation r, int order) {
  switch (r) {
    case CaseRelation::Equal: return order == 0;
    case CaseRelation::NotEqual: return order != 0;
    case CaseRelation::Less: return order < 0;
    case CaseRelation::Greater: return order > 0;
    case CaseRelation::LessEqual: return order <= 0;
    case CaseRelation::GreaterEqual: return order >= 0;
    default: return false;
  }
}

// NaN compares as unordered: only "<>" holds.
bool HoldsFloat(CaseRelation r, double a, double b) {
  // Only NaN differs from itself. Without this test Compare would return 0 for it and "=" would
  // hold.
  if (a != a || b != b) return r == CaseRelation::NotEqual;
  return Holds(r, Compare(a, b));
}

}  // namespace

bool CaseItemMatches(CaseRelation r) {
  const size_t d = size_t(SelectDepth);
  const TRPar& item = EvalResult;
  switch (SelectType[d]) {
    case VT_STRING: {
      // Texts compare character by character, not as numbers: SELECT "10" against the item "9"
      // gives -1, so "<" holds.
      const int c = SelectText[d].compare(item.Text);
      return Holds(r, c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    case VT_FLOAT: return HoldsFloat(r, SelectFloat[d], item.FloatValue);
    case VT_SINGLE: return HoldsFloat(r, SelectFloat[d], double(item.SingleValue));
    case VT_INT:
    case VT_LONG: return Holds(r, Compare<int64_t>(SelectInt[d], item.IntValue));
    case VT_INT64: return Holds(r, Compare<int64_t>(SelectInt[d], item.Int64Value));
    default: return false;
  }
}
