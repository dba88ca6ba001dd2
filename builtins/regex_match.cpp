// The regular-expression operations and the last match.
#include "builtins/regex_match.h"

#include <array>

#include "builtins/regex_engine.h"

std::string MatchText;
int32_t MatchPos = 0, MatchLen = 0;

namespace {

// The programs of the patterns used last, so that a pattern used again and
// again (a search in a loop, FORMAT$'s item pattern) is compiled once. A
// pattern that is refused is compiled again each time: it costs little,
// since compiling stops at the fault.
struct TKeptPattern {
  std::string Pattern;
  TRegex Regex;
  bool Used = false;
};
constexpr size_t KeptPatterns = 8;

// The compiled pattern, or null when it is refused.
const TRegex* CompiledPattern(const std::string& pattern) {
  static std::array<TKeptPattern, KeptPatterns> kept;
  static size_t next = 0;
  for (TKeptPattern& k : kept)
    if (k.Used && k.Pattern == pattern) return &k.Regex;
  TRegex regex;
  if (!regex.Compile(pattern)) return nullptr;
  TKeptPattern& slot = kept[next];
  next = (next + 1) % KeptPatterns;
  slot.Pattern = pattern;
  slot.Regex = std::move(regex);
  slot.Used = true;
  return &slot.Regex;
}

// One search from the start of the text, recorded as the last match.
bool SearchOnce(const std::string& pattern, const std::string& text, TRegexMatch& match,
                bool& found) {
  const TRegex* regex = CompiledPattern(pattern);
  if (!regex) return false;
  TRegexBudget budget;
  const TRegexOutcome outcome = regex->Search(text, 0, match, budget);
  found = outcome == TRegexOutcome::Found;
  if (found) {
    MatchText = text.substr(match.Start, match.Length);
    MatchPos = int32_t(match.Start) + 1;
    MatchLen = int32_t(match.Length);
  } else {
    MatchText.clear();
    MatchPos = MatchLen = -1;
  }
  return outcome != TRegexOutcome::OutOfSteps;
}

}  // namespace

bool RegexMatchPos(const std::string& pattern, const std::string& text, int32_t& position) {
  TRegexMatch match;
  bool found = false;
  position = 0;
  if (!SearchOnce(pattern, text, match, found)) return false;
  if (found) position = int32_t(match.Start) + 1;
  return true;
}

bool RegexMatchText(const std::string& pattern, const std::string& text, std::string& found) {
  TRegexMatch match;
  bool hit = false;
  found.clear();
  if (!SearchOnce(pattern, text, match, hit)) return false;
  if (hit) found = MatchText;
  return true;
}

bool RegexReplaceAll(const std::string& pattern, const std::string& text,
                     const std::string& replacement, std::string& result) {
  const TRegex* regex = CompiledPattern(pattern);
  if (!regex) return false;
  // One budget for all searches, so that many matches cannot add up to a
  // hang either.
  TRegexBudget budget;
  std::string out;
  size_t copied = 0, from = 0;
  while (from <= text.size()) {
    TRegexMatch match;
    const TRegexOutcome outcome = regex->Search(text, from, match, budget);
    if (outcome == TRegexOutcome::OutOfSteps) return false;
    if (outcome == TRegexOutcome::NotFound) break;
    out.append(text, copied, match.Start - copied);
    out += replacement;
    copied = match.Start + match.Length;
    from = match.Length > 0 ? copied : copied + 1;
    if (match.Length == 0 && copied < text.size()) {
      out += text[copied];
      copied = from;
    }
  }
  if (copied < text.size()) out.append(text, copied, std::string::npos);
  result = std::move(out);
  return true;
}
