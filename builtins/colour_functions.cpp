// The colour functions RGB, GETPIXEL, GETRVALUE, GETGVALUE and GETBVALUE.
// With the TRUECOLOR setting on a colour is a Windows colour value (red in
// the low byte); off, it is a 15-bit value. RGB builds it with red in bits
// 0-4, green in 5-9 and blue in 10-14, while GETPIXEL and the GETxVALUE
// functions use red in 0-4, blue in 5-9 and green in 10-14.
#include <windows.h>

#include <algorithm>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/settings.h"
#include "gui/main_window.h"

namespace {

bool TrueColor() { return Settings.TrueColor != 0; }

// A 15-bit part as GETRVALUE and GETBVALUE give it back: one less when
// above 1.
int32_t ReducedPart(int32_t part) { return part > 1 ? part - 1 : part; }

}  // namespace

// RGB(r, g, b): each part limited to 0..255, or 0..31 without TRUECOLOR.
void FnRgb(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t r = ReadIntArg(call, ','), g = ReadIntArg(call, ','), b = ReadIntArg(call, ')');
  const int32_t most = TrueColor() ? 255 : 31;
  const int32_t shift = TrueColor() ? 8 : 5;
  const int32_t red = std::clamp(r, 0, most), green = std::clamp(g, 0, most),
                blue = std::clamp(b, 0, most);
  SetIntResult(red + (green << shift) + (blue << (2 * shift)));
}

// GETPIXEL(x, y): the colour of the pixel of the current drawing context
// (CLR_INVALID outside its clipping region), a long integer.
void FnGetPixel(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t x = ReadIntArg(call, ','), y = ReadIntArg(call, ')');
  const COLORREF c = GetPixel(DrawDC, x, y);
  if (TrueColor()) {
    SetLongResult(int32_t(c));
    return;
  }
  SetLongResult(int32_t(((GetGValue(c) & 0xF8) << 7) | ((GetBValue(c) & 0xF8) << 2) |
                        (GetRValue(c) >> 3)));
}

void FnGetRValue(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t c = ReadIntArg(call, ')');
  SetIntResult(TrueColor() ? c & 255 : ReducedPart(c % 32));
}

void FnGetGValue(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t c = ReadIntArg(call, ')');
  SetIntResult(TrueColor() ? (c >> 8) & 255 : c / 1024);
}

void FnGetBValue(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t c = ReadIntArg(call, ')');
  SetIntResult(TrueColor() ? (c >> 16) & 255 : ReducedPart((c % 1024) / 32));
}
