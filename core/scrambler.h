// Keyed, length-preserving obfuscation of texts (XOR with a repeating key).
// Applying it twice with the same key gives the text back. It hides variable
// names and compiled-code lines from a casual look; it is no protection.
#pragma once
#include <string>

// Key of the variable-name table and of PASSWORD texts. Must not change while
// a program runs: stored names are compared in obfuscated form.
extern const std::string NameScrambleKey;
// Key of compiled-code lines; the compiler and the runtime must agree on it.
extern std::string LineScrambleKey;

// Obfuscates text in place with key (at least one character) and returns it.
std::string& ScrambleText(std::string& text, const std::string& key);
// Returns an obfuscated copy of name under the name key.
std::string ScrambleName(const std::string& name);
