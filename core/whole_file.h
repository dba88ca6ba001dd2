// Reading a whole file into memory in one piece, for the readers that parse
// a file from its bytes (pictures, textures, models, compiled code, sources,
// mail attachments) and the resource writers, which hand a file's bytes to
// the system in one block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The outcome of ReadWholeFile.
enum class TWholeFileRead { Ok, OpenFailed, ReadFailed };

// Opens the file read-only (others may go on reading and writing it) and reads all of
// its bytes. A directory cannot be opened; a file of 2 GiB or more, or one
// that cannot be read whole, is a read failure and leaves bytes empty.
TWholeFileRead ReadWholeFile(const std::string& name, std::vector<uint8_t>& bytes);
TWholeFileRead ReadWholeFile(const std::string& name, std::string& bytes);
