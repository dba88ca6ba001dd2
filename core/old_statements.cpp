// The rewriter of the older statement forms of core/codes/old_statements.def:
// calls of the SET and DB families and of the list functions run as "@"
// statements, and the hidden lists of DIM$ ... and LIST$ ... as SETSIZE and
// LET on the arrays _SYSLIST$, _SYSLIST%, _SYSLIST& and _SYSLIST!.
#include "core/old_statements.h"

#include <cstdint>

#include "core/text_helpers.h"

namespace {

enum class ArgPrep : uint8_t { None, GreaterToComma, EqualsToComma, EmptyTextAppended };
enum class ListForm : uint8_t { SizeStatement, ElementAssignment };

struct TOldForm {
  std::string_view Keyword;
  const char* Function;
  const char* FirstArg;  // written before the arguments
  ArgPrep Prep;
};

constexpr TOldForm OldForms[] = {
#define OLD_CALL(keyword, function, first, preparation) \
  {keyword, function, first, ArgPrep::preparation},
#include "core/codes/old_statements.def"
};

struct TListForm {
  std::string_view Word;
  const char* Keyword;
  const char* Spelling;  // the array's name as the new statement writes it
  ListForm Form;
};

constexpr TListForm ListForms[] = {
#define OLD_LIST_FORM(word, keyword, spelling, form) {word, keyword, spelling, ListForm::form},
#include "core/codes/old_statements.def"
};

struct THiddenList {
  const char* Name;
  std::string_view Types;
};
constexpr THiddenList HiddenList = {
#define HIDDEN_LIST(name, types) name, types
#include "core/codes/old_statements.def"
};

// "DIM$" and the like: the list form and the type character, or null.
const TListForm* FindListForm(std::string_view keyword, char& type) {
  for (const TListForm& form : ListForms) {
    if (keyword.size() != form.Word.size() + 1 || keyword.substr(0, form.Word.size()) != form.Word)
      continue;
    type = keyword.back();
    if (HiddenList.Types.find(type) != std::string_view::npos) return &form;
  }
  return nullptr;
}

// Every old keyword is longer than three characters and upper case.
bool MayBeOld(std::string_view keyword) {
  return keyword.size() >= 4 && keyword[0] >= 'A' && keyword[0] <= 'Z';
}

void RewriteAsCall(const TOldForm& form, std::string& keyword, std::string& args) {
  std::string rest = Trim(args);
  if (form.Prep == ArgPrep::GreaterToComma) rest = ReplaceOutsideQuotes(rest, ">", ",");
  if (form.Prep == ArgPrep::EqualsToComma) rest = ReplaceOutsideQuotes(rest, "=", ",");
  std::string call = form.Function;
  call += '(';
  call += form.FirstArg;
  call += rest;
  if (form.Prep == ArgPrep::EmptyTextAppended) call += ", \"\"";
  call += ')';
  args = std::move(call);
  keyword = "@";
}

}  // namespace

std::string_view HiddenListTypes() { return HiddenList.Types; }

std::string HiddenListName(char type) { return std::string(HiddenList.Name) + type; }

std::string HiddenListName(std::string_view typeText) {
  return std::string(HiddenList.Name) + std::string(typeText);
}

bool IsOldStatementForm(std::string_view keyword) {
  if (!MayBeOld(keyword)) return false;
  for (const TOldForm& form : OldForms)
    if (keyword == form.Keyword) return true;
  char type = 0;
  return FindListForm(keyword, type) != nullptr;
}

char OldStatementSizedList(std::string_view keyword) {
  if (!MayBeOld(keyword)) return 0;
  char type = 0;
  const TListForm* form = FindListForm(keyword, type);
  return form && form->Form == ListForm::SizeStatement ? type : 0;
}

void RewriteOldStatement(std::string& keyword, std::string& args) {
  if (!MayBeOld(keyword)) return;
  for (const TOldForm& form : OldForms) {
    if (keyword == form.Keyword) {
      RewriteAsCall(form, keyword, args);
      return;
    }
  }
  char type = 0;
  const TListForm* form = FindListForm(keyword, type);
  if (!form) return;
  if (form->Form == ListForm::SizeStatement) {
    args = std::string(form->Spelling) + type + "[], " + Trim(args);
  } else {
    std::string text = args;
    const int p = PosTopLevel('=', text);
    if (p > 0) text.insert(size_t(p - 1), 1, ']');
    args = std::string(form->Spelling) + type + "[" + text;
  }
  keyword = form->Keyword;
}
