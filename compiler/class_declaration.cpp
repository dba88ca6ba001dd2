// The coding of CLASS declarations.
#include "compiler/class_declaration.h"

#include "compiler/compiler_output.h"
#include "compiler/program_lookup.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace Compiler {

// Splits the declaration at its first "=" and walks the members from comma to comma, rebuilding
// the text as it goes. Members ending in "@" are looked up as procedures of the class, so "tdog =
// age, #bark@" becomes "TDOG=AGE,BARK_12@" when FindProcLine gives 12 for "TDOG.BARK".
std::string CodeClassDeclaration(const std::string& args) {
  const size_t eq = args.find('=');
  if (eq == std::string::npos || Trim(args.substr(eq + 1)).empty())
    CompileError(Err::BadStructDefinition, args);
  const std::string className = UpperCaseAscii(Trim(args.substr(0, eq)));
  std::string coded = className + "=";
  const std::string members = args.substr(eq + 1);
  size_t from = 0;
  for (bool first = true;; first = false) {
    const size_t comma = members.find(',', from);
    std::string member = UpperCaseAscii(
        Trim(members.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
    // A doubled or trailing comma gives an empty member. Stopping here guarantees a character for
    // back() and member[0] below.
    if (member.empty()) CompileError(Err::BadStructDefinition, args);
    if (member.back() == '@') {
      // Only methods lose a leading type sign; data members keep theirs.
      if (member[0] == '#' || member[0] == '+' || member[0] == '-') member.erase(0, 1);
      const std::string method = member.substr(0, member.size() - 1);
      const int32_t line = FindProcLine(className + "." + method);
      if (line == 0) CompileError(Err::MethodMissing, className + "." + method);
      member = method + "_" + std::to_string(line) + "@";
    }
    if (!first) coded += ",";
    coded += member;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return coded;
}

}  // namespace Compiler
