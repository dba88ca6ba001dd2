// Function calls in coded arguments: name rewrites and the call's head.
#include "compiler/function_coding.h"

#include "compiler/argument_coding.h"
#include "compiler/compiler_output.h"
#include "compiler/program_lookup.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/message_table.h"
#include "core/old_function_names.h"
#include "core/text_helpers.h"

namespace Compiler {

namespace {

constexpr int kProcAddrCode = ListedFunctionCode("PROCADDR");
constexpr char kMethodCode = FN_METHOD_CALL;
constexpr char kProcedureCode = FN_PROCEDURE_CALL;
constexpr char kImportedCode = FN_IMPORTED_CALL;
constexpr char kDefFunctionCode = static_cast<char>(FN_DEF_FUNCTION_CALL);

// The position of the ")" that closes the call whose arguments begin at
// `after`; the end of the text when there is none.
size_t ClosingBracket(const std::string& text, size_t after) {
  int depth = 0;
  for (size_t k = after; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"') {
      const size_t close = text.find('"', k + 1);
      if (close == std::string::npos) break;
      k = close;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return k;
      --depth;
    }
  }
  return text.size();
}

// ARRAY takes type words in its arguments; they become type letters. Only
// the call's own arguments are rewritten: the text before them is coded
// already. WIDESTRING goes before STRING so it keeps its own letter.
void CodeArrayTypeWords(std::string& text, size_t after) {
  static const char* const kWords[][2] = {
      {"WIDESTRING ", "W|"}, {"STRING ", "S|"}, {"LONGINT ", "L|"}, {"LONG ", "L|"},
      {"QUADINT ", "Q|"},    {"QUAD ", "Q|"},   {"INT64 ", "Q|"},   {"INTEGER ", "I|"},
      {"INT ", "I|"},        {"FLOAT ", "F|"},  {"DOUBLE ", "F|"},  {"SINGLE ", "E|"},
      {"MEMORY ", "M|"},     {"MEM ", "M|"},    {"HANDLE ", "H|"},  {"HASH ", "A|"},
      {"WIDE ", "W|"},       {"POINTER ", "H|"},
  };
  const size_t close = ClosingBracket(text, after);
  std::string arguments = text.substr(after, close - after);
  for (const auto& word : kWords) arguments = ReplaceTextIgnoreCase(arguments, word[0], word[1]);
  text.replace(after, close - after, arguments);
}

// PROCADDR: the first argument names a procedure; its head line's index is
// written as decimal digits and the scan goes on at the argument's comma.
void CodeProcAddr(std::string& text, size_t& after, std::string& out) {
  out += '@';
  out += static_cast<char>(kProcAddrCode);
  const size_t comma = text.find(',', after);
  if (comma == std::string::npos) CompileError(Err::TooFewParams, "");
  std::string procName;
  for (size_t k = after; k < comma; ++k)
    if (static_cast<unsigned char>(text[k]) > ' ') procName += text[k];
  procName = UpperCaseAscii(procName);
  if (!procName.empty() && procName[0] == '"')
    procName = procName.size() >= 2 ? procName.substr(1, procName.size() - 2) : std::string();
  const int32_t line = FindProcLine(procName);
  if (line > 0) out += std::to_string(line);
  after = comma;
}

// A method of an element of an array of objects: "@", 19 and the name up to
// its "#["; the subscript, the rest of the name and the ":" that replaces
// the "(" are coded as argument text.
void CodeElementMethod(const std::string& name, std::string& text, size_t nameStart,
                       size_t& after, std::string& out) {
  size_t rawStart = nameStart;
  while (rawStart < after && static_cast<unsigned char>(text[rawStart]) <= ' ') ++rawStart;
  const size_t hash = name.find("#[");
  const size_t part = hash == std::string::npos ? 1 : hash + 2;
  out += '@';
  out += kMethodCode;
  out += name.substr(0, part);
  text[after - 1] = ':';
  after = rawStart + part;
}

}  // namespace

void RewriteFunctionName(std::string& name, std::string& text, size_t after) {
  std::string inserted;
  if (OldFunctionForm(name, inserted)) text.insert(after, inserted);
  else if (name == "ARRAY") CodeArrayTypeWords(text, after);
}

void FunctionCode(const std::string& name, std::string& text, size_t nameStart, size_t& after,
                  std::string& out) {
  if (name.empty()) RaiseCompilerError(Err::UnknownFunction, "@");
  const int code = FunctionCodeOf(name);
  if (code == kProcAddrCode) {
    CodeProcAddr(text, after, out);
    return;
  }
  if (code >= 0) {
    out += '@';
    out += static_cast<char>(code);
    return;
  }
  // Of a DEF function and a procedure of the same name the one nearer the
  // start of the program is called, as the interpreter's scan meets it first.
  const int32_t defLine = FindDefFunctionLine(name);
  const int32_t procLine = FindProcLine(name);
  if (procLine > 0 && (defLine == 0 || procLine < defLine)) {
    out += std::string{'@', kProcedureCode} + EncodeTarget(static_cast<uint32_t>(procLine));
    return;
  }
  if (defLine > 0) {
    out += std::string{'@', kDefFunctionCode} + EncodeTarget(static_cast<uint32_t>(defLine));
    return;
  }
  // A subscript before the method name is coded like any argument text, so
  // this form is tested before the plain dotted name it also is.
  if (name.find("].") != std::string::npos) {
    CodeElementMethod(name, text, nameStart, after, out);
  } else if (name.find('.') != std::string::npos) {
    out += std::string{'@', kMethodCode} + name + ":";
  } else {
    out += std::string{'@', kImportedCode, '"'} + name + "\",";
  }
}

}  // namespace Compiler
