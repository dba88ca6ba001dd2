// The program password: obfuscation with a built-in key, no encryption.
#include "builtins/program_password.h"

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/function_results.h"
#include "core/scrambler.h"

// Builds a marked password and applies it to texts. Applying it first undoes the name scrambling
// of the stored password, then lets the leading marker choose between an XOR on the top two bits
// and the general text scrambler.
std::string ProgramPassword;

namespace {
constexpr size_t KeyLength = 32767;
}

std::string BuildProgramPassword(int mode, const std::string& text) {
  if (mode == 1) return "B" + text;
  std::string key;
  if (!text.empty()) {
    std::string unit;
    // For example, "a" (0x61) gives 0x40 and "c" (0x63) gives 0xC0.
    for (char c : text) unit += static_cast<char>((static_cast<unsigned char>(c) & 3) << 6);
    while (key.size() <= KeyLength - 1) key += unit;
    key.resize(KeyLength);
  }
  return "A" + key;
}

std::string ApplyProgramPassword(const std::string& text) {
  if (ProgramPassword.empty()) return text;
  const std::string password = ScrambleName(ProgramPassword);
  if (password[0] == 'A') {
    const std::string key = password.substr(1);
    // An empty password text leaves only the marker, so the key has length 0 and the text stays
    // unchanged.
    if (key.size() != KeyLength) return text;
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
      // The key is read backwards from index 32766 and starts over after 32767 bytes.
      const unsigned char k = static_cast<unsigned char>(key[(KeyLength - 1 - i % KeyLength)]);
      out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ (k & 0xC0));
    }
    return out;
  }
  if (password[0] == 'B') {
    std::string out = text;
    return ScrambleText(out, password);
  }
  return text;
}

// PWD$(text).
void FnPwd(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::String);
  SetTextResult(ApplyProgramPassword(EvalResult.Text));
}
