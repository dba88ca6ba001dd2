// Reading the SQL text argument and putting the values of embedded variables
// into it. Values are read straight from the variable table and quoted as
// SQL literals, so no text from outside the program can change the
// statement's shape or run program code.
#include "services/sql/sql_arguments.h"

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/operand_read.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/scrambler.h"
#include "core/settings.h"
#include "core/values.h"
#include "core/variables.h"

namespace {

// A character of a variable name inside an SQL statement: letters of
// Windows-1252 above 0xC0 count too.
bool IsSqlVarNameChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNumberType(unsigned char c) {
  return c == '%' || c == '&' || c == '!' || c == 0xB2 || c == 0xB3;
}

// The value of the simple variable name (as written) for the SQL text.
bool VariableLiteral(const std::string& name, std::string& literal) {
  const int32_t index = FindVarNewest(ScrambleName(UpcasedVarName(name)));
  if (index <= 0) {
    RaiseError(Err::VarNotDeclared, name);
    return false;
  }
  ReadSimpleVariable(index, EvalMode::Any);
  const TRPar& v = EvalResult;
  if (v.ValueType == VT_STRING || v.ValueType == VT_WIDESTRING) {
    literal = '\'';
    for (char c : v.Text) {
      literal += c;
      if (c == '\'') literal += '\'';
    }
    literal += "'";
    return true;
  }
  switch (v.ValueType) {
    case VT_INT64: IntToText(v.Int64Value, literal); break;
    case VT_SINGLE: SingleToText(v.SingleValue, literal); break;
    case VT_FLOAT: FloatToText(v.FloatValue, literal); break;
    case VT_INT:
    case VT_LONG: IntToText(v.IntValue, literal); break;
    default:
      RaiseError(Err::SqlStatementFault, "");
      return false;
  }
  return true;
}

}  // namespace

size_t PosOutsideSingleQuotes(char ch, const std::string& text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    else if (!quoted && text[i] == ch) return i + 1;
  }
  return 0;
}

bool SubstituteSqlVariables(const std::string& text, std::string& result) {
  result.clear();
  std::string rest = text;
  for (size_t p = PosOutsideSingleQuotes(':', rest); p > 0; p = PosOutsideSingleQuotes(':', rest)) {
    result.append(rest, 0, p - 1);
    size_t e = p;  // 0-based index of the character after the colon
    std::string name;
    bool done = false;
    for (; e < rest.size() && !done; ++e) {
      const unsigned char c = static_cast<unsigned char>(rest[e]);
      if (c == '$' || c == '%' || c == '&' || c == '!') {
        name += static_cast<char>(c);
        done = true;
      } else if (c == ';') {
        const char type = GetVarType(name);
        done = !name.empty() && (type == '$' || IsNumberType(static_cast<unsigned char>(type)));
        if (!done) break;
      } else if (IsSqlVarNameChar(c)) {
        name += static_cast<char>(c);
      } else {
        break;
      }
    }
    if (!done || name.empty() || !IsSqlVarNameChar(static_cast<unsigned char>(name[0]))) {
      RaiseError(Err::SqlStatementFault, "");
      return false;
    }
    std::string literal;
    if (!VariableLiteral(name, literal)) return false;
    result += literal;
    rest.erase(0, e);
  }
  result += rest;
  return true;
}

bool ReadSqlArgument(TFunctionCall& call, char terminator, std::string& sql) {
  sql = ReadStringArg(call, terminator);
  if (!Settings.SqlEmbedded) return true;
  std::string substituted;
  if (!SubstituteSqlVariables(sql, substituted)) return false;
  sql.swap(substituted);
  return true;
}
