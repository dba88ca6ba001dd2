// The regular-expression operations of the value functions and the last
// match they leave behind ($MATCH, %MATCHPOS, %MATCHLEN). Each operation
// searches the text from its start with its pattern's program, compiled on
// the pattern's first use and kept while it is among the last used. An
// operation "refuses" a pattern that does not compile, or whose search
// spent its budget of steps; the caller reports that.
#pragma once
#include <cstdint>
#include <string>

// The last match: its text, 1-based position and length; empty, -1 and -1
// after a search that found nothing.
extern std::string MatchText;
extern int32_t MatchPos, MatchLen;

// The 1-based position of the first match, 0 when there is none. Sets the
// last match unless the pattern does not compile. False when refused.
bool RegexMatchPos(const std::string& pattern, const std::string& text, int32_t& position);
// The text of the first match, empty when there is none; otherwise as
// RegexMatchPos.
bool RegexMatchText(const std::string& pattern, const std::string& text, std::string& found);

// Every match, left to right, replaced by replacement taken literally; after
// a match of the empty text the next search starts one byte further on.
// Leaves the last match alone. False when refused (result then unchanged).
bool RegexReplaceAll(const std::string& pattern, const std::string& text,
                     const std::string& replacement, std::string& result);
