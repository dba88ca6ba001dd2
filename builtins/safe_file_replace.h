// Writing a file so that a failure never loses its old contents: the bytes
// go into a new file beside it, which then takes the old one's place in one
// rename. RES.SAVE writes resource data this way.
#pragma once
#include <string>

enum class TFileReplace { Done, NotCreated, NotWritten };

// Writes bytes as the whole new contents of file. NotCreated when no file
// could be created beside it, NotWritten when writing or the rename failed;
// in both cases the old file, if any, is unchanged and nothing is left over.
TFileReplace ReplaceFileContents(const std::string& file, const std::string& bytes);
