// The shell's folder browser: a folder chosen in a tree whose root is a
// folder given by its path or one of the special folders, starting on a
// given folder.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Shows the folder browser owned by owner with the caption as its title.
// folder is the start folder (the current directory when empty) and, when
// the user chose a folder, its path; true then. The root is rootPath when it
// is not empty, else the special folder of number specialFolder (0 desktop
// to 17 templates). Option bits 0 to 7 choose the browser's flags: only
// file-system folders, not below the domain, file-system ancestors,
// computers, printers, no new-folder button, the new dialog style, a status
// line with the selected path.
bool BrowseForFolderDialog(std::string& folder, HWND owner, const std::string& caption,
                           const std::string& rootPath, int32_t options, int32_t specialFolder);
