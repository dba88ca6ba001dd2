// JPEG, PNG and GIF through the Windows Imaging Component. Decoded frames are
// converted to 32-bit BGR, put into a DIB section and copied into a bitmap
// compatible with the display; saved bitmaps are fetched as 24-bit rows and
// handed to the container's encoder.
#include "gui/wic_images.h"

#include <objbase.h>
#include <oleauto.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/drawing_state.h"

namespace {

// Releases a COM interface at the end of the scope.
template <typename T>
struct ComPtr {
  // Stays null until a creation call fills it through operator&, so an early return at any stage
  // releases just the interfaces obtained so far.
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  // Hands out the raw slot without releasing what it holds, so each object may be filled only
  // once.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// Sets up COM and the factory on the first call only. If creation fails, the pointer stays null
// and later calls return null without trying again, so callers must test it. The factory is shared
// by loading and saving and is not released here.
IWICImagingFactory* Factory() {
  static IWICImagingFactory* factory = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    // The GUI thread may already be in an apartment; either way COM works.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                     IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
  }
  return factory;
}

std::wstring WideName(const std::string& name) {
  // The length -1 makes the count include the terminator: "a.png" gives 6, and the later resize
  // trims the string to 5 characters. A failed conversion gives 0, and the minimum of 1 then
  // leaves an empty string.
  const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
  std::wstring wide(size_t(std::max(n, 1)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), n);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

// The first frame of any file WIC can decode, as a display-compatible
// bitmap; the container must be the one expected.
HBITMAP LoadWithWic(const std::string& fileName, const GUID& container) {
  IWICImagingFactory* factory = Factory();
  if (!factory) return nullptr;
  // A missing path or a directory is turned away before any decoder is created.
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromFilename(WideName(fileName).c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, &decoder)))
    return nullptr;
  GUID format = {};
  // The decoder is chosen by the file's content, not its extension, so a PNG file named with .jpg
  // opens here but is refused when JPEG was asked for.
  if (FAILED(decoder->GetContainerFormat(&format)) || !IsEqualGUID(format, container)) return nullptr;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, &frame))) return nullptr;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  // The limit also keeps the 32-bit size arithmetic below from overflowing: 32767 * 4 * 32767 is
  // 4294705156, just under 2^32.
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > 32767 || height > 32767)
    return nullptr;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = LONG(width);
  bi.bmiHeader.biHeight = -LONG(height);  // top-down, as WIC delivers rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  // Four bytes per pixel always end on a DWORD boundary, so this equals the row length of the DIB
  // section and no padding is needed.
  const UINT stride = width * 4;
  HBITMAP result = nullptr;
  if (SUCCEEDED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
    GdiFlush();
    // The copy is a separate bitmap owned by the caller. The section is only a staging buffer and
    // is deleted whether or not the pixels arrived; after a failed CopyPixels the result is still
    // null.
    result = static_cast<HBITMAP>(CopyImage(section, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  }
  DeleteObject(section);
  return result;
}

// The bitmap's pixels as top-down 24-bit rows of `stride` bytes.
bool FetchRows24(HBITMAP bitmap, UINT& width, UINT& height, UINT& stride,
                 std::vector<BYTE>& rows) {
  BITMAP bm = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return false;
  width = UINT(bm.bmWidth);
  height = UINT(bm.bmHeight);
  // DIB rows are padded to a multiple of 4 bytes. For a width of 5, (120 + 31) / 32 is 4, times 4
  // gives 16 bytes for 15 bytes of pixels.
  stride = ((width * 24 + 31) / 32) * 4;
  rows.assign(size_t(stride) * height, 0);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = LONG(width);
  // The negative height asks for top-down rows, the order in which WritePixels later takes them.
  bi.bmiHeader.biHeight = -LONG(height);
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(nullptr);
  const int got = GetDIBits(dc, bitmap, 0, height, rows.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return got > 0;
}

bool SaveWithWic(const std::string& fileName, HBITMAP bitmap, const GUID& container,
                 int quality) {
  IWICImagingFactory* factory = Factory();
  if (!factory) return false;
  UINT width = 0, height = 0, stride = 0;
  std::vector<BYTE> rows;
  // The pixels are fetched before the stream is opened, so a bitmap that cannot be read leaves an
  // existing file of that name untouched.
  if (!FetchRows24(bitmap, width, height, stride, rows)) return false;
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromFilename(WideName(fileName).c_str(), GENERIC_WRITE)))
    return false;
  ComPtr<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(container, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)))
    return false;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  if (FAILED(encoder->CreateNewFrame(&frame, &options))) return false;
  // A quality of 0 means the container has no such setting, as for PNG. The option has to be in
  // the bag before the frame's Initialize receives it below.
  if (quality > 0 && options) {
    PROPBAG2 option = {};
    wchar_t name[] = L"ImageQuality";
    option.pstrName = name;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    // The encoder expects a fraction from 0 to 1, so 75 becomes 0.75.
    value.fltVal = float(std::clamp(quality, 1, 100)) / 100.0f;
    options->Write(1, &option, &value);
  }
  WICPixelFormatGUID pixelFormat = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->Initialize(options.p)) || FAILED(frame->SetSize(width, height)) ||
      FAILED(frame->SetPixelFormat(&pixelFormat)))
    return false;
  // SetPixelFormat may replace the requested format with one the encoder supports. The rows are
  // packed as 24-bit BGR, so any other format would misread them, and the save fails instead.
  if (!IsEqualGUID(pixelFormat, GUID_WICPixelFormat24bppBGR)) return false;
  // The order is fixed: pixels first, then the frame's commit, then the encoder's commit, which
  // completes the file.
  if (FAILED(frame->WritePixels(height, stride, UINT(rows.size()), rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()))
    return false;
  return true;
}

}  // namespace

HBITMAP LoadJpegAsBitmap(const std::string& fileName) {
  return LoadWithWic(fileName, GUID_ContainerFormatJpeg);
}

HBITMAP LoadPngAsBitmap(const std::string& fileName) {
  return LoadWithWic(fileName, GUID_ContainerFormatPng);
}

HBITMAP LoadGifAsBitmap(const std::string& fileName) {
  return LoadWithWic(fileName, GUID_ContainerFormatGif);
}

bool SaveBitmapAsJpeg(const std::string& fileName, HBITMAP bitmap, int quality) {
  // Clamping here keeps a quality of 0 or less from reaching SaveWithWic as "no quality option": 0
  // becomes 1, and 250 becomes 100.
  return SaveWithWic(fileName, bitmap, GUID_ContainerFormatJpeg, std::clamp(quality, 1, 100));
}

bool SaveBitmapAsPng(const std::string& fileName, HBITMAP bitmap) {
  return SaveWithWic(fileName, bitmap, GUID_ContainerFormatPng, 0);
}
