// Reading and writing BMP files field by field (see bmp_files.h).
#include "gui/bmp_files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/whole_file.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"

namespace {

// Turns BMP files into GDI bitmaps and back. Loading holds the whole file in memory, checks
// header, colour table and pixel range there, and gives GDI the pixels from that memory once the
// checks have passed; until then the shared PictureBits and PictureColors stay as they were.
// Saving settles the headers first, lets GDI fetch the pixels in that layout, and writes the parts
// in file order. Both directions borrow the main window's device context and release it after use.
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
static_assert(sizeof(BITMAPFILEHEADER) == FileHeaderSize, "BMP file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == InfoHeaderSize, "BMP information header is 40 bytes");
constexpr size_t GapBytes = 4;

// BMP numbers are little-endian and may lie at odd addresses, so they are put together byte by
// byte: 36 00 00 00 (hex) gives 54. The top byte is made unsigned first, since 0x80 or more
// shifted by 24 would not fit a signed int.
uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }


// Size in bytes of the pixel data the header describes, or -1 when the
// compression gives no fixed size (then the image-size field must say).
int64_t ExpectedPixelBytes(const BITMAPINFOHEADER& h) {
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return -1;
  // A negative height marks rows stored top to bottom. It is widened before the negation because
  // the lowest 32-bit value has no positive counterpart.
  const int64_t rows = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  // Rows fill whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, 16
  // bytes.
  const int64_t row = ((int64_t(h.biBitCount) * h.biWidth + 31) / 32) * 4;
  return row * rows;
}

// A logical palette from the colour table for 1, 4 and 8 bits per pixel.
HPALETTE CreateBmpPalette(const RGBQUAD* table, int count) {
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(count));
  LOGPALETTE* pal = reinterpret_cast<LOGPALETTE*>(block.data());
  pal->palVersion = 0x300;
  pal->palNumEntries = WORD(count);
  for (int i = 0; i < count; ++i) {
    // RGBQUAD stores blue first and PALETTEENTRY red first, so the colours are copied by field,
    // not as a block.
    pal->palPalEntry[i].peRed = table[i].rgbRed;
    pal->palPalEntry[i].peGreen = table[i].rgbGreen;
    pal->palPalEntry[i].peBlue = table[i].rgbBlue;
    pal->palPalEntry[i].peFlags = 0;
  }
  return CreatePalette(pal);
}

}  // namespace

int32_t BmpRowBytes(int32_t bitsPerPixel, int32_t width) {
  return ((bitsPerPixel * width + 31) / 32) * 4;
}

HBITMAP LoadBmpFile(const std::string& fileName) {
  std::vector<uint8_t> file;
  if (ReadWholeFile(fileName, file) != TWholeFileRead::Ok) return nullptr;
  if (file.size() < FileHeaderSize || file[0] != 'B' || file[1] != 'M') return nullptr;
  if (file.size() < FileHeaderSize + InfoHeaderSize) return nullptr;
  const uint8_t* info = file.data() + FileHeaderSize;
  if (Read32(info) != InfoHeaderSize) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, info, sizeof h);
  const uint32_t pixelOffset = Read32(file.data() + 10);
  const int bits = Read16(info + 14);
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return nullptr;
  // The colour table lies between the information header and the pixels.
  size_t tableEntries = 0;
  if (bits <= 8) {
    // A count of 0 stands for the full table, 16 entries at 4 bits. Rejecting larger counts also
    // keeps the table within the 256 entries infoBlock has room for.
    tableEntries = h.biClrUsed ? h.biClrUsed : (size_t(1) << bits);
    if (tableEntries > (size_t(1) << bits)) return nullptr;
  }
  if (h.biCompression == BI_BITFIELDS) tableEntries = 3;
  const size_t tableEnd = FileHeaderSize + InfoHeaderSize + tableEntries * sizeof(RGBQUAD);
  if (pixelOffset < FileHeaderSize + InfoHeaderSize || tableEnd > file.size() ||
      pixelOffset > file.size()) {
    return nullptr;
  }
  const int64_t expected = ExpectedPixelBytes(h);
  const int64_t available = int64_t(file.size()) - pixelOffset;
  // Without a fixed size, as with run-length compression, the header's image size has to be
  // present and fit into the rest of the file.
  if (expected >= 0 ? expected > available : (h.biSizeImage == 0 || h.biSizeImage > available))
    return nullptr;

  PictureBits = bits == 32 ? 24 : bits;
  PictureColors = 1 << std::min<int32_t>(PictureBits, 24);

  // The information block for GDI: header and colour table, copied so the
  // table has room for every entry GDI may read.
  std::vector<uint8_t> infoBlock(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  std::memcpy(infoBlock.data(), info, tableEnd - FileHeaderSize);
  const BITMAPINFO* bi = reinterpret_cast<const BITMAPINFO*>(infoBlock.data());

  HPALETTE palette = nullptr;
  if (bits <= 8 && tableEntries > 0) palette = CreateBmpPalette(bi->bmiColors, int(tableEntries));
  HDC dc = GetDC(MainWindow);
  SetStretchBltMode(dc, COLORONCOLOR);
  HPALETTE previous = nullptr;
  // The file's palette is realized before the bitmap is made, so that a palette display can map
  // the pixels to these colours.
  if (palette) {
    previous = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  HBITMAP bitmap = CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, file.data() + pixelOffset, bi,
                                  DIB_RGB_COLORS);
  if (palette) {
    // A palette still selected into a device context cannot be deleted, so the previous one goes
    // back first.
    SelectPalette(dc, previous, FALSE);
    RealizePalette(dc);
    DeleteObject(palette);
  }
  ReleaseDC(MainWindow, dc);
  return bitmap;
}

