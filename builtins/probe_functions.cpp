// Small probes of the machine: GETENV$, WINERROR$, ISKEY, JOY, and INP and
// INPB, which read no port any more and give back their argument.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <string_view>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"

namespace {

constexpr DWORD TextBufferSize = 32768;

// The joystick query takes the structure of its first version, 52 bytes.
static_assert(sizeof(JOYINFOEX) == 52, "JOYINFOEX has the size the joystick query expects");

std::string TrimLineSpace(const std::string& text) {
  size_t first = 0, last = text.size();
  auto space = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  while (first < last && space(text[first])) ++first;
  while (last > first && space(text[last - 1])) --last;
  return text.substr(first, last - first);
}

void EchoArgument(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(ReadIntArg(call, ')'));
}

}  // namespace

void FnGetEnv(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg name;
  ReadTextArg(call, ')', name);
  // Most values fit a small buffer; a longer one is read again into one of
  // its size. A value of TextBufferSize characters or more reads as empty.
  char small[256];
  DWORD length = GetEnvironmentVariableA(name.Text.c_str(), small, sizeof small);
  if (length < sizeof small) {
    SetTextViewResult(std::string_view(small, length));
    return;
  }
  std::string value;
  if (length <= TextBufferSize) {
    value.resize(length);
    length = GetEnvironmentVariableA(name.Text.c_str(), value.data(), length);
    value.resize(length < value.size() ? length : 0);
  }
  SetTextResult(value);
}

// WINERROR$(code): the system's message text for the code, trimmed of
// blanks and line ends; empty for a code without a text.
void FnWinError(TFunctionCall& call) {
  call.FunctionFound = true;
  const DWORD code = static_cast<DWORD>(ReadIntArg(call, ')'));
  std::string text(TextBufferSize, '\0');
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text.data(), TextBufferSize - 1, nullptr);
  text.resize(length);
  SetTextResult(TrimLineSpace(text));
}

void FnInp(TFunctionCall& call) { EchoArgument(call); }
void FnInpb(TFunctionCall& call) { EchoArgument(call); }

// ISKEY(key): 1 when the key is down or was pressed since the last query.
void FnIsKey(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(GetAsyncKeyState(ReadIntArg(call, ')')) != 0 ? 1 : 0);
}

// JOY(joystick, item): one value of the joystick's state; -1 for every item
// when the joystick does not answer.
void FnJoy(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t joystick = ReadIntArg(call, ',');
  const int32_t item = ReadIntArg(call, ')');
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  if (joyGetPosEx(static_cast<UINT>(joystick), &info) != JOYERR_NOERROR) {
    SetIntResult(-1);
    return;
  }
  const DWORD values[] = {info.dwButtons, info.dwXpos, info.dwYpos, info.dwZpos, info.dwRpos,
                          info.dwUpos, info.dwVpos, info.dwPOV, info.dwButtonNumber};
  if (item < 0 || item > 8) {
    RaiseError(Err::BadFunctionValue, "");
    SetIntResult(0);
    return;
  }
  SetIntResult(static_cast<int32_t>(values[item]));
}
