// WRITEINI file, section, key = value: an entry of an INI file, or a value in
// the registry for the pseudo file names "HKEY_n", "HKEY_EXP_n", "HKEY_DW_n"
// (n the root key 0 to 6, builtins/registry_keys.h).
#include <windows.h>

#include <string>

#include "builtins/registry_keys.h"
#include "builtins/registry_writers.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

// Evaluates the four arguments strictly from left to right. Each result is copied out of
// EvalResult at once, because the next EvalParam replaces it.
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
  // The integer reading of the same evaluation as the text above; only the Dword target uses it.
  // The cast keeps the bits, so -1 is written as 4294967295.
  const uint32_t number = static_cast<uint32_t>(EvalResult.IntValue);

  RegTarget target;
  HKEY root = nullptr;
  if (!ResolveIniTarget(file, section, false, target, root)) return;
  if (target == RegTarget::IniFile) {
    // A null key makes Windows remove the whole section, and a null value removes just that key.
    // An empty key therefore passes null for both, whatever the value is.
    const BOOL ok = WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(),
                                               key.empty() || value.empty() ? nullptr : value.c_str(),
                                               file.c_str());
    if (!ok) RaiseWarning(Err::CannotWrite, file);
    return;
  }
  // The registry writers report failure through this text; left empty, it means no warning is
  // raised. Unlike the INI branch, an empty value goes to them as it is.
  std::string errorText;
  switch (target) {
    case RegTarget::Dword: RegWriteDword(errorText, root, key, section, number); break;
    case RegTarget::ExpandString: RegWriteExpandString(errorText, root, key, section, value); break;
    default: RegWriteString(errorText, root, key, section, value); break;
  }
  if (!errorText.empty()) RaiseWarning(Err::WarnRegistry, errorText);
}
