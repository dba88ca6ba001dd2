// Turning the values programs and dialogs write into the texts dBase fields
// hold.
#include "services/dbase/field_values.h"

#include <cstdlib>

#include "builtins/date_layer.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"

// Validates and converts field values: the value's text is checked first, and the out parameter is
// assigned only on success, so a false return leaves the caller's variable as it was.
// ConvertFieldValue picks the rule by type letter and relies on ParseDecimalValue for numeric
// fields.
bool ParseDecimalValue(const std::string& text, double& value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const size_t start = i;
  if (text[i] == '+' || text[i] == '-') ++i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "-" and "."
  // fail.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != text.size()) return false;
  // The scan has already ruled out forms strtod would also take, such as "inf" or "0x1F".
  value = std::strtod(text.c_str() + start, nullptr);
  return true;
}

bool ConvertFieldValue(const DbfField& field, const std::string& value, bool fromPut,
                       std::string& stored) {
  switch (field.Type) {
    case 'M':
      return false;
    case 'L': {
      // Without the unsigned cast, bytes from 0x80 up would compare as negative where char is
      // signed and count as blank.
      const bool blank = fromPut ? value.empty() || static_cast<unsigned char>(value[0]) <= ' '
                                 : value.empty();
      if (blank) {
        stored.clear();
        return true;
      }
      const char c = value[0];
      if (std::string("TtYyJj").find(c) != std::string::npos) stored = "T";
      else if (std::string("FfNn").find(c) != std::string::npos) stored = "F";
      else return false;
      return true;
    }
    case 'N': {
      double number = 0;
      if (!DbTrim(value).empty() && !ParseDecimalValue(value, number)) return false;
      stored = DbFormatNumber(number, field.Length, field.Decimals);
      return true;
    }
    case 'D':
      if (DbTrim(value).empty()) {
        stored.clear();
        return true;
      }
      // "2024-1-5" also has eight characters; the digit test rejects it.
      if (value.size() != 8 || value.find_first_not_of("0123456789") != std::string::npos ||
          !CheckDateText(value))
        return false;
      stored = value;
      return true;
    // Other types are stored unchanged, with no length check here.
    default:
      stored = value;
      return true;
  }
}
