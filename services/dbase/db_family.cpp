// The dispatcher of DB: the last SQL error text is cleared, the member runs,
// and the window messages are pumped after it unless FASTMODE is on.
#include "core/function_families.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "gui/message_pump.h"
#include "services/sql/sql_state.h"

namespace {

const TFamily Db{"DB", "DB.", Err::UnknownDbMethod, MemberEnd::FirstDelimiter};

}  // namespace

void FnDb(TFunctionCall& call) {
  SqlErrorText.clear();
  DispatchFamily(call, Db);
  if (!Settings.FastMode) PumpMessages();
}
