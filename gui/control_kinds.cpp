// Telling the control kinds apart by window class name.
#include "gui/control_kinds.h"

#include "gui/handle_helpers.h"

// Tests the handle against a fixed table of names, in table order, and returns the kind of the
// first match.
ControlKind KindOfControl(int64_t handle) {
  if (handle == 0) return ControlKind::InternalList;
  struct TKindName {
    const char* Name;
    ControlKind Kind;
  };
  static const TKindName kinds[] = {
      {"LISTBOX", ControlKind::ListBox},         {"COMBOBOX", ControlKind::ComboBox},
      {"SYSLISTVIEW32", ControlKind::ListView},  {"SYSTREEVIEW32", ControlKind::TreeView},
      {"SYSTABCONTROL32", ControlKind::TabControl}, {"EDIT", ControlKind::Edit},
      {"RICHEDIT", ControlKind::RichEdit},       {"IMAGELIST", ControlKind::ImageList},
  };
  for (const TKindName& k : kinds)
    if (IsHandleKind(handle, k.Name)) return k.Kind;
  // No row matched; callers must handle this kind too, as MOVE.HANDLETOLIST does in its default
  // case by raising the wrong-window error.
  return ControlKind::Other;
}
