// The resource update of an executable and the read of the file it takes.
#include "builtins/resource_update.h"

#include <windows.h>

#include "core/message_table.h"
#include "core/whole_file.h"

bool ReadResourceSource(const std::string& file, std::string& bytes, TResImportFailure& failure) {
  switch (ReadWholeFile(file, bytes)) {
    case TWholeFileRead::OpenFailed:
      failure = {Err::FileNotReadable, file};
      return false;
    case TWholeFileRead::ReadFailed:
      failure = {Err::ReadFailed, file};
      return false;
    case TWholeFileRead::Ok:
      break;
  }
  return true;
}

TResUpdate UpdateExeResources(const std::string& exe,
                              const std::function<bool(void* update)>& write) {
  HANDLE update = BeginUpdateResourceA(exe.c_str(), FALSE);
  if (update == nullptr) return TResUpdate::NotOpened;
  // Every path past this point must end the update, because ending it is what releases the handle.
  // TRUE throws away whatever write had queued before it gave false.
  if (!write(update)) {
    EndUpdateResourceA(update, TRUE);
    return TResUpdate::NotWritten;
  }
  // The queued changes reach the file only here, so this call can still fail after every single
  // write succeeded.
  return EndUpdateResourceA(update, FALSE) ? TResUpdate::Done : TResUpdate::NotCommitted;
}
