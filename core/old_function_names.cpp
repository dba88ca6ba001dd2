// The rewriter of the old function names of core/codes/old_functions.def.
#include "core/old_function_names.h"

#include <string_view>

namespace {

// Turns old function names into current calls using two constant tables filled from one definition
// list. OldFunctionForm filters by first character, then tries family and member pairs, then whole
// names, so a pair wins if both match. RewriteOldFunctionName puts the returned text before the
// arguments.
struct TOldMember {
  std::string_view Family;
  std::string_view Member;
  const char* Called;
};
constexpr TOldMember OldMembers[] = {
#define OLD_MEMBER(family, member, called) {family, member, called},
#include "core/codes/old_functions.def"
};

struct TOldName {
  std::string_view Name;
  const char* Becomes;
  const char* First;
};
constexpr TOldName OldNames[] = {
#define OLD_NAME(name, becomes, first) {name, becomes, first},
#include "core/codes/old_functions.def"
};

// The first characters of the old names: most calls stop at this test.
struct TFirstChars {
  bool Is[256] = {};
  constexpr TFirstChars() {
    for (const TOldMember& row : OldMembers) Is[static_cast<unsigned char>(row.Family[0])] = true;
    for (const TOldName& row : OldNames) Is[static_cast<unsigned char>(row.Name[0])] = true;
  }
};
constexpr TFirstChars FirstChars;

}  // namespace

bool OldFunctionForm(std::string& name, std::string& inserted) {
  if (name.empty() || !FirstChars.Is[static_cast<unsigned char>(name[0])]) return false;
  const std::string_view n = name;
  for (const TOldMember& row : OldMembers) {
    if (n.size() > row.Family.size() && n.substr(0, row.Family.size()) == row.Family &&
        n.substr(row.Family.size()) == row.Member) {
      // n views name's own characters, so it must not be read after this assignment.
      name = row.Family;
      inserted = std::string("\"") + row.Called + "\",";
      return true;
    }
  }
  for (const TOldName& row : OldNames) {
    if (n == row.Name) {
      name = row.Becomes;
      // First goes in exactly as listed, while the member case adds quotes and a comma, so a row
      // must carry any separator it needs.
      inserted = row.First;
      return true;
    }
  }
  return false;
}

void RewriteOldFunctionName(std::string& name, std::string& args) {
  std::string inserted;
  if (OldFunctionForm(name, inserted)) args.insert(0, inserted);
}
