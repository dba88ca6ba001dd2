// The older statement forms, rewritten into the statements that replace
// them: calls of the SET and DB families and of the list functions run as
// "@" statements, and the hidden lists of DIM$ ... and LIST$ ... as SETSIZE
// and LET on the arrays _SYSLIST$, _SYSLIST%, _SYSLIST& and _SYSLIST!.
#include <string_view>

#include "core/declarations.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "interpreter/keyword_dispatch.h"

namespace {

enum class ArgPrep : uint8_t {
  None,
  GreaterToComma,     // every ">" outside strings becomes ","
  EqualsToComma,      // every "=" outside strings becomes ","
  EmptyTextAppended,  // ", " and an empty string literal follow the arguments
};

struct TOldForm {
  std::string_view Keyword;
  const char* Function;
  const char* FirstArg;  // written before the arguments
  ArgPrep Prep;
};

constexpr TOldForm OldForms[] = {
    {"CHARSET", "Set", "\"Charset\", ", ArgPrep::None},
    {"MESSAGEBOX", "MessageBox", "", ArgPrep::None},
    {"SETTRUECOLOR", "Set", "\"TrueColor\", ", ArgPrep::None},
    {"SETDBMEMOWIDTH", "Set", "\"DBMEMOWIDTH\", ", ArgPrep::None},
    {"SETAUTOPAINT", "Set", "\"AutoPaint\", ", ArgPrep::None},
    {"SQLSETDEL", "Set", "\"SQLDel\", ", ArgPrep::None},
    {"SQLSETNULL", "Set", "\"SQLNull\", ", ArgPrep::None},
    {"NUMWIDTH", "Set", "\"NumWidth\", ", ArgPrep::None},
    {"STRWIDTH", "Set", "\"StrWidth\", ", ArgPrep::None},
    {"DECIMALS", "Set", "\"Decimals\", ", ArgPrep::None},
    {"FILEMODE", "Set", "\"Filemode\", ", ArgPrep::None},
    {"DBCREATE", "db", "\"Create\", ", ArgPrep::GreaterToComma},
    {"DBCREATEINDEX", "db", "\"CreateIndex\", ", ArgPrep::GreaterToComma},
    {"ORIENTATION", "Set", "\"Orientation\", ", ArgPrep::None},
    {"SQLEXEC", "db", "\"SQLExec\", ", ArgPrep::None},
    {"SQLDONE", "db", "\"SQLDone\", ", ArgPrep::None},
    {"SETERRORLEVEL", "Set", "\"ErrorLevel\", ", ArgPrep::None},
    {"LISTBOXITEM$", "ReplaceString", "0, ", ArgPrep::EqualsToComma},
    {"ADDSTRING", "AddString", "0, ", ArgPrep::None},
    {"SETCURSEL", "Selectstring", "", ArgPrep::EmptyTextAppended},
};

// "DIM$" and the like: the type character of the hidden list, or 0.
char HiddenListType(std::string_view keyword, std::string_view word) {
  if (keyword.size() != word.size() + 1 || keyword.substr(0, word.size()) != word) return 0;
  const char t = keyword.back();
  return t == '$' || t == '%' || t == '&' || t == '!' ? t : 0;
}

void RewriteAsCall(const TOldForm& form) {
  std::string args = Trim(StatementArgs);
  if (form.Prep == ArgPrep::GreaterToComma) args = ReplaceOutsideQuotes(args, ">", ",");
  if (form.Prep == ArgPrep::EqualsToComma) args = ReplaceOutsideQuotes(args, "=", ",");
  std::string call = form.Function;
  call += '(';
  call += form.FirstArg;
  call += args;
  if (form.Prep == ArgPrep::EmptyTextAppended) call += ", \"\"";
  call += ')';
  StatementArgs = std::move(call);
  StatementKeyword = "@";
}

}  // namespace

bool IsOldStatementForm(std::string_view keyword) {
  if (keyword.size() < 4 || keyword[0] < 'A' || keyword[0] > 'Z') return false;
  for (const TOldForm& form : OldForms)
    if (keyword == form.Keyword) return true;
  return HiddenListType(keyword, "DIM") != 0 || HiddenListType(keyword, "LIST") != 0;
}

void RewriteOldStatement() {
  const std::string_view keyword = StatementKeyword;
  // Every old keyword is longer than three characters and upper case.
  if (keyword.size() < 4 || keyword[0] < 'A' || keyword[0] > 'Z') return;
  for (const TOldForm& form : OldForms) {
    if (keyword == form.Keyword) {
      RewriteAsCall(form);
      return;
    }
  }
  if (const char t = HiddenListType(keyword, "DIM")) {
    DeclareDynArray(std::string("_SYSLIST") + t, t);
    StatementArgs = std::string("_SYSList") + t + "[], " + Trim(StatementArgs);
    StatementKeyword = "SETSIZE";
    return;
  }
  if (const char t = HiddenListType(keyword, "LIST")) {
    std::string args = StatementArgs;
    const int p = PosTopLevel('=', args);
    if (p > 0) args.insert(size_t(p - 1), 1, ']');
    StatementArgs = std::string("_SYSLIST") + t + "[" + args;
    StatementKeyword = "LET";
  }
}
