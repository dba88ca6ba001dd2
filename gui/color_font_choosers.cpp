// CHOOSECOLOR and CHOOSEFONT: the system's colour and font dialogs. The
// colour dialog keeps 16 custom colours, in a memory area of the program
// when it gives one; the font dialog starts from and writes back a LOGFONT
// in a memory area, its height in points, and either returns the chosen font
// or makes it the drawing font of the text and graphics statements.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/values.h"
#include "gui/dialog_results.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"

// The records as the 32-bit system defines them are 36 and 60 bytes; the
// 64-bit ones are the same fields with pointer-sized handles.
static_assert(sizeof(void*) != 4 || sizeof(CHOOSECOLORA) == 36);
static_assert(sizeof(void*) != 4 || sizeof(CHOOSEFONTA) == 60);
static_assert(sizeof(LOGFONTA) == 60);

namespace {

constexpr int32_t ColorAreaSize = 16 * sizeof(COLORREF);
constexpr int32_t FontAreaSize = sizeof(LOGFONTA);

// The custom colours shown when the program gives no area of its own.
COLORREF KeptCustomColors[16] = {};

// The memory area after the last fixed argument: its address, or 0 when it
// is too small (error 276 raised).
uint32_t ReadArea(TFunctionCall& call, int32_t minimum) {
  EvalParam(call.Params, ')', EvalMode::Any);
  const int64_t address = static_cast<int32_t>(EvalResult.Int64Value);
  if (address <= 0 || EvalResult.AreaSize < minimum) {
    RaiseError(Err::AreaTooSmall, "");
    return 0;
  }
  return static_cast<uint32_t>(address);
}

void* AreaPointer(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

HWND OwnerWindow(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

// Pixels per logical inch of the drawing context (of the display while
// nothing is drawn on yet).
int LogPixelsY() { return GetDeviceCaps(DrawDC ? DrawDC : DisplayContext(), LOGPIXELSY); }

// Replaces the drawing font: the old one is taken out of the drawing
// contexts and deleted, the new one selected into both.
void MakeDrawingFont(HFONT font) {
  HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
  if (DrawDC) SelectObject(DrawDC, stock);
  if (BackingDC && BackingDC != DrawDC) SelectObject(BackingDC, stock);
  if (CurrentFont) DeleteObject(GdiHandle<HFONT>(CurrentFont));
  CurrentFont = GdiValue(font);
  if (DrawDC) SelectObject(DrawDC, font);
  if (BackingDC && BackingDC != DrawDC) SelectObject(BackingDC, font);
}

}  // namespace

void FnChooseColor(TFunctionCall& call) {
  call.FunctionFound = true;
  const HWND owner = OwnerWindow(ReadInt64Arg(call, ','));
  const bool withArea = MoreArguments();
  const int32_t colour = ReadIntArg(call, withArea ? ',' : ')');
  const uint32_t area = withArea ? ReadArea(call, ColorAreaSize) : 0;
  COLORREF custom[16];
  std::memcpy(custom, area ? AreaPointer(area) : KeptCustomColors, sizeof custom);

  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = static_cast<COLORREF>(colour);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT;
  const bool ok = ChooseColorA(&cc) != 0;
  std::memcpy(area ? AreaPointer(area) : KeptCustomColors, custom, sizeof custom);
  SetIntResult(ok ? static_cast<int32_t>(cc.rgbResult) : -1);
}

void FnChooseFont(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t ownerValue = ReadInt64Arg(call, ',');
  const bool withArea = MoreArguments();
  const int32_t options = ReadIntArg(call, withArea ? ',' : ')');
  const uint32_t area = withArea ? ReadArea(call, FontAreaSize) : 0;
  const bool toDrawing = static_cast<int32_t>(ownerValue) == 0;

  LOGFONTA font{};
  int32_t points = 0;
  if (area) {
    std::memcpy(&font, AreaPointer(area), sizeof font);
    points = font.lfHeight;
    font.lfHeight = -MulDiv(points, LogPixelsY(), 72);
  }
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = toDrawing ? MainWindow : OwnerWindow(ownerValue);
  cf.lpLogFont = &font;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  if (options & 1) cf.Flags |= CF_TTONLY;
  if (options & 2) cf.Flags |= CF_FIXEDPITCHONLY;
  const COLORREF textColour = DrawDC ? GetTextColor(DrawDC) : 0;
  cf.rgbColors = textColour == CLR_INVALID ? 0 : textColour;
  if (!ChooseFontA(&cf)) return SetInt64Result(0);

  const int32_t chosenHeight = font.lfHeight;
  const int32_t chosenPoints = -MulDiv(72, chosenHeight, LogPixelsY());
  if (!toDrawing) {
    const HFONT made = CreateFontIndirectA(&font);
    if (area) {
      LOGFONTA back = font;
      back.lfHeight = chosenPoints;
      std::memcpy(AreaPointer(area), &back, sizeof back);
      ChosenFontColor = static_cast<int32_t>(cf.rgbColors);
    }
    return SetInt64Result(GdiValue(made));
  }
  // The drawing font: its height in points made pixels, while printing
  // scaled like every size the drawing statements take.
  LOGFONTA drawing = font;
  if (PrintJobActive && area)
    drawing.lfHeight = -MulDiv(points * Settings.PrintRes, LogPixelsY(), 72);
  else
    drawing.lfHeight = chosenPoints;
  if (area) {
    LOGFONTA back = font;
    back.lfHeight = PrintJobActive ? points : chosenPoints;
    std::memcpy(AreaPointer(area), &back, sizeof back);
  }
  if (DrawDC) SetTextColor(DrawDC, cf.rgbColors);
  if (BackingDC && BackingDC != DrawDC) SetTextColor(BackingDC, cf.rgbColors);
  ChosenFontColor = static_cast<int32_t>(cf.rgbColors);
  MakeDrawingFont(CreateFontIndirectA(&drawing));
  SetInt64Result(1);
}
