// The object context of member access.
#include "core/with_state.h"

std::string WithPrefix;
std::string MethodObject;
