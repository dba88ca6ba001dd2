// The members of the RTF family: a rich edit control loaded from a file or
// saved to one, as RTF or plain text; each answers 0 or a Windows error code.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "gui/message_pump.h"
#include "gui/rich_edit_streams.h"

namespace {

constexpr UINT FormatText = 1;  // SF_TEXT
constexpr UINT FormatRtf = 2;   // SF_RTF

using StreamOperation = int32_t (*)(HWND, const std::string&, UINT);

void RunRtfMember(TFunctionCall& call, StreamOperation operation, UINT format) {
  call.FunctionFound = true;
  HWND control = reinterpret_cast<HWND>(static_cast<intptr_t>(ReadInt64Arg(call, ',')));
  if (!IsWindow(control)) RaiseError(Err::NoWindowObject, "");
  const std::string fileName = ReadStringArg(call, ')', true);
  SetIntResult(operation(control, fileName, format));
  if (!Settings.FastMode) PumpMessages();
}

}  // namespace

void FnRtfSaveText(TFunctionCall& call) { RunRtfMember(call, StreamOutRichEdit, FormatText); }
void FnRtfSaveRtf(TFunctionCall& call) { RunRtfMember(call, StreamOutRichEdit, FormatRtf); }
void FnRtfLoadText(TFunctionCall& call) { RunRtfMember(call, StreamInRichEdit, FormatText); }
void FnRtfLoadRtf(TFunctionCall& call) { RunRtfMember(call, StreamInRichEdit, FormatRtf); }
