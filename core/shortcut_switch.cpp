// The shortcut test switch, read from the environment at start-up.
#include "core/shortcut_switch.h"

#include <cstdlib>
#include <cstring>

bool TakeShortcuts = [] {
  const char* value = std::getenv("TOLMIC_SHORTCUTS");
  return !(value && std::strcmp(value, "0") == 0);
}();
