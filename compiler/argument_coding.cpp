// Argument coding of one statement: operators, declaration type letters,
// system variables and DEF constants (pass A), then blanks, strings and
// function calls (pass B).
#include "compiler/argument_coding.h"

#include <array>
#include <cstring>

#include "compiler/compiler_output.h"
#include "compiler/function_coding.h"
#include "compiler/program_lookup.h"
#include "core/codes/code_names.h"
#include "core/compiled_code_file.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/operator_list.h"
#include "core/text_helpers.h"
#include "exec/split_statement.h"

namespace Compiler {

namespace {

constexpr char kOperatorMark = CodedOperatorMark;
constexpr char kDefMark = CodedDefMark;
constexpr char kKeepMark = '\xA7';

// The coded operators in the order they are replaced, from the operator
// list: the form the compiler replaces is the scanner's form with the blank
// before it that the operator needs ("AND " is replaced as " AND "). So the
// percent operators are operators only with a blank after them, as the
// interpreter reads them: "2*%ERROR" is 2 times the system variable %ERROR.
struct TOperatorCoding {
  char Source[OperatorFormBufferSize];
  char Letter;
  char Precedence;  // the digit
  bool IgnoreCase;  // a word, replaced in any letter case
};
constexpr auto kOperatorCodings = [] {
  std::array<TOperatorCoding, CodedOperatorCount()> codings{};
  for (const TOperator& op : OperatorList) {
    if (op.CodingStep == 0) continue;
    TOperatorCoding& c = codings[op.CodingStep - 1];
    size_t n = 0;
    if (op.BlankBefore) c.Source[n++] = ' ';
    for (size_t i = 0; i < op.Length; ++i) {
      const char ch = op.Text[i];
      c.Source[n++] = ch;
      if (ch >= 'A' && ch <= 'Z') c.IgnoreCase = true;
    }
    c.Letter = op.Letter;
    c.Precedence = char('0' + op.Precedence);
  }
  return codings;
}();

// Type words of VAR, DECLARE and PARAMETERS in the order they are replaced
// after a blank; TypeWordsAfterComma in the order after a comma.
struct TTypeWord {
  const char* Word;
  const char* Letter;
};
constexpr TTypeWord kTypeWordsAfterBlank[] = {
    {"STRING", "S|"}, {"LONGINT", "L|"}, {"LONG", "L|"},   {"QUADINT", "Q|"},
    {"QUAD", "Q|"},   {"INT64", "Q|"},   {"INTEGER", "I|"}, {"INT", "I|"},
    {"FLOAT", "F|"},  {"DOUBLE", "F|"},  {"SINGLE", "E|"},  {"MEMORY", "M|"},
    {"MEM", "M|"},    {"HANDLE", "H|"},  {"HASH", "A|"},    {"WIDE", "W|"},
    {"WIDESTRING", "W|"}, {"POINTER", "H|"},
};
constexpr TTypeWord kTypeWordsAfterComma[] = {
    {"STRING", "S|"}, {"LONGINT", "L|"}, {"LONG", "L|"},   {"QUADINT", "Q|"},
    {"QUAD", "Q|"},   {"INT64", "Q|"},   {"INTEGER", "I|"}, {"INT", "I|"},
    {"FLOAT", "F|"},  {"DOUBLE", "F|"},  {"SINGLE", "E|"},  {"MEMORY", "M|"},
    {"MEM", "M|"},    {"HANDLE", "H|"},  {"POINTER", "H|"}, {"HASH", "A|"},
    {"WIDE", "W|"},   {"WIDESTRING", "W|"},
};

bool IsTypeChar(char c) { return c == '$' || c == '%' || c == '&' || c == '!'; }

// Characters of a name after its type character (Windows-1252 umlauts).
bool IsSystemVarNameChar(char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return c != '\0' && std::strchr("_.\xC4\xD6\xDC\xE4\xF6\xFC\xDF", c) != nullptr;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when the text reads as a hexadecimal number of at most 64 bits.
bool IsHexNumber(const std::string& text) {
  if (text.empty() || text.size() > 16) return false;
  for (char c : text)
    if (!IsHexDigit(c)) return false;
  return true;
}

bool IsCallSeparator(char c) {
  static const char kSet[] = "'\"/)[\\]=?,;:-<>^*+`\xB4{|} \x15";
  return c != '\0' && std::strchr(kSet, c) != nullptr;
}

// A call's name cannot begin with a separator; only "[" may vanish with the
// subscript that IsCallName steps over. Saves the test at most positions.
bool MayBeginCall(char c) { return c == '[' || !IsCallSeparator(c); }

std::string CodeOperators(std::string text) {
  for (const TOperatorCoding& op : kOperatorCodings) {
    const std::string coded{kOperatorMark, op.Letter, op.Precedence, '|'};
    text = op.IgnoreCase ? ReplaceTextIgnoreCase(text, op.Source, coded)
                         : ReplaceOutsideQuotes(text, op.Source, coded);
  }
  return text;
}

std::string CodeDeclarationTypes(std::string text) {
  text = " " + text;
  for (const TTypeWord& t : kTypeWordsAfterBlank)
    text = ReplaceTextIgnoreCase(text, std::string(" ") + t.Word + " ", t.Letter);
  for (const TTypeWord& t : kTypeWordsAfterComma)
    text = ReplaceTextIgnoreCase(text, std::string(",") + t.Word + " ", std::string(",") + t.Letter);
  return text;
}

// Copies the string literal that begins at `pos` into out; error 238 when it
// is not closed.
size_t CopyStringLiteral(const std::string& text, size_t pos, std::string& out) {
  const size_t close = text.find('"', pos + 1);
  if (close == std::string::npos) CompileError(Err::StringEndMissing, "");
  out.append(text, pos, close - pos + 1);
  return close + 1;
}

// Pass A: string literals kept, names with a type character coded.
std::string CodeSystemVariables(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      i = CopyStringLiteral(text, i, out);
    } else if (IsTypeChar(c) && i + 1 < text.size() && IsSystemVarNameChar(text[i + 1])) {
      size_t end = i + 1;
      while (end < text.size() && IsSystemVarNameChar(text[end])) ++end;
      out += SystemVariableCode(UpperCaseAscii(text.substr(i, end - i)));
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// The position of the "(" that ends a call's name: the first one outside
// [ ]; npos when the text ends first.
size_t CallBracket(const std::string& text, size_t from) {
  int square = 0;
  for (size_t k = from; k < text.size(); ++k) {
    if (text[k] == '[') ++square;
    else if (text[k] == ']') --square;
    else if (text[k] == '(' && square <= 0) return k;
  }
  return std::string::npos;
}

// Pass B: blanks dropped, strings and coded operands kept, calls coded.
std::string CodeCalls(std::string text, bool callsAllowed) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsTypeChar(c) && i + 5 < text.size() && text[i + 1] == kDefMark) {
      out.append(text, i, 6);
      i += 6;
    } else if (c == kKeepMark && i + 3 < text.size() && text[i + 3] == '|') {
      out.append(text, i, 4);
      i += 4;
    } else if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '"') {
      i = CopyStringLiteral(text, i, out);
    } else if (callsAllowed && i + 1 < text.size() &&
               (c == '@' || (MayBeginCall(c) && IsCallName(text.substr(i))))) {
      const size_t nameStart = c == '@' ? i + 1 : i;
      const size_t bracket = CallBracket(text, nameStart);
      if (bracket == std::string::npos) CompileError(Err::FunctionArgMissing, "");
      size_t after = bracket + 1;
      std::string name = UpperCaseAscii(Trim(text.substr(nameStart, bracket - nameStart)));
      RewriteFunctionName(name, text, after);
      FunctionCode(name, text, nameStart, after, out);
      i = after;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string ReplaceTextIgnoreCase(const std::string& text, const std::string& search,
                                  const std::string& replacement) {
  if (search.empty()) return text;
  const std::string wanted = UpperCaseAscii(search);
  std::string out, rest = text;
  for (;;) {
    const int p = PosOutsideQuotes(wanted, UpperCaseAscii(rest));
    if (p == 0) break;
    out.append(rest, 0, p - 1);
    out += replacement;
    rest.erase(0, p - 1 + search.size());
  }
  return out + rest;
}

std::string SystemVariableCode(const std::string& name) {
  const int code = SysvarCodeOf(name);
  if (code >= 0) return std::string{name[0], static_cast<char>(code)};
  if (name[0] == '$' && IsHexNumber(name.substr(1))) return name;
  const int32_t line = FindDefConstantLine(name);
  if (line > 0) return std::string{name[0], kDefMark} + EncodeTarget(static_cast<uint32_t>(line));
  return name;
}

bool IsCallName(const std::string& text) {
  // Quick answer for the many positions with no bracket after them.
  if (text.find('(') == std::string::npos) return false;
  std::string s = text;
  for (;;) {
    const size_t open = s.find('[');
    const size_t close = s.find("].");
    if (open == std::string::npos || close == std::string::npos || open > close) break;
    s.erase(open, close - open + 1);
  }
  const size_t bracket = s.find('(');
  if (bracket == std::string::npos || bracket == 0) return false;
  const std::string name = Trim(s.substr(0, bracket));
  for (char c : name)
    if (IsCallSeparator(c)) return false;
  return true;
}

std::string TokenizeArguments(const std::string& args, const std::string& keyword, int code) {
  if (args.empty()) return std::string();
  CheckBrackets(args);
  // The report ends the compiler; it returns only at a lowered error level.
  if (ErrorNumber != 0) FinishCompiler(2);
  std::string text = CodeOperators(args);
  if (code == STMT_VAR || code == STMT_DECLARE || code == STMT_PARAMETERS) text = CodeDeclarationTypes(text);
  text = CodeSystemVariables(text);
  return CodeCalls(text, keyword != "STRUCT" && keyword != "CLASS");
}

}  // namespace Compiler
