// Keyed obfuscation of texts: character i XOR key character (i mod key length).
#include "core/scrambler.h"

const std::string NameScrambleKey = "tM\x9Cq*Z\x05r";

// Set at start-up and cleared at the end, like the unit that owns it.
std::string LineScrambleKey;
namespace {
struct LineKeyInit {
  LineKeyInit() { LineScrambleKey = "Tolm\xA7q#K9\x1Dz"; }
  ~LineKeyInit() { LineScrambleKey.clear(); }
} lineKeyInit;
}  // namespace

std::string& ScrambleText(std::string& text, const std::string& key) {
  if (key.empty()) return text;
  const size_t n = key.size();
  for (size_t i = 0, k = 0; i < text.size(); ++i) {
    text[i] = char(text[i] ^ key[k]);
    if (++k == n) k = 0;
  }
  return text;
}

std::string ScrambleName(const std::string& name) {
  std::string copy(name);
  return ScrambleText(copy, NameScrambleKey);
}
