// Rewrites of older statement forms and of CLASS declarations.
#include "compiler/class_declaration.h"

#include "compiler/compiler_output.h"
#include "compiler/program_lookup.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace Compiler {

namespace {

// An older statement that became a call: keyword, the call's text before
// the argument text, and whether ">" (dBase definitions) or "=" (list
// items) outside strings separate arguments in the old form.
struct TCallForm {
  const char* Keyword;
  const char* Head;
  char OldSeparator;
};
constexpr TCallForm kCallForms[] = {
    {"CHARSET", "Set(\"Charset\", ", 0},
    {"MESSAGEBOX", "MessageBox(", 0},
    {"SETTRUECOLOR", "Set(\"TrueColor\", ", 0},
    {"SETDBMEMOWIDTH", "Set(\"DBMemoWidth\", ", 0},
    {"SETAUTOPAINT", "Set(\"AutoPaint\", ", 0},
    {"SQLSETDEL", "Set(\"SQLDel\", ", 0},
    {"SQLSETNULL", "Set(\"SQLNull\", ", 0},
    {"NUMWIDTH", "Set(\"NumWidth\", ", 0},
    {"STRWIDTH", "Set(\"StrWidth\", ", 0},
    {"DECIMALS", "Set(\"Decimals\", ", 0},
    {"FILEMODE", "Set(\"Filemode\", ", 0},
    {"DBCREATE", "db(\"Create\", ", '>'},
    {"DBCREATEINDEX", "db(\"CreateIndex\", ", '>'},
    {"ORIENTATION", "Set(\"Orientation\", ", 0},
    {"SQLEXEC", "db(\"SQLExec\", ", 0},
    {"SQLDONE", "db(\"SQLDone\", ", 0},
    {"SETERRORLEVEL", "Set(\"ErrorLevel\", ", 0},
    {"LISTBOXITEM$", "ReplaceString(0, ", '='},
    {"ADDSTRING", "AddString(0, ", 0},
};

// "LIST$ n = v" becomes "LET _SYSLIST$[n] = v".
std::string ListElementAssignment(char type, const std::string& args) {
  std::string text = args;
  const int equals = PosTopLevel('=', text);
  if (equals > 0) text.insert(static_cast<size_t>(equals - 1), "]");
  return std::string("_SYSLIST") + type + "[" + text;
}

}  // namespace

void RewriteOldStatement(std::string& keyword, std::string& args) {
  for (const TCallForm& form : kCallForms) {
    if (keyword != form.Keyword) continue;
    std::string rest = args;
    if (form.OldSeparator != 0)
      rest = ReplaceOutsideQuotes(rest, std::string(1, form.OldSeparator), ",");
    keyword = "@";
    args = form.Head + rest + ")";
    return;
  }
  if (keyword == "SETCURSEL") {
    keyword = "@";
    args = "Selectstring(" + args + ", \"\")";
  } else if (keyword.size() == 4 && keyword.rfind("DIM", 0) == 0 &&
             std::string("$%&!").find(keyword[3]) != std::string::npos) {
    args = std::string("_SYSList") + keyword[3] + "[], " + args;
    keyword = "SETSIZE";
  } else if (keyword.size() == 5 && keyword.rfind("LIST", 0) == 0 &&
             std::string("$%&!").find(keyword[4]) != std::string::npos) {
    args = ListElementAssignment(keyword[4], args);
    keyword = "LET";
  }
}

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
    if (member.empty()) CompileError(Err::BadStructDefinition, args);
    if (member.back() == '@') {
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
