// The kind of control a handle names, from its window class, for the item
// functions that act differently on each kind; handle 0 is the internal
// string list.
#pragma once
#include <cstdint>

enum class ControlKind { InternalList, ListBox, ComboBox, ListView, TreeView, TabControl, Edit, RichEdit, ImageList, Other };

ControlKind KindOfControl(int64_t handle);

// Edit fields and rich edit fields alike.
inline bool IsEditKind(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::RichEdit; }
