// The syntax tree of a regular expression, as the parser builds it from the
// pattern text and the compiler turns it into instructions. The modifiers in
// force where a node was written are already applied to it (case folding,
// "." and the line anchors, greediness).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "builtins/regex_engine.h"

struct TRegexNode {
  enum Kind : uint8_t {
    Empty,
    Literal,      // Byte; Fold: in either case
    AnyChar,      // DotAll: also CR and LF
    CharSet,      // Sets[SetIndex]
    Group,        // Children[0]; Capture > 0 for a capturing group
    Sequence,     // Children one after the other
    Alternation,  // one of Children, tried in order
    Repeat,       // Children[0] Min to Max times (Max -1: no limit)
    Assertion,    // Assert
    BackReference,  // group Capture again; Fold: in either case
  };
  Kind Type = Empty;
  uint8_t Byte = 0;
  bool Fold = false;
  bool DotAll = true;
  bool Greedy = true;
  TRegexAssert Assert = TRegexAssert::TextStart;
  int32_t SetIndex = 0;
  int32_t Capture = 0;
  int32_t Min = 0;
  int32_t Max = 0;
  std::vector<TRegexNode> Children;
};

// The parsed pattern: the tree, its byte sets and the number of capturing
// groups.
struct TRegexSyntax {
  TRegexNode Root;
  std::vector<TRegexSet> Sets;
  int32_t GroupCount = 0;
};

// Parses the pattern; false when its syntax is refused.
bool ParseRegex(std::string_view pattern, TRegexSyntax& syntax);
