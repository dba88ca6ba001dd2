// Writing resources into an executable or DLL with the system's resource
// update: reading the file whose bytes go in, and the one update that either
// commits every write or leaves the file unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// A failure of a resource write: the message number and its detail text.
struct TResImportFailure {
  int32_t Number = 0;
  std::string Detail;
};

// Reads all bytes of file. A file that cannot be opened or read sets failure
// to error 300 or 302 with the file name and gives false.
bool ReadResourceSource(const std::string& file, std::string& bytes, TResImportFailure& failure);

// How UpdateExeResources ended.
enum class TResUpdate { Done, NotOpened, NotWritten, NotCommitted };

// Opens exe for a resource update (its other resources are kept), lets write
// make the changes through the update handle and commits them. When write
// gives false the update is discarded and exe stays unchanged.
TResUpdate UpdateExeResources(const std::string& exe,
                              const std::function<bool(void* update)>& write);
