// What a declaring statement leaves, for comparing its run from a prepared
// form with its handler's run on the text: the variables it appended with
// their types and values, the error and its detail, the list flag, the
// argument text and whether the statement was taken.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/error_reporting.h"
#include "core/scrambler.h"
#include "core/statement_state.h"
#include "core/variables.h"

struct TStatementOutcome {
  std::string Vars;
  int Error = 0;
  std::string Detail;
  uint8_t LastItem = 0;
  std::string Args;
  bool Handled = false;
};

// A variable's value as text, by its type.
inline std::string VariableValueText(const TVar& v) {
  const TValueCell& c = *v.Cell;
  switch (v.TypeChar) {
    case '$': return c.Str.Get();
    case '\xB5': return std::string(c.Wide.begin(), c.Wide.end());
    case '!': return std::to_string(c.Float);
    case '\xB3': return std::to_string(c.Single);
    case '\xB2': return std::to_string(c.Quad);
    case '#': return std::to_string(c.Area.Address) + c.Area.Kind + std::to_string(c.Area.Size);
    default: return std::to_string(c.Int);
  }
}

// The outcome now, the variables from index first on.
inline TStatementOutcome TakeStatementOutcome(int32_t first) {
  TStatementOutcome o;
  for (int32_t i = first; i <= VarCount; ++i) {
    const TVar& v = VarTable[size_t(i)];
    std::string name = v.Name;
    ScrambleText(name, NameScrambleKey);
    o.Vars += name + ":" + v.TypeChar + "=" + VariableValueText(v) + ";";
  }
  o.Error = ErrorNumber;
  o.Detail = ErrorText;
  o.LastItem = LastItemFlag;
  o.Args = StatementArgs;
  o.Handled = StatementHandled;
  return o;
}

// The run from the form left what the handler's run left (the argument
// text too unless told otherwise).
inline void ExpectSameOutcome(const TStatementOutcome& prepared, const TStatementOutcome& general,
                              const std::string& label, bool sameArgs = true) {
  EXPECT_EQ(prepared.Vars, general.Vars) << label;
  EXPECT_EQ(prepared.Error, general.Error) << label;
  EXPECT_EQ(prepared.Detail, general.Detail) << label;
  EXPECT_EQ(prepared.LastItem, general.LastItem) << label;
  if (sameArgs) {
    EXPECT_EQ(prepared.Args, general.Args) << label;
  }
  EXPECT_EQ(prepared.Handled, general.Handled) << label;
}
