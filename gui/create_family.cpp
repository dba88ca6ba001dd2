// The dispatcher of CREATE: the window classes are made ready, the member
// makes the window or control, then the window messages are pumped unless
// FASTMODE is on.
#include "core/function_families.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "gui/common_controls.h"
#include "gui/message_pump.h"

namespace {

const TFamily Create{"CREATE", "CREATE.", Err::UnknownCreateObject, MemberEnd::Comma};

}  // namespace

void FnCreate(TFunctionCall& call) {
  PrepareWindowClasses();
  DispatchFamily(call, Create);
  if (!Settings.FastMode) PumpMessages();
}
