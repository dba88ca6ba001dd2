// The texture source format: an uncompressed 24-bit Windows bitmap file,
// with the 40-byte information header or the 12-byte core header.
#pragma once
#include <cstddef>
#include <cstdint>

struct TTextureImage {
  int32_t Width = 0;
  int32_t Height = 0;
  const unsigned char* Pixels = nullptr;  // bottom row first, blue-green-red, rows padded to 4
};

// Reads the header of the file image; false when it is no 24-bit bitmap or
// its pixel rows would reach past the end of the file.
bool ParseTextureBmp(const unsigned char* file, size_t size, TTextureImage& out);
