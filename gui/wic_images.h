// Our small image layer over the Windows Imaging Component: JPEG, PNG and GIF
// files read into bitmaps, and bitmaps saved as JPEG and PNG files. Every
// result is a bitmap compatible with the display that the caller deletes.
#pragma once
#include <windows.h>

#include <string>

// 0 when the file cannot be read or decoded. The GIF reader takes the first
// image of the file.
HBITMAP LoadJpegAsBitmap(const std::string& fileName);
HBITMAP LoadPngAsBitmap(const std::string& fileName);
HBITMAP LoadGifAsBitmap(const std::string& fileName);

// Writes the bitmap as a 24-bit image; quality 1 to 100 for JPEG. False on
// every failure.
bool SaveBitmapAsJpeg(const std::string& fileName, HBITMAP bitmap, int quality);
bool SaveBitmapAsPng(const std::string& fileName, HBITMAP bitmap);
