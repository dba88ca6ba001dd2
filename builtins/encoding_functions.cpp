// ENCODE64, DECODE64, UTF8ENCODE and UTF8DECODE.
#include "builtins/text_encodings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"

// ENCODE64(text): the Base64 of the ANSI text (a wide string gives its ANSI
// form).
void FnEncode64(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  SetTextResult(EncodeBase64(text.Text));
}

void FnDecode64(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  SetTextResult(DecodeBase64(text.Text));
}

// UTF8ENCODE(text): the UTF-8 bytes of the wide text (an ANSI string is
// widened by the system's ANSI code page first).
void FnUtf8Encode(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  SetTextResult(EncodeUtf8(text.WideForm()));
}

// UTF8DECODE(text): the wide string of the UTF-8 bytes of the ANSI text.
void FnUtf8Decode(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg text;
  ReadTextArg(call, ')', text);
  SetWideTextResult(DecodeUtf8(text.Text));
}
