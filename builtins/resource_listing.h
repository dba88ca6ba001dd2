// Listing the resources of a loaded module or of a .RES image held in memory:
// as a three-level tree (type, name, language) in a tree-view control, or as
// one line per resource in the internal string list.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The tree view a listing fills; nullptr means the internal list. Set by each
// listing and kept while the system's enumeration calls back.
extern HWND ResourceTreeView;

// Inserts a node under parent (nullptr: at the top level) with the text, the
// children flag and the item value; returns the new node.
HTREEITEM InsertResourceTreeNode(HTREEITEM parent, const std::string& text, int children,
                                 LPARAM value);

// "Language Neutral" for 0, else the language's native name.
std::string ResourceLanguageName(uint16_t language);

// Lists the module's resources by the system's enumeration of types, names
// and languages; typeFilter 0 lists every type, n only the numbered type n.
// The result is the success of the type enumeration.
bool ListModuleResources(HMODULE module, int typeFilter, HWND treeView);

// Lists every entry of the image in file order (the type filter is not
// applied). False when the image has no empty first entry.
bool ListResImageResources(const uint8_t* image, size_t size, int typeFilter, HWND treeView);
