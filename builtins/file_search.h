// The recursive file search that fills the internal string list.
#pragma once
#include <string>

// Adds the full path of every file in directory (which ends with a
// backslash, or is empty for the current directory) and in all directories
// below it whose name matches mask to the internal string list, depth first
// in the order the system reports the entries. A full list drops further
// names without an error.
void SearchFilesRecursive(const std::string& directory, const std::string& mask);

// The shell's wildcard match of a file name against a mask ("*" and "?").
bool MatchesFileMask(const std::string& name, const std::string& mask);
