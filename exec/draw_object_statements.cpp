// Statements on icons, cursors and drawing objects: DRAWICON (and its other
// names), USEICON, USECURSOR, USEEXTCURSOR, SHOWCURSOR, DELETEOBJECT,
// SETSTYLE, PLAYMETAFILE and ADDFONTS.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "exec/draw_helpers.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/icon_helpers.h"
#include "gui/string_list.h"

namespace {

HINSTANCE ProgramModule() { return GetModuleHandleA(nullptr); }

// A resource name, or the resource number when the text reads as a whole
// number.
bool WholeNumberText(const std::string& text, long& number) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  number = std::strtol(t.c_str(), &end, 10);
  return end && *end == 0;
}

HICON LoadIconByName(HINSTANCE module, const std::string& name) {
  long number = 0;
  if (WholeNumberText(name, number)) return LoadIconA(module, MAKEINTRESOURCEA(number));
  return LoadIconA(module, name.c_str());
}

// The cursor becomes the current one, is shown at once and becomes the main
// window's class cursor.
void ApplyCursor(HCURSOR cursor) {
  CurrentCursor = cursor;
  SetCursor(cursor);
  if (MainWindow) SetClassLongPtrA(MainWindow, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

int CALLBACK AddFontNameCallback(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM) {
  const std::string name = font->lfFaceName;
  if (!AddListItem(name)) RaiseError(Err::TooManyElements, "");
  return static_cast<int>(name.size());
}

}  // namespace

// DRAWICON source[, index or name], x, y: a program icon by name (else the
// index-th icon of the named file), a system icon 0..7, an icon handle, an
// image list with an index, or a module with an icon name. A negative x
// draws a greyed copy at |x|.
void StmtDrawIcon(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  HICON icon = nullptr;
  bool owned = true;
  std::string sourceName;
  if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    sourceName = EvalResult.Text;
    icon = LoadIconA(ProgramModule(), sourceName.c_str());
    if (!icon) {
      const int32_t index = ReadIntParam(state, ',');
      icon = ExtractIconA(ProgramModule(), sourceName.c_str(), static_cast<UINT>(index));
      if (reinterpret_cast<uintptr_t>(icon) == 1) icon = nullptr;  // not an icon file
    }
  } else {
    const int64_t n = EvalResult.Int64Value;
    sourceName = std::to_string(n);
    if (n <= 7) {
      if (n >= 0) icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512 + n));
    } else if (IsHandleKind(n, "ICON")) {
      icon = GdiHandle<HICON>(n);
      owned = false;
    } else if (IsHandleKind(n, "IMAGELIST")) {
      const int32_t index = ReadIntParam(state, ',');
      icon = ImageList_GetIcon(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(n)), index, 0);
    } else if (IsHandleKind(n, "MODULE")) {
      const std::string name = ReadTextParam(state, ',');
      icon = LoadIconByName(reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(n)), name);
    }
  }
  int32_t x = ReadIntParam(state, ',');
  const int32_t y = ReadIntParam(state, TermRest);
  HICON drawn = icon;
  bool grey = false;
  if (x < 0 && icon) {
    x = -x;
    drawn = MakeGrayIcon(icon, RGB(0x88, 0x88, 0x88));
    grey = drawn != nullptr;
    if (!drawn) drawn = icon;
  } else if (x < 0) {
    x = -x;
  }
  bool ok = false;
  if (drawn && DrawDC) ok = DrawIconEx(DrawDC, x, y, drawn, 0, 0, 0, nullptr, DI_NORMAL) != FALSE;
  if (drawn && BackingDC && BackingDC != DrawDC)
    DrawIconEx(BackingDC, x, y, drawn, 0, 0, 0, nullptr, DI_NORMAL);
  if (!ok) RaiseWarning(Err::IconMissing, sourceName);
  if (grey) DestroyIcon(drawn);
  if (icon && owned) DestroyIcon(icon);
}

