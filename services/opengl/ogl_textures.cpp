// The texture members of OGL: textures from bitmap files and from bitmaps
// the program holds, selecting and deleting them.
#include <windows.h>

#include <string>
#include <vector>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "gui/main_window.h"
#include "services/opengl/ogl_state.h"
#include "services/opengl/texture_bmp.h"

namespace {

// A new texture name, bound, with the image by the filter rule (1 nearest,
// 2 linear, 3 linear with mipmaps; any other filter no image).
GLuint MakeTexture(int32_t filter, int32_t width, int32_t height, const void* pixels) {
  GLuint name = 0;
  GlglGenTextures(1, &name);
  GlglBindTexture(GL_TEXTURE_2D, name);
  if (filter >= 1 && filter <= 3) {
    const GLint mag = filter == 1 ? GL_NEAREST : GL_LINEAR;
    // Only the minifying filter can use mipmaps, so filters 2 and 3 differ here and not in the
    // magnifying one.
    const GLint min = filter == 1 ? GL_NEAREST : filter == 2 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    GlglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GlglTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // The rows must be padded to 4 bytes, which matches OpenGL's default unpack alignment: 5
    // pixels take 15 bytes and fill 16. GLU also scales sizes that are not powers of two.
    GlgluBuild2DMipmaps(GL_TEXTURE_2D, 3, width, height, GL_BGR_EXT, GL_UNSIGNED_BYTE, pixels);
  }
  GlglTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return name;
}


}  // namespace

void SelectTexture(GLuint texture, float repeat) {
  // Both values are stored for texture 0 too, since Vertex reads CurrentTexture to decide whether
  // to give coordinates.
  CurrentTexture = texture;
  TextureRepeat = repeat;
  if (texture == 0) {
    GlglDisable(GL_TEXTURE_2D);
    return;
  }
  GlglEnable(GL_TEXTURE_2D);
  GlglBindTexture(GL_TEXTURE_2D, texture);
}

void FnOglTexture(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t texture = ReadIntArg(call, ',');
  const double repeat = ReadFloatArg(call, ')');
  SelectTexture(GLuint(texture), float(repeat));
  SetIntResult(1);
}

void FnOglLoadTextureBmp(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  std::string name = ReadStringArg(call, ',', true);
  const int32_t filter = ReadIntArg(call, ')');
  if (name.size() > 255) name.resize(255);
  const uint8_t savedMode = Settings.FileMode;
  Settings.FileMode = 0;
  std::vector<unsigned char> data;
  const bool read = ReadWholeFile(name, data) == TWholeFileRead::Ok;
  // Restored before the outcome is tested, so the error path also leaves the program's file mode
  // unchanged.
  Settings.FileMode = savedMode;
  if (!read) {
    RaiseError(Err::FileNotReadable, name);
    return;
  }
  TTextureImage image;
  if (!ParseTextureBmp(data.data(), data.size(), image)) {
    RaiseError(GlErr::BadTextureFile, name);
    return;
  }
  // image.Pixels points into data, which must therefore live until the texture is built.
  SetIntResult(int32_t(MakeTexture(filter, image.Width, image.Height, image.Pixels)));
}

void FnOglGetTextureBmp(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int64_t handle = ReadInt64Arg(call, ',');
  const int32_t filter = ReadIntArg(call, ')');
  // The low 32 bits are widened with their sign, as Windows does for handles: 0x8A050123 becomes
  // 0xFFFFFFFF8A050123 in a 64-bit process.
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
  BITMAP info = {};
  // GetObjectA gives 0 for a handle it cannot describe; the size test keeps the buffer below from
  // being empty.
  if (!GetObjectA(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
    RaiseError(Err::BadFunctionValue, "");
    return;
  }
  const int32_t width = info.bmWidth, height = info.bmHeight;
  // Four bytes a pixel cover a 24-bit row with its padding at any width: 1 pixel needs 4 bytes, 5
  // pixels need 16 of the 20.
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  BITMAPINFO header = {};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  static_assert(sizeof(BITMAPINFOHEADER) == 40);
  header.bmiHeader.biWidth = width;
  // A positive height asks for the bottom row first, the same order as in a bitmap file that
  // ParseTextureBmp accepts.
  header.bmiHeader.biHeight = height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biCompression = BI_RGB;
  header.bmiHeader.biSizeImage = DWORD(pixels.size());
  HDC dc = DrawDC ? DrawDC : GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &header, DIB_RGB_COLORS);
  // Only the screen DC taken here is given back; DrawDC stays with its owner.
  if (!DrawDC) ReleaseDC(nullptr, dc);
  SetIntResult(int32_t(MakeTexture(filter, width, height, pixels.data())));
}

void FnOglDeleteTexture(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const GLuint texture = GLuint(ReadIntArg(call, ')'));
  // OpenGL silently ignores 0 and names that are not textures, so the result is 1 for those too.
  GlglDeleteTextures(1, &texture);
  SetIntResult(1);
}
