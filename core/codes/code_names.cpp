// Name and code tables of the three name spaces, built from the code lists.
#include "core/codes/code_names.h"

namespace {

struct TCodeName {
  const char* Name;
  int Code;
  bool Named;  // false: a code that stands for no name; its text is never looked up
};

constexpr TCodeName StatementNames[] = {
#define STATEMENT(id, name, code, handler) {name, code, true},
#define CODE_STATEMENT(id, text, code) {text, code, false},
#include "core/codes/statements.def"
};

constexpr TCodeName FunctionNames[] = {
#define FUNCTION(name, code, handler) {name, code, true},
#define OLD_FUNCTION(name, code) {name, code, true},
#include "core/codes/functions.def"
};

// Code 0 marks a name without a code: it is neither found nor named.
constexpr TCodeName SysvarNames[] = {
#define SYSVAR(name, code, handler) {name, code, code != 0},
#include "core/codes/sysvars.def"
};

template <size_t N>
int CodeOf(const TCodeName (&table)[N], std::string_view name) {
  for (const TCodeName& entry : table)
    if (entry.Named && name == entry.Name) return entry.Code;
  return -1;
}

template <size_t N>
const char* NameOf(const TCodeName (&table)[N], int code) {
  if (code <= 0) return nullptr;
  for (const TCodeName& entry : table)
    if (entry.Code == code) return entry.Name;
  return nullptr;
}

}  // namespace

int StatementCodeOf(std::string_view keyword) { return CodeOf(StatementNames, keyword); }
int FunctionCodeOf(std::string_view name) { return CodeOf(FunctionNames, name); }
int SysvarCodeOf(std::string_view name) { return CodeOf(SysvarNames, name); }

const char* StatementNameOf(int code) { return NameOf(StatementNames, code); }
const char* FunctionNameOf(int code) { return NameOf(FunctionNames, code); }
const char* SysvarNameOf(int code) { return NameOf(SysvarNames, code); }
