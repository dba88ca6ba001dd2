// PRINT: values written to the main text window or, with "#n,", to a
// numbered text file. "," after an item writes one blank, ";" nothing, and
// the last item without either a line end.
#include <windows.h>

#include <string>

#include "builtins/numbered_files.h"
#include "gui/drawing_state.h"
#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/variables.h"
#include "gui/text_device.h"

namespace {

constexpr char LineEnd[] = "\r\n";

// text right-aligned in a field of `width` characters.
void AppendInField(std::string& out, const char* text, size_t length, int32_t width) {
  if (width > 0 && size_t(width) > length) out.append(size_t(width) - length, ' ');
  out.append(text, length);
}

// The text of a printed value by its type; numbers in NUMWIDTH characters,
// texts in STRWIDTH.
void AppendValue(std::string& out, const TRPar& r) {
  std::string number;
  switch (r.ValueType) {
    case VT_STRING: AppendInField(out, r.Text.data(), r.Text.size(), Settings.StrWidth); return;
    case VT_WIDESTRING: {
      const int n = WideCharToMultiByte(CP_ACP, 0, r.WideText.data(), int(r.WideText.size()), nullptr,
                                        0, nullptr, nullptr);
      std::string ansi(size_t(n > 0 ? n : 0), '\0');
      if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, r.WideText.data(), int(r.WideText.size()), ansi.data(), n,
                            nullptr, nullptr);
      AppendInField(out, ansi.data(), ansi.size(), Settings.StrWidth);
      return;
    }
    case VT_INT:
    case VT_LONG: IntToText(r.IntValue, number); break;
    case VT_INT64: IntToText(r.Int64Value, number); break;
    case VT_FLOAT: FloatToText(r.FloatValue, number); break;
    case VT_SINGLE: SingleToText(r.SingleValue, number); break;
    default: return;
  }
  out += number;  // the conversions already fill NUMWIDTH
}

void AppendSeparator(std::string& out, char delimiter) {
  if (delimiter == ',') out += ' ';
  else if (delimiter != ';') out += LineEnd;
}

void WriteOut(int32_t file, const std::string& text) {
  if (file > 0) WriteFileText(file, text);
  else Output.write(text.data(), std::streamsize(text.size()));
}

}  // namespace

void StmtPrint(TInterpretState& state) {
  StatementHandled = true;
  LastItemFlag = 0;
  if (StatementArgs.empty()) {
    LastItemFlag = 1;
    Output.write(LineEnd, 2);
    return;
  }
  int32_t file = 0;
  if (StatementArgs[0] == '#') {
    file = ReadFileNumber(state.Params, ',');
    if (file == 0) return;
    if (StatementArgs.empty()) {
      LastItemFlag = 1;
      WriteFileLineEnd(file);
      return;
    }
  }
  std::string out;
  while (!LastItemFlag) {
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    if (file == 0 && PrintJobActive) {
      RaiseError(Err::ForbiddenWhilePrinting, "PRINT");
      return;
    }
    out.clear();
    AppendValue(out, EvalResult);
    AppendSeparator(out, EvalResult.Delimiter);
    if (file == 0 && PaintRedirected) {
      // Inside STARTPAINT the text still goes to the text window.
      WindowDrawingScope window;
      WriteOut(file, out);
    } else {
      WriteOut(file, out);
    }
    if (StatementArgs.empty()) break;
  }
}
