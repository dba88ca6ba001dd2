// The regular-expression engine of MATCH$, FORMAT$ and of INSTR and
// TRANSLATE$ under the REGEX setting. Patterns use "~" as their escape
// character (~d, ~w, ~s, ~b, ~., ~~); a backslash is an ordinary character.
// By default a match is case-sensitive, "." also matches line breaks,
// repetition is greedy, "^" and "$" hold only at the ends of the text, and
// blanks in the pattern count; (?i), (?s), (?m), (?g) and (?x) switch these
// for the rest of the enclosing group, (?-i) and the like switch them back.
//
// The matcher backtracks on an explicit stack, so the length of the text
// never deepens the C++ stack, and every search runs on a budget of steps:
// a pattern that would take too long (nested repetition over a long text)
// stops with OutOfSteps instead of hanging the program. Pure code: no
// Windows and no evaluator.
#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The steps one operation (a search, or all searches of one replacement)
// may take: about a fifth of a second of work.
constexpr uint64_t RegexStepLimit = 50'000'000;

struct TRegexBudget {
  uint64_t StepsLeft = RegexStepLimit;
};

enum class TRegexOutcome { Found, NotFound, OutOfSteps };

// The leftmost match: 0-based start and length in bytes.
struct TRegexMatch {
  size_t Start = 0;
  size_t Length = 0;
};

// One instruction of a compiled pattern (see regex_search.cpp).
enum class TRegexOp : uint8_t {
  Char,         // the byte Byte
  CharFold,     // the byte Byte in either case
  Any,          // any byte
  AnyButBreak,  // any byte but CR and LF
  Set,          // a byte of Sets[A]
  Split,        // go on at A; on failure at B
  Jump,         // go on at A
  Save,         // capture slot A := position
  Assert,       // the position has the property TRegexAssert(Byte)
  BackRef,      // the text of group A again (Byte 1: either case)
  Mark,         // loop register A := position
  Progress,     // fails when the position equals loop register A
  Match,
};

enum class TRegexAssert : uint8_t {
  TextStart,
  TextEnd,
  LineStart,
  LineEnd,
  WordBoundary,
  NotWordBoundary,
};

struct TRegexInst {
  TRegexOp Op;
  uint8_t Byte = 0;
  int32_t A = 0;
  int32_t B = 0;
};

using TRegexSet = std::bitset<256>;

// A compiled pattern.
struct TRegexProgram {
  std::vector<TRegexInst> Code;
  std::vector<TRegexSet> Sets;
  int32_t GroupCount = 0;  // capturing groups, the whole match not counted
  int32_t LoopCount = 0;   // loop registers
  // The bytes a match can begin with; all bytes when the pattern can match
  // the empty text or begin with a back reference.
  TRegexSet FirstBytes;
};

class TRegex {
 public:
  // Compiles the pattern; false when it is refused (bad syntax, or a
  // pattern too large to run).
  bool Compile(std::string_view pattern);

  // The leftmost match that starts at `from` or later. "^", "~b" and the
  // like see the text before `from` as well.
  TRegexOutcome Search(std::string_view text, size_t from, TRegexMatch& match,
                       TRegexBudget& budget) const;

 private:
  TRegexProgram program_;
  bool compiled_ = false;
};

// Pattern to program; false when the pattern is refused (regex_compiler.cpp).
bool CompileRegexProgram(std::string_view pattern, TRegexProgram& program);

// The byte as the case-insensitive comparisons see it (Windows-1252 letters
// lower-cased), and whether it is a word character of ~w and ~b.
uint8_t FoldRegexByte(uint8_t c);
bool IsRegexWordByte(uint8_t c);
