// Reading the header of a texture bitmap and checking its pixel data against
// the file's size.
#include "services/opengl/texture_bmp.h"

#include <cstring>

namespace {

// Finds size and pixels of a bitmap held in memory without copying it, so the result points into
// the caller's buffer and out is set only on success.
uint32_t U32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

bool ParseTextureBmp(const unsigned char* file, size_t size, TTextureImage& out) {
  // 26 bytes are the 14-byte file header plus the smaller 12-byte information header.
  if (size < 26 || file[0] != 'B' || file[1] != 'M') return false;
  const uint32_t offset = U32(file + 10);
  int64_t width, height;
  uint16_t bits;
  if (U32(file + 14) == 40) {
    if (size < 30) return false;
    width = int32_t(U32(file + 18));
    height = int32_t(U32(file + 22));
    bits = U16(file + 28);
  } else {
    width = U16(file + 18);
    height = U16(file + 20);
    bits = U16(file + 24);
  }
  if (bits != 24 || width <= 0 || height <= 0) return false;
  // Rounds up to 4 bytes: width 5 gives 15, then 16.
  const int64_t rowBytes = (width * 3 + 3) / 4 * 4;
  if (offset > size || rowBytes * height > int64_t(size - offset)) return false;
  out.Width = int32_t(width);
  out.Height = int32_t(height);
  out.Pixels = file + offset;
  return true;
}
