// The CREATE members that make picture handles (HPIC, HSIZEDPIC, HPICCOPY,
// HNEWPIC, HICON, HMETAFILE) and the functions NEWMETAFILE and
// CLOSEMETAFILE, which record an enhanced metafile. Each publishes the size
// of what it made in the picture or metafile variables.
#include <windows.h>

#include <shellapi.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "gui/clipboard_open.h"
#include "gui/drawing_state.h"
#include "gui/handle_helpers.h"
#include "gui/main_window.h"
#include "gui/opengl_window.h"
#include "gui/picture_files.h"

namespace {

// FnCreateHMetafile reads the picture's bounds from these leading bytes and hands only what
// follows them to SetWinMetaFileBits.
constexpr int PlaceableHeaderSize = 22;

// The argument's text, whatever its value type.
std::string ReadText(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  return EvalResult.Text;
}

// Leaves the handle in EvalResult as a 64-bit integer. A null handle becomes 0, which is how the
// functions below answer a failure.
void SetHandleResult(const void* handle) {
  EvalResult.Clear();
  EvalResult.Int64Value = static_cast<int64_t>(reinterpret_cast<intptr_t>(handle));
  EvalResult.ValueType = VT_INT64;
  NormalizeResultInPlace(EvalResult);
}

// A copy of the bitmap that owns its pixels (LR_COPYDELETEORG frees the
// source).
HBITMAP OwnCopy(HBITMAP bitmap) {
  return static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
}

// The w x h rectangle at (x, y) of a context as a new bitmap.
HBITMAP CaptureRectangle(HDC from, HDC compatible, int x, int y, int w, int h) {
  if (!from || w <= 0 || h <= 0) return nullptr;
  // A bitmap made compatible with a memory context takes the colour format of the bitmap selected
  // there, so a caller can name another context to decide the format while the pixels still come
  // from "from".
  HBITMAP bitmap = CreateCompatibleBitmap(compatible ? compatible : from, w, h);
  if (!bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(from);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // CAPTUREBLT also takes in layered windows that lie over the copied area.
  BitBlt(dc, 0, 0, w, h, from, x, y, SRCCOPY | CAPTUREBLT);
  // The bitmap has to leave the context before OwnCopy, because GDI does not delete a bitmap that
  // is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  return OwnCopy(bitmap);
}

// The source names are compared trimmed and upper-cased, so " &scrbmp" works too. Any other name
// goes to the program's bitmap resources exactly as given, with its blanks.
HBITMAP LoadNamedSource(const std::string& name) {
  const std::string upper = UpperCaseAscii(Trim(name));
  if (upper == "&MEMBMP") {
    if (!MemoryBitmap) return nullptr;
    return static_cast<HBITMAP>(
        CopyImage(GdiHandle<HBITMAP>(MemoryBitmap), IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG));
  }
  if (upper == "&SCRBMP") {
    RECT client = {};
    // A client rectangle starts at 0, 0, so right and bottom serve as width and height. If it is
    // empty, CaptureRectangle gives null.
    if (!MainWindow || !GetClientRect(MainWindow, &client)) return nullptr;
    HDC window = GetDC(MainWindow);
    // The pixels come from the window itself; DrawDC, when there is one, only decides the colour
    // format.
    HBITMAP result = CaptureRectangle(window, DrawDC ? DrawDC : window, 0, 0, client.right, client.bottom);
    ReleaseDC(MainWindow, window);
    return result;
  }
  if (upper == "&DSKBMP") {
    HWND desktop = GetDesktopWindow();
    RECT r = {};
    // The desktop window's rectangle is that of the primary monitor, so other monitors are not
    // part of this capture.
    GetClientRect(desktop, &r);
    HDC dc = GetDC(desktop);
    HBITMAP result = CaptureRectangle(dc, nullptr, 0, 0, r.right, r.bottom);
    ReleaseDC(desktop, dc);
    return result;
  }
  if (upper == "&OGLBMP") {
    if (!GlWindow) {
      RaiseError(Err::OpenGlNotInitialized, "");
      return nullptr;
    }
    // What OpenGL drew is on the screen only: the window is brought to the
    // top and its client area copied from the desktop.
    SetWindowPos(GlWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT client = {};
    GetClientRect(GlWindow, &client);
    POINT origin = {0, 0};
    // The desktop's context counts in screen coordinates, so the client origin is translated
    // first. A client area of 640 x 480 that begins at screen point 300, 200 is copied from 300,
    // 200 in that size.
    ClientToScreen(GlWindow, &origin);
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    HBITMAP result = CaptureRectangle(dc, nullptr, origin.x, origin.y, client.right, client.bottom);
    ReleaseDC(desktop, dc);
    return result;
  }
  if (upper == "&CLPBMP") {
    if (!OpenClipboardWaiting(MainWindow)) return nullptr;
    HBITMAP held = IsClipboardFormatAvailable(CF_BITMAP)
                       ? static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))
                       : nullptr;
    // The handle from GetClipboardData belongs to the clipboard and may be used only until it is
    // closed. The copy is therefore made before CloseClipboard, and with flag 0 it is a new
    // bitmap.
    HBITMAP result = held ? static_cast<HBITMAP>(CopyImage(held, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
    CloseClipboard();
    return result;
  }
  return static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

// LoadPictureHandle: module -1 a file, 0 a picture source or program
// resource, any other a bitmap resource of that module.
HBITMAP LoadPictureHandle(int64_t module, const std::string& name) {
  if (module == -1) {
    // A missing file and a directory both end in the warning and null. When the reader itself
    // fails, its null is passed on and nothing is raised here.
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      RaiseWarning(Err::FileNotFound, name);
      return nullptr;
    }
    return LoadPictureFile(name, true);
  }
  if (module == 0) return LoadNamedSource(name);
  return static_cast<HBITMAP>(LoadImageA(reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(module)),
                                         name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

// Width and height in display pixels of an enhanced metafile's frame.
void SetMetafileSize(HENHMETAFILE metafile) {
  ENHMETAHEADER header = {};
  // When the header cannot be read, MetafileWidth and MetafileHeight keep their former values.
  if (!metafile || !GetEnhMetaFileHeader(metafile, sizeof header, &header)) return;
  HDC display = DisplayContext();
  const int64_t horzRes = GetDeviceCaps(display, HORZRES), vertRes = GetDeviceCaps(display, VERTRES);
  const int64_t horzSize = GetDeviceCaps(display, HORZSIZE), vertSize = GetDeviceCaps(display, VERTSIZE);
  // The frame is in hundredths of a millimetre and HORZSIZE in millimetres, hence the factor 100.
  // On a display 1920 pixels and 480 mm wide, a right edge of 10000 gives 1920 * 10000 / 48000 =
  // 400, plus 1 is 401. The 64-bit operands keep the product from overflowing.
  if (horzSize > 0) MetafileWidth = int32_t(horzRes * header.rclFrame.right / (horzSize * 100) + 1);
  if (vertSize > 0) MetafileHeight = int32_t(vertRes * header.rclFrame.bottom / (vertSize * 100) + 1);
}

}  // namespace

void FnCreateHPic(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t module = ReadInt64Arg(call, ',');
  const std::string name = ReadText(call, ')');
  HBITMAP bitmap = LoadPictureHandle(module, name);
  PictureScale = 1.0;
  // This also runs for a null bitmap, so a failed load is reported to the picture variables as
  // well as by the result 0.
  SetPictureInfo(bitmap);
  SetHandleResult(bitmap);
}

// HSIZEDPIC(module, name, width, height, keep ratio): the picture stretched
// to width x height, or fitted into that box with its proportions kept.
void FnCreateHSizedPic(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t module = ReadInt64Arg(call, ',');
  const std::string name = ReadText(call, ',');
  // Declarators are evaluated from left to right, so the width is read before the height, as the
  // arguments stand in the text. As two arguments of one call, the reads would have no fixed
  // order.
  int32_t width = ReadIntArg(call, ','), height = ReadIntArg(call, ',');
  const int32_t keep = ReadIntArg(call, ')');
  HBITMAP loaded = LoadPictureHandle(module, name);
  if (!loaded) {
    ClearPictureInfo();
    SetHandleResult(nullptr);
    return;
  }
  BITMAP bm = {};
  GetObjectA(loaded, sizeof bm, &bm);
  // Without the ratio, or with a size that is not positive, the numbers go to CopyImage as they
  // are; there a 0 means the source's own width or height.
  if (keep > 0 && width > 0 && height > 0) {
    const double rx = double(bm.bmWidth) / width, ry = double(bm.bmHeight) / height;
    // The side that must shrink more decides the scale. A picture of 800 x 600 in a box of 400 x
    // 400 has rx 2 and ry 1.5, so the width stays 400, the height becomes 300 and PictureScale
    // 0.5.
    if (rx > ry) {
      // nearbyint follows the current rounding mode, by default to the nearest with halves to the
      // even number: 2.5 becomes 2.
      height = int32_t(std::nearbyint(bm.bmHeight / rx));
      PictureScale = 1.0 / rx;
    } else {
      width = int32_t(std::nearbyint(bm.bmWidth / ry));
      PictureScale = 1.0 / ry;
    }
  } else {
    // Width and height may be stretched differently here, so no single factor applies and -1.0 is
    // stored in its place.
    PictureScale = -1.0;
  }
  HBITMAP result = static_cast<HBITMAP>(CopyImage(loaded, IMAGE_BITMAP, width, height, 0));
  DeleteObject(loaded);
  SetPictureInfo(result);
  SetHandleResult(result);
}

// HPICCOPY(bitmap) or HPICCOPY(bitmap, x, y, width, height).
void FnCreateHPicCopy(TFunctionCall& call) {
  call.FunctionFound = true;
  // The form has to be known before the first read, because the terminator of the first argument
  // depends on it.
  const bool part = MoreArguments();
  HBITMAP source = GdiHandle<HBITMAP>(ReadInt64Arg(call, part ? ',' : ')'));
  HBITMAP result = nullptr;
  if (part) {
    const int32_t x = ReadIntArg(call, ','), y = ReadIntArg(call, ',');
    const int32_t w = ReadIntArg(call, ','), h = ReadIntArg(call, ')');
    HDC from = CreateCompatibleDC(DisplayContext());
    // A bitmap can be selected into only one context at a time, so the source must not be selected
    // elsewhere while a part of it is copied.
    HGDIOBJ old = SelectObject(from, source);
    // The display context is passed for the colour format, so the part gets the display's format
    // whatever the memory context holds.
    result = CaptureRectangle(from, DisplayContext(), x, y, w, h);
    SelectObject(from, old);
    DeleteDC(from);
  } else {
    result = static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, LR_COPYRETURNORG));
  }
  PictureScale = 1.0;
  // After the warning the function still runs to its end: the picture information is set from the
  // null bitmap and the result is 0.
  if (!result) RaiseWarning(Err::BitmapNotLoadable, "hPicCopy");
  SetPictureInfo(result);
  SetHandleResult(result);
}

// HNEWPIC(width, height, colour): a new bitmap filled with the colour.
void FnCreateHNewPic(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t width = ReadIntArg(call, ','), height = ReadIntArg(call, ',');
  const COLORREF colour = ToColorRef(ReadIntArg(call, ')'));
  // This context is created here and deleted below, unlike the one from DisplayContext, which the
  // functions of this file use without releasing it.
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // A width or height of 0 or less skips the creation and ends in the same warning as a failed
  // one.
  HBITMAP bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(display, width, height) : nullptr;
  HBITMAP result = nullptr;
  if (!bitmap) {
    RaiseWarning(Err::BitmapNotLoadable, "hNewPic");
  } else {
    HDC dc = CreateCompatibleDC(display);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    // Both old objects go back first: the brush can then be deleted, and OwnCopy can free the
    // bitmap.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(brush);
    DeleteDC(dc);
    result = OwnCopy(bitmap);
  }
  DeleteDC(display);
  SetPictureInfo(result);
  SetHandleResult(result);
}

// HICON(name): a program icon; HICON(file, index): an icon of a file.
void FnCreateHIcon(TFunctionCall& call) {
  call.FunctionFound = true;
  const bool fromFile = MoreArguments();
  const std::string name = ReadText(call, fromFile ? ',' : ')');
  HICON icon = nullptr;
  if (fromFile) {
    const int32_t index = ReadIntArg(call, ')');
    icon = ExtractIconA(GetModuleHandleA(nullptr), name.c_str(), UINT(index));
    // ExtractIconA answers 1 for a file that is no program, library or icon file. That is no
    // handle, so it is treated like a missing icon.
    if (reinterpret_cast<uintptr_t>(icon) == 1) icon = nullptr;
  } else {
    // An icon from LoadIconA is shared and must not be destroyed, while one from ExtractIconA
    // belongs to whoever receives it.
    icon = LoadIconA(GetModuleHandleA(nullptr), name.c_str());
  }
  if (!icon) RaiseWarning(Err::IconMissing, name);
  SetHandleResult(icon);
}

// HMETAFILE(file): a ".WMF" file with a placeable header converted to an
// enhanced metafile, or an ".EMF" file.
void FnCreateHMetafile(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadText(call, ')');
  const std::string ext = UpperExtension(name);
  HENHMETAFILE metafile = nullptr;
  if (ext == ".WMF") {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      RaiseError(Err::FileNotReadable, name);
      SetHandleResult(nullptr);
      return;
    }
    LARGE_INTEGER size = {};
    std::vector<uint8_t> bytes;
    // The file must be longer than the header, so the fields read below lie inside the buffer, and
    // smaller than 256 MB, so the casts of its size to DWORD and UINT lose nothing.
    if (GetFileSizeEx(file, &size) && size.QuadPart > PlaceableHeaderSize && size.QuadPart < 0x10000000) {
      bytes.resize(size_t(size.QuadPart));
      DWORD read = 0;
      // A failed or short read empties the buffer, which skips the conversion and leads to the
      // error for a metafile that cannot be loaded.
      if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size())
        bytes.clear();
    }
    CloseHandle(file);
    if (!bytes.empty()) {
      // Reads a signed 16-bit number with the low byte first: the bytes 0x10 0x27 give 0x2710,
      // which is 10000.
      auto field = [&](int offset) { return int16_t(bytes[offset] | bytes[offset + 1] << 8); };
      METAFILEPICT picture = {};
      picture.mm = MM_ANISOTROPIC;
      // With MM_ANISOTROPIC the extents are in hundredths of a millimetre. The cast drops the
      // fraction, so a difference of 1000 gives 1943.
      picture.xExt = LONG((field(10) - field(6)) * 1.9438);
      picture.yExt = LONG((field(12) - field(8)) * 1.9438);
      metafile = SetWinMetaFileBits(UINT(bytes.size() - PlaceableHeaderSize),
                                    bytes.data() + PlaceableHeaderSize, DisplayContext(), &picture);
    }
  } else if (ext == ".EMF") {
    metafile = GetEnhMetaFileA(name.c_str());
  }
  // A file with any other extension also arrives here with a null handle and is reported as not
  // loadable.
  if (!metafile) {
    RaiseError(Err::MetafileNotLoadable, name);
    SetHandleResult(nullptr);
    return;
  }
  SetMetafileSize(metafile);
  SetHandleResult(metafile);
}

