// The fonts of the text screen. Index 1 is the OEM font; where the system has
// none (Wine has no "Terminal"), GDI answers OEM_FIXED_FONT with whatever
// scalable monospace face the machine happens to have, so that its glyphs,
// its height and its widest glyph (from which the cells are measured) would
// change with the fonts installed. The text screen then takes Wine's own
// raster "Fixedsys" (8 x 15), which every Wine has, so that the window is the
// same on every machine; the ANSI fixed font when not even that is there.
#include "gui/text_fonts.h"

#include "gui/text_screen.h"

namespace {

struct FontFacts {
  TEXTMETRICA Metrics = {};
  char Face[LF_FACESIZE] = {};
};

FontFacts ReadFontFacts(HFONT font) {
  FontFacts facts;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  GetTextMetricsA(dc, &facts.Metrics);
  GetTextFaceA(dc, sizeof facts.Face, facts.Face);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return facts;
}

bool IsRasterFont(const FontFacts& facts) {
  return (facts.Metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
}

// Fixedsys as a raster font, or null when GDI would give another face.
HFONT CreateRasterFixedsys() {
  LOGFONTA lf = {};
  lf.lfHeight = 15;
  lf.lfWidth = 8;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynA(lf.lfFaceName, "Fixedsys", LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) return nullptr;
  const FontFacts facts = ReadFontFacts(font);
  if (IsRasterFont(facts) && lstrcmpiA(facts.Face, "Fixedsys") == 0) return font;
  DeleteObject(font);
  return nullptr;
}

// Chosen once and kept for the whole run.
HFONT OemTextFont() {
  static HFONT chosen = nullptr;
  if (chosen) return chosen;
  HFONT stock = static_cast<HFONT>(GetStockObject(TextFontTable[1]));
  if (ReadFontFacts(stock).Metrics.tmCharSet == OEM_CHARSET) return chosen = stock;
  chosen = CreateRasterFixedsys();
  if (!chosen) chosen = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  return chosen;
}

}  // namespace

HFONT TextFont(int index) {
  if ((index & 3) == 1) return OemTextFont();
  return static_cast<HFONT>(GetStockObject(TextFontTable[index & 3]));
}
