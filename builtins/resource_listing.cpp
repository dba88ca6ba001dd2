// Resource listings of modules and .RES images into a tree view or the
// internal string list.
#include "builtins/resource_listing.h"

#include <commctrl.h>

#include <cstdio>

#include "builtins/res_files.h"
#include "gui/string_list.h"

HWND ResourceTreeView = nullptr;

namespace {

// A type or name of the system's enumeration as the .RES reader holds it.
TResId IdOf(LPCSTR pointer) {
  TResId id;
  if (IS_INTRESOURCE(pointer)) {
    id.IsNumber = true;
    id.Number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
  } else {
    id.Name = pointer;
  }
  return id;
}

// The type's text: "03: RT_ICON" in a tree node, "03:RT_ICON" in a list line.
std::string TypeText(const TResId& type, bool tree) {
  if (!type.IsNumber) return type.Name;
  char text[64];
  std::snprintf(text, sizeof text, tree ? "%.2d: %s" : "%.2d:%s", static_cast<int>(type.Number),
                ResourceTypeName(type.Number).c_str());
  return text;
}

void AddTypeNode(const TResId& type, HTREEITEM& typeNode) {
  if (ResourceTreeView) typeNode = InsertResourceTreeNode(nullptr, TypeText(type, true), 1, 0);
}

void AddNameNode(HTREEITEM typeNode, const TResId& name, HTREEITEM& nameNode) {
  if (ResourceTreeView) nameNode = InsertResourceTreeNode(typeNode, ResIdText(name), 1, 0);
}

// One resource in one language: a language node, or a line of the list (a
// full list drops it).
void AddLanguage(HTREEITEM nameNode, const TResId& type, const TResId& name, uint16_t language,
                 uintptr_t value) {
  const std::string languageName = ResourceLanguageName(language);
  if (ResourceTreeView) {
    InsertResourceTreeNode(nameNode, languageName, 0, static_cast<LPARAM>(value));
    return;
  }
  AddListItem(TypeText(type, false) + "|" + ResIdText(name) + "|" + std::to_string(language) +
              ":" + languageName + "|" + std::to_string(static_cast<unsigned long long>(value)));
}

// The state of one module listing while the enumeration calls back.
struct TModuleWalk {
  int TypeFilter = 0;
  TResId Type, Name;
  HTREEITEM TypeNode = nullptr, NameNode = nullptr;
};

// The enumeration callbacks never let an exception reach the system.
BOOL CALLBACK OnLanguage(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
  try {
    auto& walk = *reinterpret_cast<TModuleWalk*>(param);
    const HRSRC found = FindResourceExA(module, type, name, language);
    AddLanguage(walk.NameNode, walk.Type, walk.Name, language, reinterpret_cast<uintptr_t>(found));
  } catch (...) {
  }
  return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  try {
    auto& walk = *reinterpret_cast<TModuleWalk*>(param);
    walk.Name = IdOf(name);
    AddNameNode(walk.TypeNode, walk.Name, walk.NameNode);
    EnumResourceLanguagesA(module, type, name, OnLanguage, param);
  } catch (...) {
  }
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR param) {
  try {
    auto& walk = *reinterpret_cast<TModuleWalk*>(param);
    walk.Type = IdOf(type);
    if (walk.TypeFilter != 0 && (!walk.Type.IsNumber || walk.Type.Number != walk.TypeFilter))
      return TRUE;
    AddTypeNode(walk.Type, walk.TypeNode);
    EnumResourceNamesA(module, type, OnName, param);
  } catch (...) {
  }
  return TRUE;
}

// Numbers compare as numbers, names as texts; a number never equals a name.
bool SameId(const TResId& a, const TResId& b) {
  if (a.IsNumber != b.IsNumber) return false;
  return a.IsNumber ? a.Number == b.Number : a.Name == b.Name;
}

}  // namespace

HTREEITEM InsertResourceTreeNode(HTREEITEM parent, const std::string& text, int children,
                                 LPARAM value) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = nullptr;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = const_cast<char*>(text.c_str());
  insert.item.cchTextMax = static_cast<int>(text.size() + 1);
  insert.item.cChildren = children;
  insert.item.lParam = value;
  return reinterpret_cast<HTREEITEM>(
      SendMessageA(ResourceTreeView, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::string ResourceLanguageName(uint16_t language) {
  if (language == 0) return "Language Neutral";
  char name[256] = "";
  GetLocaleInfoA(MAKELCID(language, SORT_DEFAULT), LOCALE_SNATIVELANGNAME, name, sizeof name);
  return name;
}

bool ListModuleResources(HMODULE module, int typeFilter, HWND treeView) {
  ResourceTreeView = treeView;
  TModuleWalk walk;
  walk.TypeFilter = typeFilter;
  return EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&walk)) != FALSE;
}

bool ListResImageResources(const uint8_t* image, size_t size, int typeFilter, HWND treeView) {
  ResourceTreeView = treeView;
  if (!HasEmptyFirstEntry(image, size)) return false;
  HTREEITEM typeNode = nullptr, nameNode = nullptr;
  const TResEntry* previous = nullptr;
  const std::vector<TResEntry> entries = ReadResEntries(image, size);
  for (const TResEntry& entry : entries) {
    const bool newType = previous == nullptr || !SameId(entry.Type, previous->Type);
    if (newType) AddTypeNode(entry.Type, typeNode);
    if (newType || !SameId(entry.Name, previous->Name)) AddNameNode(typeNode, entry.Name, nameNode);
    AddLanguage(nameNode, entry.Type, entry.Name, entry.Language,
                reinterpret_cast<uintptr_t>(image + entry.Offset));
    previous = &entry;
  }
  return true;
}
