// The longest text handed to the system's ANSI entry points (message boxes,
// INI-file writes, environment variables). The system converts such a text
// into a counted wide string of at most 32767 wide characters with the
// terminating zero; under Wine a longer text ends the process with an access
// violation instead of an error. Every such text is cut to this length.
#pragma once
#include <string>

constexpr size_t MaxSystemTextLength = 32766;

// The text cut to MaxSystemTextLength.
inline std::string SystemText(const std::string& text) {
  return text.substr(0, MaxSystemTextLength);
}
