// The picture readers by extension and the device-independent drawing of a
// bitmap for printers.
#include "gui/picture_files.h"

#include <vector>

#include "core/text_helpers.h"
#include "gui/bmp_files.h"
#include "gui/drawing_state.h"
#include "gui/wic_images.h"

std::string UpperExtension(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("\\/:");
  // A dot counts only when it stands after the last separator, so a dot in a directory name gives
  // no extension: "C:\a.b\pic" yields "" and "C:\a.b\pic.jpg" yields ".JPG".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return UpperCaseAscii(fileName.substr(dot));
}

HBITMAP LoadPictureFile(const std::string& fileName, bool withGif) {
  const std::string ext = UpperExtension(fileName);
  if (ext == ".PNG") return LoadPngAsBitmap(fileName);
  if (ext == ".JPG" || ext == ".JPEG") return LoadJpegAsBitmap(fileName);
  if (withGif && ext == ".GIF") return LoadGifAsBitmap(fileName);
  return LoadBmpFile(fileName);
}

void StretchBitmapAsDib(HDC dc, HBITMAP bitmap, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, int x, int y, int width, int height, DWORD rop) {
  BITMAP bm = {};
  if (!dc || !bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = bm.bmHeight;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  // Rows of a DIB are padded to a multiple of four bytes: 5 pixels take 120 bits, (120 + 31) / 32
  // is 4, and the row gets 16 bytes.
  const size_t stride = ((size_t(bm.bmWidth) * 24 + 31) / 32) * 4;
  std::vector<BYTE> rows(stride * size_t(bm.bmHeight));
  // GetDIBits requires that the bitmap is not selected into a device context at this moment. When
  // it copies no rows, nothing is drawn.
  if (!GetDIBits(DisplayContext(), bitmap, 0, UINT(bm.bmHeight), rows.data(), &bi, DIB_RGB_COLORS))
    return;
  // Rows count from the bottom in a bottom-up image.
  const int bottomUpY = bm.bmHeight - sourceHeight - sourceY;
  // In a bitmap 100 rows high, a source of 30 rows that starts 10 rows from the top gives 100 - 30
  // - 10 = 60 for bottomUpY.
  StretchDIBits(dc, x, y, width, height, sourceX, bottomUpY, sourceWidth, sourceHeight, rows.data(),
                &bi, DIB_RGB_COLORS, rop);
}
