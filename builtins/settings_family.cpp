// The dispatchers of GET and SET: the settings by name first; GET then its
// other members, both then the program's SUBPROC fall-back.
#include "builtins/setting_members.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_families.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace {

const TFamily Get{"GET", "GET.", Err::UnknownSwitch, MemberEnd::Bracket};
const TFamily Set{"SET", "SET.", Err::UnknownSwitch, MemberEnd::Comma};

}  // namespace

void FnGet(TFunctionCall& call) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, Get.End));
  TRPar value;
  bool found = GetSetting(member, value);
  if (found) EvalResult = std::move(value);
  if (!found) found = RunMember(call, Get, member);
  if (!found) found = RunSubProcFallback(call, Get, member);
  FinishFamilyCall(call, Get, member, found);
}

// The value argument is read by the setting's own rule and the previous
// value is the result.
void FnSet(TFunctionCall& call) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, Set.End));
  TRPar previous;
  const TParStack& params = call.Params;
  bool found = SetSetting(
      member,
      [&params](int mode, TRPar& value) {
        const int32_t errorBefore = ErrorNumber;
        EvalParam(params, ')', mode);
        value = EvalResult;
        return errorBefore != 0 || ErrorNumber == 0;
      },
      previous);
  if (found) EvalResult = std::move(previous);
  if (!found) found = RunSubProcFallback(call, Set, member);
  FinishFamilyCall(call, Set, member, found);
}