// NEWMETAFILE(file, description, width, height): the context of a new
// enhanced metafile of width x height display pixels, in memory for an empty
// name; ".emf" is added to a name without that extension.
void FnNewMetaFile(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string file = ReadText(call, ',');
  const std::string description = ReadText(call, ',');
  const int32_t width = ReadIntArg(call, ','), height = ReadIntArg(call, ')');
  // The comparison ignores case, so "plan.Emf" stays as it is, while "plan.wmf" becomes
  // "plan.wmf.emf".
  if (!file.empty() && UpperExtension(file) != ".EMF") file += ".emf";
  std::string text = "Tolmar";
  // CreateEnhMetaFileA expects the application name and the picture's title in one string,
  // separated by a zero character and closed by two. They are appended one by one because a
  // literal would end at the first zero.
  text += '\0';
  text += description;
  text += '\0';
  text += '\0';
  HDC display = DisplayContext();
  RECT frame = {0, 0, 0, 0};
  const int horzRes = GetDeviceCaps(display, HORZRES), vertRes = GetDeviceCaps(display, VERTRES);
  // Turns pixels into hundredths of a millimetre, the reverse of SetMetafileSize: 400 pixels on a
  // display 1920 pixels and 480 mm wide give 400 * 100 * 480 / 1920 = 10000. If the display
  // reports no resolution, the edge stays 0.
  if (horzRes > 0) frame.right = LONG(int64_t(width) * 100 * GetDeviceCaps(display, HORZSIZE) / horzRes);
  if (vertRes > 0) frame.bottom = LONG(int64_t(height) * 100 * GetDeviceCaps(display, VERTSIZE) / vertRes);
  HDC dc = CreateEnhMetaFileA(display, file.empty() ? nullptr : file.c_str(), &frame, text.c_str());
  SetHandleResult(dc);
}

// Ends the recording begun by FnNewMetaFile: takes the context that function returned, publishes
// the size of the finished metafile and answers its handle.
void FnCloseMetaFile(TFunctionCall& call) {
  call.FunctionFound = true;
  const int64_t value = ReadInt64Arg(call, ')');
  HDC dc = GdiHandle<HDC>(value);
  // Everything but the context of an enhanced metafile is rejected here, 0 and other kinds of
  // context included, before CloseEnhMetaFile can see it.
  if (GetObjectType(dc) != OBJ_ENHMETADC) {
    RaiseError(Err::BadFunctionValue, "");
    SetHandleResult(nullptr);
    return;
  }
  // The context is gone after this call; only the metafile handle may be used from here on.
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  SetMetafileSize(metafile);
  SetHandleResult(metafile);
}
