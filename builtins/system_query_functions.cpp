// Value functions that ask the system: OEMTOANSI$ and ANSITOOEM$ (code-page
// conversion), PAR$ (the process's command-line arguments) and MCISEND$ (an
// MCI command string, its return code left for %MCIERROR).
#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>
#include <string>

#include "builtins/mci_state.h"
#include "builtins/system_helpers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "gui/main_window.h"

namespace {

constexpr size_t MaxMciCommand = 32767;
constexpr UINT MciReturnLength = 255;

}  // namespace

void FnOemToAnsi(TFunctionCall& call) {
  call.FunctionFound = true;
  SetTextResult(OemToAnsiText(ReadStringArg(call, ')')));
}

void FnAnsiToOem(TFunctionCall& call) {
  call.FunctionFound = true;
  SetTextResult(AnsiToOemText(ReadStringArg(call, ')')));
}

// PAR$(n): argument n as the C run time split the command line, 0 the
// program file. A number outside 0 to the argument count is error 208.
void FnPar(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t n = ReadIntArg(call, ')');
  if (n < 0 || n >= __argc) {
    RaiseError(Err::CommandLineParamMissing, "");
    SetTextResult("");
    return;
  }
  SetTextResult(__argv[n]);
}

// The main window receives the notifications the command asks for. A failed
// command gives the error's text in place of the return text.
void FnMciSend(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string command = ReadStringArg(call, ')').substr(0, MaxMciCommand);
  char text[MciReturnLength + 1] = {};
  MciErrorCode = static_cast<int32_t>(
      mciSendStringA(command.c_str(), text, MciReturnLength, MainWindow));
  if (MciErrorCode != 0) {
    text[0] = '\0';
    mciGetErrorStringA(static_cast<MCIERROR>(MciErrorCode), text, MciReturnLength);
  }
  SetTextResult(text);
}
