// The pending I/O result of the file layer and the directory search's code.
#include "builtins/io_result.h"

uint16_t PendingIoResult = 0;
int32_t FileSearchError = 0;

void RecordIoResult(uint16_t code) {
  if (PendingIoResult == 0) PendingIoResult = code;
}

void RecordOsIoError(uint32_t osError) {
  uint16_t code = static_cast<uint16_t>(osError & 0xFFFF);
  RecordIoResult(code == 0 ? IoCode::AccessDenied : code);
}

uint16_t TakeIoResult() {
  const uint16_t code = PendingIoResult;
  PendingIoResult = 0;
  return code;
}

int32_t ReadAndClearIoResult() {
  const int32_t result = static_cast<int32_t>(TakeIoResult()) | FileSearchError;
  FileSearchError = 0;
  return result;
}
