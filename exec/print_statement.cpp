// PRINT: values written to the main text window or, with "#n,", to a
// numbered text file. "," after an item writes one blank, ";" nothing, and
// the last item without either a line end. A text goes to a file from where
// it lies, never copied on the way.
#include <windows.h>

#include <string>
#include <string_view>

#include "builtins/numbered_files.h"
#include "gui/drawing_state.h"
#include "core/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/value_text.h"
#include "core/variables.h"
#include "gui/text_device.h"

namespace {

constexpr char LineEnd[] = "\r\n";

// The blanks that right-align a text of `length` characters in a field of
// `width` characters.
size_t FieldPadding(size_t length, int32_t width) {
  return width > 0 && size_t(width) > length ? size_t(width) - length : 0;
}

// text right-aligned in a field of `width` characters.
void AppendInField(std::string& out, const char* text, size_t length, int32_t width) {
  out.append(FieldPadding(length, width), ' ');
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

void WriteToWindow(const std::string& text) {
  Output.write(text.data(), std::streamsize(text.size()));
}

// A text given in two parts to the file, right-aligned in STRWIDTH
// characters: the blanks, then the parts as they lie.
void WriteTextToFile(int32_t file, std::string_view first, std::string_view second) {
  if (const size_t blanks = FieldPadding(first.size() + second.size(), Settings.StrWidth))
    WriteFileText(file, std::string(blanks, ' '));
  WriteFileText(file, first);
  if (!second.empty()) WriteFileText(file, second);
}

// One item's value to the file, written from where it lies: a text from the
// result record, a long string variable's text (held shared by the item, see
// core/value_text.h) from its block, followed by whatever the item joined
// to it; no copy of a long text is made.
void WriteValueToFile(int32_t file, const TRPar& r) {
  if (r.Head) {
    WriteTextToFile(file, r.Head.Text(), r.Text);
    return;
  }
  if (r.ValueType == VT_STRING) {
    WriteTextToFile(file, r.Text, {});
    return;
  }
  std::string out;
  AppendValue(out, r);
  WriteFileText(file, out);
}

// PRINT #n's items, each written to the file as it is evaluated.
void PrintToFile(TInterpretState& state, int32_t file) {
  std::string separator;
  while (!LastItemFlag) {
    {
      // Each item is written before anything else runs: a text whose
      // address the program holds is written from where it lies too.
      TSharedReadScope shared(true, true);
      EvalParam(state.Params, TermListItem, EvalMode::Any);
      WriteValueToFile(file, EvalResult);
      shared.PinnedTextUsed();
    }
    separator.clear();
    AppendSeparator(separator, EvalResult.Delimiter);
    WriteFileText(file, separator);
    if (StatementArgs.empty()) break;
  }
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
  if (StatementArgs[0] == '#') {
    const int32_t file = ReadFileNumber(state.Params, ',');
    if (file == 0) return;
    if (StatementArgs.empty()) {
      LastItemFlag = 1;
      WriteFileLineEnd(file);
      return;
    }
    PrintToFile(state, file);
    return;
  }
  std::string out;
  while (!LastItemFlag) {
    EvalParam(state.Params, TermListItem, EvalMode::Any);
    if (PrintJobActive) {
      RaiseError(Err::ForbiddenWhilePrinting, "PRINT");
      return;
    }
    out.clear();
    AppendValue(out, EvalResult);
    AppendSeparator(out, EvalResult.Delimiter);
    if (PaintRedirected) {
      // Inside STARTPAINT the text still goes to the text window.
      WindowDrawingScope window;
      WriteToWindow(out);
    } else {
      WriteToWindow(out);
    }
    if (StatementArgs.empty()) break;
  }
}
