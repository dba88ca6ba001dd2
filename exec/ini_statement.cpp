// WRITEINI file, section, key = value: an entry of an INI file, or a value in
// the registry for the pseudo file names "HKEY_n", "HKEY_EXP_n", "HKEY_DW_n"
// (n the root key 0 to 6).
#include <windows.h>

#include <string>

#include "builtins/registry_writers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

constexpr size_t MaxSection = 255;

enum class IniTarget { File, RegString, RegExpand, RegDword };

// The target the file name selects, and the text after its prefix.
IniTarget TargetOf(const std::string& file, std::string& rootText) {
  const std::string upper = UpperCaseAscii(file);
  static const struct {
    const char* Prefix;
    IniTarget Target;
  } Prefixes[] = {{"HKEY_DW_", IniTarget::RegDword},
                  {"HKEY_EXP_", IniTarget::RegExpand},
                  {"HKEY_", IniTarget::RegString}};
  for (const auto& p : Prefixes) {
    const std::string prefix = p.Prefix;
    if (upper.compare(0, prefix.size(), prefix) == 0) {
      rootText = file.substr(prefix.size());
      return p.Target;
    }
  }
  return IniTarget::File;
}

}  // namespace

void StmtWriteIni(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string file = EvalResult.Text;
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string section = EvalResult.Text;
  EvalParam(state.Params, '=', EvalMode::Any);
  const std::string key = EvalResult.Text;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string value = EvalResult.Text;
  const uint32_t number = static_cast<uint32_t>(EvalResult.IntValue);

  if (section.size() > MaxSection) {
    RaiseError(Err::RegistryPathTooLong, section);
    return;
  }
  std::string rootText;
  const IniTarget target = TargetOf(file, rootText);
  if (target == IniTarget::File) {
    const BOOL ok = WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(),
                                               key.empty() || value.empty() ? nullptr : value.c_str(),
                                               file.c_str());
    if (!ok) RaiseWarning(Err::CannotWrite, file);
    return;
  }
  if (rootText.size() != 1 || rootText[0] < '0' || rootText[0] > '6') {
    RaiseWarning(Err::WarnRegistry, "Ungültiger HKEY: " + file);
    return;
  }
  // The predefined keys $80000000 + n, sign-extended as 64-bit handles.
  const HKEY root = reinterpret_cast<HKEY>(static_cast<intptr_t>(
      static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(rootText[0] - '0'))));
  std::string errorText;
  switch (target) {
    case IniTarget::RegDword: RegWriteDword(errorText, root, key, section, number); break;
    case IniTarget::RegExpand: RegWriteExpandString(errorText, root, key, section, value); break;
    default: RegWriteString(errorText, root, key, section, value); break;
  }
  if (!errorText.empty()) RaiseWarning(Err::WarnRegistry, errorText);
}
