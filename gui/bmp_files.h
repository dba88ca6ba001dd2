// The system's own BMP reader and writer. The reader takes files with a
// 40-byte information header, checks every offset and size against the
// file's length, and makes a bitmap compatible with the main window's
// display; the writer stores a bitmap with 8 or fewer bits per pixel with
// its colour table, deeper ones as 24 bits, with four gap bytes before the
// pixel rows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Row size in bytes of a BMP file: bits x width rounded up to 4 bytes.
int32_t BmpRowBytes(int32_t bitsPerPixel, int32_t width);

// The bitmap of a BMP file, 0 on any failure: no such file, no "BM" type,
// another header size than 40, or colour table or pixel data that would
// reach past the end of the file. Sets PictureBits (24 for a 32-bit file)
// and PictureColors.
HBITMAP LoadBmpFile(const std::string& fileName);

// Writes the bitmap as a BMP file; false when its description cannot be
// read, the file cannot be made or the pixels cannot be fetched.
bool SaveBmpFile(const std::string& fileName, HBITMAP bitmap);
