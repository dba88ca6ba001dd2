// Tests whether a path is a directory or a file, and the creation of a
// directory with all missing parents.
#pragma once
#include <string>

// True when the path exists and is a directory.
bool IsDirectory(const std::string& path);
// True when the system reports attributes for the path and it is no
// directory.
bool IsFile(const std::string& path);
// Creates the directory and every missing directory above it; true when it
// exists afterwards as far as the calls tell (a drive such as C: and
// existing directories need no call).
bool CreateDirectoryPath(const std::string& path);
