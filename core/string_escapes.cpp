// Expanding the escapes of string literals.
#include "core/string_escapes.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/values.h"
#include "core/variables.h"

namespace {

char DecimalSeparator() {
  static const char separator = [] {
    char buf[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 0 && buf[0])
      return buf[0];
    return '.';
  }();
  return separator;
}

void AppendNarrowed(const std::wstring& wide, std::string& out) {
  if (wide.empty()) return;
  const int length = static_cast<int>(wide.size());
  const int needed =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return;
  const size_t start = out.size();
  out.resize(start + size_t(needed));
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, out.data() + start, needed, nullptr, nullptr);
}

// Appends the value of the simple variable at index as text.
void AppendVariableText(int32_t index, std::string& out) {
  const TVar& var = VarTable[size_t(index)];
  const TValueCell& cell = *var.Cell;
  switch (var.TypeChar) {
    case TypeChar::String: out += cell.Str.Get(); break;
    case TypeChar::Wide: AppendNarrowed(cell.Wide, out); break;
    case TypeChar::Int:
    case TypeChar::Long: out += std::to_string(cell.Int); break;
    case TypeChar::Quad: out += std::to_string(cell.Quad); break;
    case TypeChar::Float: out += FloatToGeneralText(cell.Float, 15); break;
    case TypeChar::Single: out += FloatToGeneralText(cell.Single, 7); break;
    default: break;
  }
}

// Looks a name up in the current frame with the error level held at -1, so
// a failed lookup is recorded and logged but never stops the program.
// Returns the index of a simple variable, or 0.
int32_t FindInsertedVariable(const std::string& name) {
  const int32_t savedLevel = Settings.ErrorLevel;
  Settings.ErrorLevel = -1;
  std::string text = name;
  const uint8_t savedFlag = LastItemFlag;
  TFindeVar found;
  FindVariable(text, found);
  LastItemFlag = savedFlag;
  Settings.ErrorLevel = savedLevel;
  return (found.Index > 0 && !found.IsArray) ? found.Index : 0;
}

void RaiseBadEscape(bool strict, char after) {
  if (!strict) return;
  std::string detail = "\\";
  if (after) detail += after;
  RaiseError(Err::BadEscape, detail);
}

bool IsInsertionStop(char c) { return c == '!' || c == '$' || c == '%' || c == '&' || c == ';'; }

}  // namespace

std::string FloatToGeneralText(double value, int precision) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : std::to_string(value);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
  // buf: [-]d.ddddde[+-]xx
  const char* p = buf;
  std::string digits;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int pointPos = exponent + 1;  // value = 0.digits * 10^pointPos
  std::string out = negative ? "-" : "";
  const char sep = DecimalSeparator();
  if (pointPos > precision || pointPos < -3) {
    out += digits[0];
    if (digits.size() > 1) {
      out += sep;
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (pointPos <= 0) {
    out += '0';
    out += sep;
    out.append(size_t(-pointPos), '0');
    out += digits;
    return out;
  }
  if (digits.size() <= size_t(pointPos)) {
    out += digits;
    out.append(size_t(pointPos) - digits.size(), '0');
    return out;
  }
  out.append(digits, 0, size_t(pointPos));
  out += sep;
  out.append(digits, size_t(pointPos), std::string::npos);
  return out;
}

void ExpandEscapes(const std::string& text, std::string& out) {
  out.clear();
  const bool strict = Settings.Escape >= 2;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c != '\\' || i + 1 >= n) {
      out += c;
      ++i;
      continue;
    }
    const char e = text[i + 1];
    switch (e) {
      case 'n': out += "\r\n"; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'z': out += '\0'; break;
      case 'q': out += '"'; break;
      case '\\': out += '\\'; break;
      case '$': out += "\\$"; break;
      case 'x': {
        if (i + 3 >= n) {  // fewer than two characters after the x
          out += "\\x";
          RaiseBadEscape(strict, 'x');
          break;
        }
        int32_t byte = 0;
        if (ReadInt32Text(std::string("$") + text[i + 2] + text[i + 3], byte)) {
          out += static_cast<char>(byte);
        } else {
          out.append(text, i, 4);
        }
        i += 2;  // the two characters are consumed in both cases
        break;
      }
      case ':': {
        // The name runs to the first of ! $ % & ; a type character belongs
        // to it, a semicolon only closes it. A failed lookup tries the next
        // such character with the longer name.
        const size_t nameStart = i + 2;
        for (size_t stop = nameStart; stop < n; ++stop) {
          if (!IsInsertionStop(text[stop])) continue;
          const size_t nameEnd = text[stop] == ';' ? stop : stop + 1;
          const int32_t index = FindInsertedVariable(text.substr(nameStart, nameEnd - nameStart));
          if (index > 0) {
            AppendVariableText(index, out);
            i = stop + 1;
            goto next;
          }
        }
        // No variable up to the end: the rest is copied unchanged.
        out.append(text, i, std::string::npos);
        RaiseBadEscape(strict, ':');
        return;
      }
      default:
        out += '\\';
        out += e;
        RaiseBadEscape(strict, e);
        break;
    }
    i += 2;
  next:;
  }
}

std::string ExpandEscapes(const std::string& text) {
  std::string out;
  ExpandEscapes(text, out);
  return out;
}
