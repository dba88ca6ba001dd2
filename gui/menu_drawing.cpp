// Owner-drawn menu items: their size from the text in the item's font, and
// their look from the MENU... settings: an icon column, the text (a part after
// a Tab flush right), a drawn check mark, a greyed icon for disabled items.
#include "gui/menu_drawing.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "core/settings.h"
#include "gui/icon_helpers.h"
#include "gui/menu_state.h"

namespace {

// The record without the last field, which the system's older form lacks.
constexpr UINT MetricsRecordSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
// Ten 4-byte integers and five 60-byte LOGFONTA records make 340; the size passed to the system
// must match a layout it knows, or the query fails.
static_assert(MetricsRecordSize == 340);

// Cuts blanks and control characters, tabs included, at both ends only, so a tab inside the
// caption survives for DrawItemText. The unsigned cast keeps characters from 128 up from counting
// as negative and being cut.
std::string TrimControlChars(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

// Only -1 selects the system colour; 0 is a real colour, black.
COLORREF ColourOr(int32_t colour, int systemColour) {
  return colour == -1 ? GetSysColor(systemColour) : static_cast<COLORREF>(colour);
}

HFONT ItemFont(const MenuItem& item) {
  return reinterpret_cast<HFONT>(static_cast<intptr_t>(item.Font));
}

// The sign test looks at the whole 64-bit value, before the low half is taken.
HICON ItemIcon(const MenuItem& item) {
  const int32_t low = static_cast<int32_t>(item.Icon);
  if (item.Icon <= 0) return nullptr;
  // Icons are shared handles whose low half names them.
  return reinterpret_cast<HICON>(static_cast<intptr_t>(static_cast<uint32_t>(low)));
}

// A rectangle filled and framed in one colour, with a brush and pen made for it.
void FillAndFrame(HDC dc, const RECT& r, COLORREF colour) {
  // The pen has the fill's colour because Rectangle outlines with the selected pen, which would
  // otherwise show as a frame.
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // A brush or pen must be out of the context before it is deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// The mark is laid out on a 16-unit grid and scaled to the icon column: a column of 18 gives scale
// 1 and the points as listed, a column of 34 doubles them to (8,18), (12,24), (24,12).
void DrawCheckMark(HDC dc, const RECT& r, int column, COLORREF colour) {
  const double scale = (column - 2) / 16.0;
  const POINT grid[3] = {{4, 9}, {6, 12}, {12, 6}};
  POINT points[3];
  for (int i = 0; i < 3; ++i) {
    points[i].x = r.left + static_cast<LONG>(std::lround(grid[i].x * scale));
    points[i].y = r.top + static_cast<LONG>(std::lround(grid[i].y * scale));
  }
  HPEN pen = CreatePen(PS_SOLID, 2, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Mode 1 stretches the icon to the column, mode 0 uses the set size, mode 2 the largest whole
// multiple that fits; other modes draw nothing. With size 16 and column 40, mode 2 gives 32,
// placed 20 - 16 = 4 below the top.
void DrawIconAt(HDC dc, const RECT& r, int column, HICON icon) {
  int size;
  switch (MenuStyle.IconMode) {
    case 1:
      DrawIconEx(dc, r.left, r.top + 1, icon, column - 2, column - 2, 0, nullptr, DI_NORMAL);
      return;
    case 0: size = MenuStyle.IconSize; break;
    case 2:
      // A multiple of a size that is not positive cannot be formed.
      if (MenuStyle.IconSize <= 0) return;
      size = MenuStyle.IconSize * (column / MenuStyle.IconSize);
      break;
    default: return;
  }
  DrawIconEx(dc, r.left, r.top + column / 2 - size / 2, icon, size, size, 0, nullptr, DI_NORMAL);
}

void DrawItemText(HDC dc, const std::string& text, RECT t) {
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  // Centres the line using the text height: top 2, bottom 22 and height 16 give 2 + 10 - 8 - 1 =
  // 3. A negative icon size leaves the text at the top it was given.
  if (MenuStyle.IconSize >= 0) t.top = t.top + (t.bottom - t.top) / 2 - extent.cy / 2 - 1;
  t.right -= 20;
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) {
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT);
    return;
  }
  // Only the first tab splits the text; both parts share one rectangle, so they stay apart only
  // while the item is wide enough.
  const std::string left = text.substr(0, tab), right = text.substr(tab + 1);
  DrawTextA(dc, left.c_str(), static_cast<int>(left.size()), &t, DT_LEFT);
  DrawTextA(dc, right.c_str(), static_cast<int>(right.size()), &t, DT_RIGHT);
}

}  // namespace

// Must use the same trimmed caption and font as OnDrawMenuItem, since the size set here becomes
// the rectangle drawn there. An unknown data value leaves the system's values untouched.
void OnMeasureMenuItem(HWND window, MEASUREITEMSTRUCT* m) {
  if (!m || m->CtlType != ODT_MENU) return;
  const MenuItem* item = FindOwnerDrawItem(m->itemData);
  if (!item) return;
  const std::string text = TrimControlChars(item->Caption);
  HDC dc = GetDC(window);
  HFONT made = nullptr;
  HGDIOBJ old;
  if (item->Font) {
    SetMapMode(dc, MM_TEXT);
    old = SelectObject(dc, ItemFont(*item));
  } else {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = MetricsRecordSize;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, MetricsRecordSize, &metrics, 0);
    made = CreateFontIndirectA(&metrics.lfMenuFont);
    old = SelectObject(dc, made);
  }
  SIZE extent = {};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  // Only the font created here is deleted; the item's own font is merely borrowed.
  if (made) DeleteObject(made);
  ReleaseDC(window, dc);
  LONG h = extent.cy;
  // A large icon raises the height: size 32 with text 16 high gives h = 29, so the item is 33 high
  // and the text width grows by 49.
  if (MenuStyle.IconSize >= 0 && MenuStyle.IconSize - 3 > h) h = MenuStyle.IconSize - 3;
  m->itemWidth = static_cast<UINT>(extent.cx + h + 20);
  m->itemHeight = static_cast<UINT>(h + 4);
  // A separator gets half the height, for example 10 instead of 20; OnDrawMenuItem doubles its
  // column to make up for this.
  if (text == "-") m->itemHeight /= 2;
}

// Paints in layers: background, then text or separator line, then icon, then check mark, so later
// parts lie on top.
void OnDrawMenuItem(const DRAWITEMSTRUCT* d) {
  if (!d || d->CtlType != ODT_MENU) return;
  const MenuItem* item = FindOwnerDrawItem(d->itemData);
  if (!item) return;
  HDC dc = d->hDC;
  const RECT r = d->rcItem;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_TYPE | MIIM_STATE;
  // For a menu, hwndItem carries the menu handle; FALSE means itemID is an identifier, not a
  // position.
  GetMenuItemInfoA(reinterpret_cast<HMENU>(d->hwndItem), d->itemID, FALSE, &info);
  const std::string text = TrimControlChars(item->Caption);
  const bool separator = text == "-";
  // The icon column is as wide as the item is high, plus one. A 20-high item gets 21, a 10-high
  // separator 11 * 2 = 22, so its line starts about where the texts do.
  int column = r.bottom - r.top + 1;
  if (separator) column *= 2;
  RECT t = r;
  t.left += column;
  t.top += 2;

  const COLORREF textColour = ColourOr(item->TextColor, COLOR_MENUTEXT);
  const COLORREF backColour = ColourOr(MenuStyle.BackColor, COLOR_MENU);
  const COLORREF borderColour = ColourOr(MenuStyle.BorderColor, COLOR_MENU);
  HICON icon = ItemIcon(*item);
  // The grey copy is made on each draw, whether or not the item is disabled, and destroyed at the
  // end.
  HICON grey = icon ? MakeGrayIcon(icon, backColour) : nullptr;
  HGDIOBJ oldFont = item->Font ? SelectObject(dc, ItemFont(*item)) : nullptr;

  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  if (selected) {
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    FillAndFrame(dc, r, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    SetTextColor(dc, textColour);
    FillAndFrame(dc, r, borderColour);
    // Covers the part right of the icon column, which keeps the border colour from the first fill.
    FillAndFrame(dc, RECT{column - 1, r.top, r.right, r.bottom}, backColour);
  }
  // Comes after the selection colours so that a disabled item keeps grey text even when
  // highlighted.
  if (d->itemState & ODS_GRAYED) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    if (grey) icon = grey;
  }
  SetBkMode(dc, TRANSPARENT);

  if (separator) {
    // Takes the text colour chosen above, so the line follows the selected and disabled states.
    HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
    HGDIOBJ old = SelectObject(dc, pen);
    const int y = t.top + (t.bottom - t.top) / 2 - 1;
    MoveToEx(dc, t.left, y, nullptr);
    LineTo(dc, t.right - 5, y);
    SelectObject(dc, old);
    DeleteObject(pen);
  } else {
    DrawItemText(dc, text, t);
  }
  if (icon) DrawIconAt(dc, r, column, icon);
  if (info.fState & MFS_CHECKED) {
    // The highlight colour is used only without an icon; over an icon the mark keeps the item's
    // text colour.
    const COLORREF mark = selected && !icon ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour;
    DrawCheckMark(dc, r, column, mark);
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (grey) DestroyIcon(grey);
}