void StmtUseIcon(TInterpretState& state) {
  StatementHandled = true;
  if (!RequireWindowDC()) return;
  const std::string name = ReadTextParam(state, TermRest);
  HICON icon = LoadIconA(ProgramModule(), name.c_str());
  if (!icon) {
    RaiseWarning(Err::IconMissing, name);
    return;
  }
  SetClassLongPtrA(MainWindow, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
}

// USECURSOR n: the system cursor of the table, 11 the program's own
// "DRUCKER" cursor; numbers outside 0..16 are error 230.
void StmtUseCursor(TInterpretState& state) {
  StatementHandled = true;
  static const int CursorIds[17] = {32512, 32513, 32514, 32515, 32516, 32646, 32641, 32642, 32643,
                                    32644, 32645, 0,     32646, 32642, 32648, 32650, 32651};
  const int32_t n = ReadIntParam(state, TermRest);
  if (n < 0 || n > 16) {
    RaiseError(Err::CursorMissing, "");
    return;
  }
  ApplyCursor(n == 11 ? LoadCursorA(ProgramModule(), "DRUCKER")
                      : LoadCursorA(nullptr, MAKEINTRESOURCEA(CursorIds[n])));
}

void StmtUseExtCursor(TInterpretState& state) {
  StatementHandled = true;
  const int64_t module = ReadHandleParam(state, ',');
  const std::string name = ReadTextParam(state, TermRest);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(module));
  long number = 0;
  HCURSOR cursor = WholeNumberText(name, number)
                       ? LoadCursorA(instance, MAKEINTRESOURCEA(number))
                       : LoadCursorA(instance, name.c_str());
  ApplyCursor(cursor);
}

void StmtShowCursor(TInterpretState& state) {
  StatementHandled = true;
  const int32_t flag = ReadIntParam(state, TermRest);
  // The display count is bounded: at most a few hundred steps either way.
  if (flag != 0) {
    for (int i = 0; i < 1000 && ShowCursor(TRUE) < 0; ++i) {}
  } else {
    for (int i = 0; i < 1000 && ShowCursor(FALSE) >= 0; ++i) {}
  }
}

// DELETEOBJECT h[, h ...]: each handle deleted by its kind.
void StmtDeleteObject(TInterpretState& state) {
  StatementHandled = true;
  while (!Trim(StatementArgs).empty()) {
    const bool more = MoreParams();
    const size_t before = StatementArgs.size();
    const int64_t h = ReadHandleParam(state, more ? ',' : TermRest);
    if (StatementArgs.size() >= before) break;  // an abandoned expression took nothing
    const std::string kind = UpperCaseAscii(GetHandleKind(h));
    if (kind == "METAFILE") {
      DeleteEnhMetaFile(GdiHandle<HENHMETAFILE>(h));
    } else if (kind == "ICON") {
      DestroyIcon(GdiHandle<HICON>(h));
    } else if (kind == "IMAGELIST") {
      ImageList_Destroy(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(h)));
    } else {
      DeleteObject(GdiHandle<HGDIOBJ>(h));
    }
    if (!more) break;
  }
}

void StmtSetStyle(TInterpretState& state) {
  StatementHandled = true;
  HWND window = GdiHandle<HWND>(ReadHandleParam(state, ','));
  int32_t which = 0;
  if (MoreParams()) which = ReadIntParam(state, ',');
  const int32_t style = ReadIntParam(state, TermRest);
  SetWindowLongA(window, which == 1 ? GWL_EXSTYLE : GWL_STYLE, style);
  InvalidateRect(window, nullptr, TRUE);
}

// PLAYMETAFILE metafile, x, y, width, height: the enhanced metafile played
// into the rectangle in both contexts.
void StmtPlayMetaFile(TInterpretState& state) {
  StatementHandled = true;
  const int64_t h = ReadHandleParam(state, ',');
  if (!IsHandleKind(h, "METAFILE")) {
    RaiseError(Err::BadFunctionValue, "");
    return;
  }
  const int32_t x = Scaled(ReadIntParam(state, ',')), y = Scaled(ReadIntParam(state, ','));
  const int32_t w = Scaled(ReadIntParam(state, ',')), hgt = Scaled(ReadIntParam(state, TermRest));
  const RECT box = {x, y, x + w - 1, y + hgt - 1};
  DrawBoth([&](HDC dc) { PlayEnhMetaFile(dc, GdiHandle<HENHMETAFILE>(h), &box); });
}

void StmtAddFonts(TInterpretState&) {
  StatementHandled = true;
  if (!DrawDC) return;
  EnumFontFamiliesA(DrawDC, nullptr, reinterpret_cast<FONTENUMPROCA>(AddFontNameCallback), 0);
}
