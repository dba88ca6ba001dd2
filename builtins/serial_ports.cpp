// Serial ports through the system's communications API: OPENCOM, SETCOM,
// SETCOMEXT, SETCOMTIMEOUTS, WRITECOM, READCOM$, COMERROR and CLOSECOM. Ports
// are plain handles that the program keeps; the one opened last is
// LastComHandle. No function raises an error: system failures come back as
// values. Reads and writes are synchronous and wait as the port's time-outs
// allow.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "builtins/handle_args.h"
#include "builtins/serial_ports.h"
#include "builtins/system_helpers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/text_helpers.h"

namespace {

// The most READCOM$ takes in one call.
constexpr int32_t TransferBufferSize = 32768;

HANDLE LastPort() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(LastComHandle)); }

// The word of bit fields (fBinary, fParity, ...) that follows BaudRate.
constexpr size_t DcbFlagsOffset = offsetof(DCB, BaudRate) + sizeof(DWORD);
static_assert(DcbFlagsOffset + sizeof(DWORD) <= offsetof(DCB, wReserved));

}  // namespace

std::string SerialPortDeviceName(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  if (upper.size() > 4 && upper >= "COM10" && upper <= "COM99") return "\\\\.\\" + name;
  return name;
}

// OPENCOM(name$, input queue, output queue): the port handle, or the failure
// value 4294967295.
void FnOpenCom(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadStringArg(call, ',');
  const DWORD inQueue = static_cast<DWORD>(ReadIntArg(call, ','));
  const DWORD outQueue = static_cast<DWORD>(ReadIntArg(call, ')'));
  HANDLE port = CreateFileA(SerialPortDeviceName(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LastComHandle = reinterpret_cast<intptr_t>(port);
  if (port != INVALID_HANDLE_VALUE) SetupComm(port, inQueue, outQueue);
  SetInt64Result(HandleValue(port));
}

void FnCloseCom(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ')');
  const bool closed = port != nullptr && port != INVALID_HANDLE_VALUE && CloseHandle(port);
  SetIntResult(closed ? 0 : -1);
}

// SETCOM([port,] mode$): a device-control block built from the mode text
// alone (not from the port's state), applied to the port.
void FnSetCom(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = LastPort();
  if (MoreArguments()) port = ReadHandleArg(call, ',');
  const std::string mode = ReadStringArg(call, ')');
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  const bool ok = BuildCommDCBA(mode.c_str(), &dcb) && SetCommState(port, &dcb);
  SetIntResult(ok ? 0 : -1);
}

// SETCOMEXT(port, a, b, c, flags, xon limit, xoff limit): a, b and c are
// evaluated and not used; flags -1 and limits of all ones in 16 bits keep
// their fields.
void FnSetComExt(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ',');
  for (int unused = 0; unused < 3; ++unused) ReadIntArg(call, ',');
  const int32_t flags = ReadIntArg(call, ',');
  const uint16_t xonLimit = static_cast<uint16_t>(ReadIntArg(call, ','));
  const uint16_t xoffLimit = static_cast<uint16_t>(ReadIntArg(call, ')'));
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(port, &dcb)) {
    SetIntResult(-1);
    return;
  }
  if (flags != -1) std::memcpy(reinterpret_cast<char*>(&dcb) + DcbFlagsOffset, &flags, sizeof flags);
  if (xonLimit != 0xFFFF) dcb.XonLim = xonLimit;
  if (xoffLimit != 0xFFFF) dcb.XoffLim = xoffLimit;
  SetIntResult(SetCommState(port, &dcb) ? 0 : -1);
}

// SETCOMTIMEOUTS(port, read interval, read multiplier, read constant, write
// multiplier, write constant): a negative argument keeps its field.
void FnSetComTimeouts(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ',');
  int32_t values[5];
  for (int i = 0; i < 5; ++i) values[i] = ReadIntArg(call, i < 4 ? ',' : ')');
  COMMTIMEOUTS timeouts{};
  if (!GetCommTimeouts(port, &timeouts)) {
    SetIntResult(-1);
    return;
  }
  DWORD* fields[5] = {&timeouts.ReadIntervalTimeout, &timeouts.ReadTotalTimeoutMultiplier,
                      &timeouts.ReadTotalTimeoutConstant, &timeouts.WriteTotalTimeoutMultiplier,
                      &timeouts.WriteTotalTimeoutConstant};
  for (int i = 0; i < 5; ++i)
    if (values[i] >= 0) *fields[i] = static_cast<DWORD>(values[i]);
  SetIntResult(SetCommTimeouts(port, &timeouts) ? 0 : -1);
}

// WRITECOM(port, text$): the bytes written in one write call, 0 on failure.
// A text of any length goes out whole.
void FnWriteCom(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  DWORD written = 0;
  if (!WriteFile(port, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    written = 0;
  SetIntResult(static_cast<int32_t>(written));
}

// READCOM$(port, count): at most count bytes, and no more than wait in the
// given port's input queue, so the read never waits for data.
void FnReadCom(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ',');
  const int32_t count = ReadIntArg(call, ')');
  const int32_t n = std::min({count, GetCommBytesWaiting(port), TransferBufferSize});
  std::string bytes;
  if (n > 0) {
    bytes.resize(static_cast<size_t>(n));
    DWORD got = 0;
    if (!ReadFile(port, bytes.data(), static_cast<DWORD>(n), &got, nullptr)) got = 0;
    bytes.resize(got);
  }
  SetTextResult(bytes);
}

// COMERROR(port): the port's error mask (CE_ bits), read and cleared; 0 when
// there is none or the query fails.
void FnComError(TFunctionCall& call) {
  call.FunctionFound = true;
  HANDLE port = ReadHandleArg(call, ')');
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port, &errors, &status)) errors = 0;
  SetIntResult(static_cast<int32_t>(errors));
}
