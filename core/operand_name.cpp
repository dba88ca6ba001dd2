// The texts operand names are kept in for the whole run.
#include "core/operand_name.h"

#include <unordered_set>

const std::string* KeptName(const std::string& text) {
  // Nodes never move: a kept text stays where it is.
  static std::unordered_set<std::string> kept;
  return &*kept.insert(text).first;
}
