// Functions that ask about a drive named by the first character of their
// argument (a letter, either case; the empty text means the current drive):
// GETDIR$ (its current directory), DISKFREE and DISKSIZE (free and total
// bytes, -1 for a drive that does not exist).
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "builtins/path_queries.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"

namespace {

// Free bytes (for this user) or total bytes of the drive; -1 when it cannot
// be asked, also for a first character that is no letter.
int64_t DriveBytes(const std::string& drive, bool total) {
  std::string root;
  if (!drive.empty()) {
    if (!std::isalpha(static_cast<unsigned char>(drive[0]))) return -1;
    root = std::string(1, drive[0]) + ":\\";
  }
  ULARGE_INTEGER freeBytes, totalBytes;
  if (!GetDiskFreeSpaceExA(root.empty() ? nullptr : root.c_str(), &freeBytes, &totalBytes,
                           nullptr))
    return -1;
  return static_cast<int64_t>(total ? totalBytes.QuadPart : freeBytes.QuadPart);
}

void DriveBytesFunction(TFunctionCall& call, bool total) {
  call.FunctionFound = true;
  SetByteCountResult(DriveBytes(ReadStringArg(call, ')'), total));
}

}  // namespace

void FnGetDir(TFunctionCall& call) {
  call.FunctionFound = true;
  SetTextResult(CurrentDirectoryOfDrive(ReadStringArg(call, ')')));
}

void FnDiskFree(TFunctionCall& call) { DriveBytesFunction(call, false); }
void FnDiskSize(TFunctionCall& call) { DriveBytesFunction(call, true); }
