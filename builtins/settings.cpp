// The settings store.
#include "builtins/settings.h"

TSettings Settings;
