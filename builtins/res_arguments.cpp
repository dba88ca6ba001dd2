// Source, type and name arguments of the RES family.
#include "builtins/res_arguments.h"

#include "builtins/dll_modules.h"
#include "core/activation.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "gui/handle_helpers.h"

// Turns evaluated arguments into the forms resource calls need. Each reader evaluates one
// parameter and copies what it needs out of the shared EvalResult; whether a source is a module or
// an image is left to the caller, who can ask Module.
HMODULE TResSource::Module() const {
  HMODULE module = ResolveModule(Handle);
  const int64_t full = static_cast<int64_t>(reinterpret_cast<intptr_t>(module));
  return full != 0 && IsHandleKind(full, "MODULE") ? module : nullptr;
}

TResSource ReadResSource(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  TResSource source;
  source.Handle = EvalResult.Int64Value;
  // Going through uint32_t keeps a negative IntValue from being sign-extended into the upper half
  // of the pointer.
  source.Image = reinterpret_cast<const uint8_t*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(EvalResult.IntValue)));
  // A negative size would become a huge size_t, so it counts as 0.
  source.ImageSize = EvalResult.AreaSize > 0 ? static_cast<size_t>(EvalResult.AreaSize) : 0;
  return source;
}

std::string TResName::SearchText() const { return IsNumber ? "#" + std::to_string(Number) : Text; }

LPCSTR TResName::Pointer() const {
  // The text pointer is valid only while this object lives and Text is unchanged.
  return IsNumber ? MAKEINTRESOURCEA(static_cast<WORD>(Number)) : Text.c_str();
}

TResName ReadResName(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  TResName name;
  // A number's text may stand right-aligned in the NUMWIDTH width.
  name.Text = EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING
                  ? EvalResult.Text
                  : Trim(EvalResult.Text);
  name.IsNumber = ReadInt64Text(name.Text, name.Number);
  // Rebuilding the text gives different spellings of one number the same Text.
  if (name.IsNumber) name.Text = std::to_string(name.Number);
  return name;
}
