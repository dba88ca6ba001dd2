// The table of old function names. Each row is tried in turn on the name
// the rows before it left.
#include "core/old_function_names.h"

#include <cstring>

namespace {

// Puts the quoted word and a comma in front of the argument text.
void PrependQuoted(std::string& args, const std::string& word) {
  args.insert(0, "\"" + word + "\",");
}

bool InList(const std::string& word, const char* const* list) {
  for (; *list; ++list)
    if (word == *list) return true;
  return false;
}

// A family row: the name is the family word followed by one of the members.
bool FamilyMember(const std::string& name, const char* family, const char* const* members,
                  std::string& member) {
  const size_t n = std::strlen(family);
  if (name.size() <= n || name.compare(0, n, family) != 0) return false;
  member = name.substr(n);
  return InList(member, members);
}

const char* const MoveToHandle[] = {"LISTTOEDIT", "LISTTOCHOICE", "LISTTOLIST", nullptr};
const char* const MoveMembers[] = {"ARRTOLIST", "LISTTOARR",   "STRTOLIST",    "LISTTOSTR",
                                   "LISTTOMEM", "MEMTOLIST",   "LISTTOHANDLE", "HANDLETOLIST",
                                   nullptr};
const char* const CreateKinds[] = {"WINDOW",   "TEXT",          "EDIT",      "MULTIEDIT",
                                   "DIALOG",   "EXTDIALOG",     "VSCROLL",   "HSCROLL",
                                   "CHOICEBOX", "SORTEDLISTBOX", "LISTBOX",   "ICON",
                                   "GROUPBOX", "BUTTON",        "DEFBUTTON", "CHECKBOX",
                                   "RADIOBUTTON", "FONT",       nullptr};
const char* const DbMembers[] = {"APPENDBLANK", "BROWSE",  "CLOSE",     "DELETE",  "EDIT",
                                 "FIND",        "GET$",    "GETFIELD$", "GETMEMO", "GO",
                                 "INDEX",       "OPEN",    "PACK",      "PUT",     "PUTFIELD",
                                 "PUTMEMO",     "PUTREC",  "SEEK",      "UNDELETE", "USE",
                                 nullptr};

}  // namespace

void RewriteOldFunctionName(std::string& name, std::string& args) {
  // Only names that can be old forms go further; most calls stop here.
  const char c = name.empty() ? 0 : name[0];
  if (c != 'M' && c != 'C' && c != 'D' && c != 'S' && c != 'T' && c != 'L') return;
  std::string member;
  if (FamilyMember(name, "MOVE", MoveToHandle, member)) {
    name = "MOVE";
    PrependQuoted(args, "LISTTOHANDLE");
  }
  if (FamilyMember(name, "MOVE", MoveMembers, member)) {
    name = "MOVE";
    PrependQuoted(args, member);
  }
  if (FamilyMember(name, "CREATE", CreateKinds, member)) {
    name = "CREATE";
    PrependQuoted(args, member);
  }
  if (FamilyMember(name, "DB", DbMembers, member)) {
    name = "DB";
    PrependQuoted(args, member);
  }
  if (name == "SQLINIT") {
    name = "DB";
    PrependQuoted(args, "SQLINIT");
  }
  if (name == "DATE$") {
    name = "DT";
    PrependQuoted(args, "GETDATE");
  }
  if (name == "TIME$") {
    name = "DT";
    PrependQuoted(args, "GETTIME");
  }
  if (name == "LISTBOXITEM$") {
    name = "GETSTRING$";
    args.insert(0, "0,");
  }
  if (name.size() == 5 && name.compare(0, 4, "LIST") == 0 &&
      (name[4] == '$' || name[4] == '%' || name[4] == '&' || name[4] == '!')) {
    const std::string type(1, name[4]);
    name = "_SYSLIST";
    PrependQuoted(args, type);
  }
}
