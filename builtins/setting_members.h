// GET and SET of the settings by name: the member tables of the settings
// family, which GET and SET consult before their other members.
#pragma once
#include <functional>
#include <string>

#include "core/settings.h"
#include "core/values.h"

// GET: true with the value (and its value type) in `out` when the name,
// compared without regard to ASCII case, is a setting; false otherwise, and
// the caller runs the program's "GET." SUBPROC or raises error 262.
bool GetSetting(const std::string& name, TRPar& out);

// Evaluates SET's value argument with the given evaluator mode (0 any value,
// 1 a string only) and leaves the value in `value`; false when no value could
// be had, and the setting then stays unchanged.
using SettingValueReader = std::function<bool(int mode, TRPar& value)>;

// SET: true when the name is a setting; the value is read through readValue
// (not at all when the setting refuses to be set here), stored by the
// setting's rule, and the previous value is left in `previous`.
bool SetSetting(const std::string& name, const SettingValueReader& readValue, TRPar& previous);
// SET with an evaluated value; a number given to a string-only setting raises
// error 216 and stores nothing.
bool SetSetting(const std::string& name, const TRPar& value, TRPar& previous);
