// The object context of member access.
#include "core/with_state.h"

std::string WithPrefix;
std::string MethodObject;
std::vector<std::string> WithStack(1);
int32_t WithDepth = 0;
