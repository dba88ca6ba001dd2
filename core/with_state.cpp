// The object context of member access.
#include "core/with_state.h"

#include "core/text_helpers.h"

std::string WithPrefix;
std::string MethodObject;
// Starts with one unused entry, so that WithDepth itself is the index of the newest saved prefix.
std::vector<std::string> WithStack(1);
int32_t WithDepth = 0;

std::string SpellCallerMembers(const std::string& arguments, const std::string& callerPrefix) {
  return ReplaceAll(arguments, "*.", callerPrefix + ".");
}
