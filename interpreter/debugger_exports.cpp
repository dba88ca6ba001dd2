// The exported debugger functions.
#include "interpreter/debugger_exports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/error_context.h"
#include "exec/debug_output.h"
#include "interpreter/var_info.h"

// Gives a caller the current line, engine name and variable information, and lets it change the
// debug mode. The reading functions test DebugOn first, and both variable queries go through
// FormatVarInfo before their text is cut to the receiving buffer.
const char* DebugEngineName = "Interpreter";

namespace {

char VarInfoBuffer[32768];

bool DebugOn() { return Settings.DebugMode > 0; }

// A text of 300 characters is stored as length byte 255 and its first 255 characters, with no NUL;
// a null buffer is left alone.
void StoreShortText(unsigned char* result, const std::string& text) {
  if (!result) return;
  const size_t length = std::min<size_t>(text.size(), 255);
  result[0] = static_cast<unsigned char>(length);
  std::memcpy(result + 1, text.data(), length);
}

}  // namespace

extern "C" {

int32_t __stdcall DebugLine() { return DebugOn() ? CurrentLine : 0; }

const char* __stdcall DebugFileName() { return DebugOn() ? DebugEngineName : ""; }

void __stdcall SDebugFileName(unsigned char* result) {
  StoreShortText(result, DebugOn() ? DebugEngineName : "");
}

const char* __stdcall DebugVarInfo(const char* names) {
  if (!DebugOn()) return nullptr;
  const std::string info = FormatVarInfo(names ? names : "");
  const size_t length = std::min(info.size(), sizeof VarInfoBuffer - 1);
  std::memcpy(VarInfoBuffer, info.data(), length);
  VarInfoBuffer[length] = '\0';
  return VarInfoBuffer;
}

void __stdcall SDebugVarInfo(unsigned char* result, const unsigned char* names) {
  if (!DebugOn()) {
    StoreShortText(result, "");
    return;
  }
  // The names are copied before `result` is written, so both may be the same buffer.
  const std::string list =
      names ? std::string(reinterpret_cast<const char*>(names + 1), names[0]) : std::string();
  StoreShortText(result, FormatVarInfo(list));
}

int32_t __stdcall DebugSetMode(int32_t mode) {
  const int32_t previous = Settings.DebugMode;
  // Mode 0 can be set but not left through this function: from 2, a call with 0 returns 2, and a
  // later call with 1 changes nothing.
  if (DebugOn()) Settings.DebugMode = mode;
  TraceEnabled = Settings.DebugMode == 2;
  return previous;
}

}  // extern "C"
