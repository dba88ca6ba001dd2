// The BMP writer's layout for palette and deep bitmaps, and the reader's
// refusal of every truncated copy of a good file.
#include "gui/bmp_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/drawing_state.h"

namespace {

// Binary mode keeps line-end bytes unchanged, which the size and offset checks need. A file that
// cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Joins four bytes, lowest first, as BMP files store numbers. The top byte is cast before the
// shift because 128 or more shifted by 24 does not fit in a signed int. The index is not checked,
// so callers compare the size first.
uint32_t At32(const std::vector<uint8_t>& b, size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24;
}
uint16_t At16(const std::vector<uint8_t>& b, size_t i) { return uint16_t(b[i] | b[i + 1] << 8); }

// A DIB section of the depth, with a grey-ramp colour table for 8 bits.
HBITMAP MakeSection(int width, int height, int bits) {
  // BITMAPINFO itself has room for just one colour, so the block is sized for the header and 256
  // entries.
  std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bi = reinterpret_cast<BITMAPINFO*>(block.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = width;
  bi->bmiHeader.biHeight = height;
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = WORD(bits);
  bi->bmiHeader.biCompression = BI_RGB;
  for (int i = 0; i < 256; ++i) bi->bmiColors[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  void* pixels = nullptr;
  // The caller owns the returned bitmap and must delete it; a null handle means the section could
  // not be created.
  return CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
}

// FileSize is PixelOffset plus ImageSize, and rows are padded to a multiple of 4 bytes. For 8
// bits, 54 header bytes, 1024 of table and a gap of 4 give 1082; two rows of 4 bytes then end at
// 1090.
struct WrittenLayout {
  int Bits, Width, Height;
  uint32_t PixelOffset, ImageSize, FileSize;
};

class BmpWriter : public ::testing::TestWithParam<WrittenLayout> {};

TEST_P(BmpWriter, WritesHeaderTableGapAndPaddedRows) {
  const WrittenLayout w = GetParam();
  HBITMAP section = MakeSection(w.Width, w.Height, w.Bits);
  ASSERT_NE(section, nullptr);
  const std::string name = "bmp_writer_test.bmp";
  ASSERT_TRUE(SaveBmpFile(name, section));
  DeleteObject(section);
  const std::vector<uint8_t> b = ReadBytes(name);
  DeleteFileA(name.c_str());
  // Has to stop the test on a mismatch, since the reads below index the bytes directly.
  ASSERT_EQ(b.size(), w.FileSize);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(At32(b, 2), w.FileSize);
  EXPECT_EQ(At32(b, 10), w.PixelOffset);
  EXPECT_EQ(At32(b, 14), 40u);
  EXPECT_EQ(At16(b, 28), w.Bits > 8 ? 24 : w.Bits);
  EXPECT_EQ(At32(b, 34), w.ImageSize);
}

// 8 bits: 1024-byte table, pixels at 1082; 16 and 32 bits are written as 24;
// 24 bits at width 3: rows of 12 bytes (9 of pixels and 3 of padding).
INSTANTIATE_TEST_SUITE_P(Depths, BmpWriter,
                         ::testing::Values(WrittenLayout{8, 3, 2, 1082, 8, 1090},
                                           WrittenLayout{24, 3, 2, 58, 24, 82},
                                           WrittenLayout{16, 3, 2, 58, 24, 82},
                                           WrittenLayout{32, 5, 1, 58, 16, 74}));

TEST(BmpReader, ReadsWhatTheWriterWroteAndRefusesEveryTruncatedCopy) {
  HBITMAP section = MakeSection(7, 5, 24);
  const std::string full = "bmp_reader_full.bmp", cut = "bmp_reader_cut.bmp";
  ASSERT_TRUE(SaveBmpFile(full, section));
  DeleteObject(section);
  HBITMAP back = LoadBmpFile(full);
  ASSERT_NE(back, nullptr);
  BITMAP bm = {};
  GetObjectA(back, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(PictureBits, 24);
  DeleteObject(back);
  const std::vector<uint8_t> bytes = ReadBytes(full);
  // Each row takes 7 * 3 = 21 bytes, padded to 24, so the file has 58 + 5 * 24 = 178 bytes. The
  // longest cut lacks only the last padding byte and must still be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // LoadBmpFile opens the file.
    std::ofstream(cut, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(n));
    HBITMAP bitmap = LoadBmpFile(cut);
    EXPECT_EQ(bitmap, nullptr) << n << " bytes";
    if (bitmap) DeleteObject(bitmap);
  }
  DeleteFileA(full.c_str());
  DeleteFileA(cut.c_str());
}

TEST(BmpReader, RefusesAColourTableLargerThanTheDepthAllows) {
  // 8-bit header claiming 300 used colours.
  std::vector<uint8_t> file(14 + 40 + 300 * 4 + 4, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The pixels start at 1254, behind all 300 entries, and 4 bytes for the single row follow. The
  // file is long enough for what its header claims, so the refusal must come from the count
  // exceeding 256.
  const uint32_t offset = 14 + 40 + 300 * 4;
  std::memcpy(&file[10], &offset, 4);
  const int32_t header[] = {40, 1, 1};
  std::memcpy(&file[14], header, sizeof header);
  file[26] = 1;
  file[28] = 8;
  const uint32_t used = 300;
  std::memcpy(&file[46], &used, 4);
  const std::string name = "bmp_reader_table.bmp";
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              std::streamsize(file.size()));
  EXPECT_EQ(LoadBmpFile(name), nullptr);
  DeleteFileA(name.c_str());
}

}  // namespace
