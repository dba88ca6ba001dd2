// Choosing the reader of a picture file by its extension, and drawing a
// bitmap onto a printer page as a 24-bit device-independent image.
#pragma once
#include <windows.h>

#include <string>

// ".PNG" the PNG reader, ".JPG" and ".JPEG" the JPEG reader, ".GIF" the GIF
// reader when withGif is set, anything else the BMP reader (extensions
// compared upper-cased). 0 when the reader fails.
HBITMAP LoadPictureFile(const std::string& fileName, bool withGif);

// The upper-cased extension of a file name with its dot, "" without one.
std::string UpperExtension(const std::string& fileName);

// The source rectangle of the bitmap converted to a 24-bit bottom-up image
// (through a display context) and stretched onto the target rectangle of
// dc with the raster operation (StretchDIBits): how pictures reach a
// printer, which takes no device-dependent bitmaps of the screen.
void StretchBitmapAsDib(HDC dc, HBITMAP bitmap, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, int x, int y, int width, int height, DWORD rop);
