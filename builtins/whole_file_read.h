// Reading a whole file into memory for the resource writers, which hand the
// bytes of a file to the system in one block.
#pragma once
#include <string>

// The outcome of ReadWholeFile.
enum class TWholeFileRead { Ok, OpenFailed, ReadFailed };

// Opens the file read-only (others may read it meanwhile) and reads all of
// its bytes into `bytes`.
TWholeFileRead ReadWholeFile(const std::string& name, std::string& bytes);