bool SaveBmpFile(const std::string& fileName, HBITMAP bitmap) {
  BITMAP bm = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return false;
  int bits = bm.bmBitsPixel * bm.bmPlanes;
  if (bits > 8) bits = 24;
  // Four bytes for each of the 2^bits colours: 64 at 4 bits, 1024 at 8. The pixels of an 8-bit
  // file then start at 14 + 40 + 1024 + 4 = 1082, those of a 24-bit file at 58.
  const uint32_t tableBytes = bits <= 8 ? 4u << bits : 0;
  const uint32_t rowBytes = uint32_t(BmpRowBytes(bits, bm.bmWidth));
  const uint32_t imageSize = rowBytes * uint32_t(bm.bmHeight);
  const uint32_t pixelOffset = uint32_t(FileHeaderSize + InfoHeaderSize + tableBytes + GapBytes);

  std::vector<uint8_t> infoBlock(InfoHeaderSize + tableBytes);
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(infoBlock.data());
  h->biSize = InfoHeaderSize;
  h->biWidth = bm.bmWidth;
  h->biHeight = bm.bmHeight;
  h->biPlanes = 1;
  h->biBitCount = WORD(bits);
  h->biCompression = BI_RGB;
  h->biSizeImage = imageSize;
  // GDI writes the colour table behind the header; room for 256 entries.
  std::vector<uint8_t> gdiInfo(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  std::memcpy(gdiInfo.data(), h, sizeof(BITMAPINFOHEADER));
  std::vector<uint8_t> pixels(imageSize);

  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  HDC dc = GetDC(MainWindow);
  // GDI converts to the depth the header asks for and returns the number of rows fetched, 0 on
  // failure.
  const int rows = GetDIBits(dc, bitmap, 0, UINT(bm.bmHeight), pixels.data(),
                             reinterpret_cast<BITMAPINFO*>(gdiInfo.data()), DIB_RGB_COLORS);
  ReleaseDC(MainWindow, dc);
  bool ok = rows > 0;
  if (ok) {
    // GetDIBits may have filled in header fields; the file keeps ours.
    std::memcpy(infoBlock.data() + InfoHeaderSize, gdiInfo.data() + sizeof(BITMAPINFOHEADER),
                tableBytes);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfSize = pixelOffset + imageSize;
    fh.bfOffBits = pixelOffset;
    const uint8_t gap[GapBytes] = {};
    DWORD written = 0;
    // The order has to match bfOffBits: headers, table, gap, pixels. The first write that fails
    // ends the chain and makes the result false.
    ok = WriteFile(file, &fh, sizeof fh, &written, nullptr) &&
         WriteFile(file, infoBlock.data(), DWORD(infoBlock.size()), &written, nullptr) &&
         WriteFile(file, gap, GapBytes, &written, nullptr) &&
         WriteFile(file, pixels.data(), DWORD(pixels.size()), &written, nullptr);
  }
  CloseHandle(file);
  return ok;
}
