// The conversion of a value written into a dBase field by its type letter,
// shared by DB.PUT, DB.PUTFIELD and the fields of the dBase dialogs.
#pragma once
#include <cstdint>
#include <string>

struct DbfField;

// The text to store for value in field, or false when the value does not fit
// the type (nothing is then written): memo fields never take a value;
// logical fields take T for "TtYyJj", F for "FfNn" and empty for an empty
// value (from DB.PUT also a value at or below a blank); numeric fields a
// decimal number (empty counts as 0), formatted to the field's length and
// decimals; date fields an empty value or a valid eight-digit YYYYMMDD.
bool ConvertFieldValue(const DbfField& field, const std::string& value, bool fromPut,
                       std::string& stored);

// A decimal number as written by a program: leading blanks, a sign, digits
// with at most one ".", an optional exponent, nothing after it.
bool ParseDecimalValue(const std::string& text, double& value);
