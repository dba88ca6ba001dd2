// The arguments and results of the DT members: reading them in order
// (NextTerminator tells whether an optional one follows), error 2007 for
// dates before 1 January 0001, fields as unsigned 16-bit numbers, and
// date-time results that are 0.0 with error 299 when the calendar could not
// give a value.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/values.h"

struct TFunctionCall;

// The arguments of one member call, read in order; their texts are kept to
// name the failure in error 299.
class TDtArguments {
 public:
  explicit TDtArguments(TFunctionCall& call) : call_(call) {}

  double DateTime(char terminator);
  // A date-time that is formatted or composed: before 1 January 0001 it
  // raises error 2007 and is used all the same.
  double CheckedDateTime(char terminator);
  // The last argument, read as CheckedDateTime, when `endOfPrevious` (the
  // terminator that ended the argument before it) says it follows; else the
  // fallback.
  double OptionalDateTime(char endOfPrevious, double fallback);
  int64_t Whole(char terminator);
  // A field: the low 16 bits of the integer form (-1 is 65535).
  int32_t Field(char terminator);
  std::string Text(char terminator);
  // A string argument, or any value, as EvalResult holds it.
  const TRPar& TextValue(char terminator);
  const TRPar& Any(char terminator);

  static int32_t FieldOf(const TRPar& value);

  // Leaves the date-time value; without one, 0.0 and error 299.
  void SetResult(const std::optional<double>& value) const;

 private:
  void Read(char terminator, int mode);

  TFunctionCall& call_;
  std::string texts_;
};
