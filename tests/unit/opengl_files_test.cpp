// The OpenGL layer's readers and writer without a context: texture bitmaps,
// TMGL model text and data files, the motion of scene records and the shape
// comparisons of INTERSECT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/intersect.h"
#include "services/opengl/sprite_motion.h"
#include "services/opengl/texture_bmp.h"
#include "services/opengl/tmgl_files.h"

namespace {

void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void Put16(std::vector<unsigned char>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }

// A bitmap file of width x height at the depth with the 40-byte header.
std::vector<unsigned char> Bitmap(int width, int height, int bits) {
  const size_t row = size_t((width * bits / 8 + 3) / 4 * 4);
  std::vector<unsigned char> b(54 + row * size_t(height), 0x7F);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, uint16_t(bits));
  return b;
}

TEST(TextureBmp, ReadsBothHeadersAndRefusesWhatIsNoFullTexture) {
  TTextureImage image;
  std::vector<unsigned char> good = Bitmap(3, 2, 24);
  ASSERT_TRUE(ParseTextureBmp(good.data(), good.size(), image));
  EXPECT_EQ(image.Width, 3);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, good.data() + 54);
  // Every shorter copy lacks pixel bytes (rows of 3 pixels are padded to 12).
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(ParseTextureBmp(good.data(), size, image)) << size;
  std::vector<unsigned char> palette = Bitmap(4, 4, 8);
  EXPECT_FALSE(ParseTextureBmp(palette.data(), palette.size(), image));
  std::vector<unsigned char> text(100, 'a');
  EXPECT_FALSE(ParseTextureBmp(text.data(), text.size(), image));
  // An offset beyond the file, and a width so large the rows overflow it.
  std::vector<unsigned char> distant = good;
  Put32(distant, 10, 0xFFFFFFF0u);
  EXPECT_FALSE(ParseTextureBmp(distant.data(), distant.size(), image));
  std::vector<unsigned char> wide = good;
  Put32(wide, 18, 0x7FFFFFFF);
  EXPECT_FALSE(ParseTextureBmp(wide.data(), wide.size(), image));
  // The 12-byte core header: 16-bit width and height at 18 and 20.
  std::vector<unsigned char> core(26 + 8 * 2, 0);
  core[0] = 'B';
  core[1] = 'M';
  Put32(core, 10, 26);
  Put32(core, 14, 12);
  Put16(core, 18, 2);
  Put16(core, 20, 2);
  Put16(core, 22, 1);
  Put16(core, 24, 24);
  ASSERT_TRUE(ParseTextureBmp(core.data(), core.size(), image));
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 2);
}

TEST(TmglData, WritesChainedOffsetsAndReadsBackByteForByte) {
  const double positions[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const double normals[12] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
  TTmglObject row;
  row.Type = "Q";
  row.Layout = "VN";
  row.Count = 4;
  row.Positions = positions;
  row.Normals = normals;
  const std::vector<unsigned char> file = BuildTmglData(row);
  ASSERT_EQ(file.size(), 224u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 12), std::string("TMGL\x01\x00Q VN  ", 12));
  uint32_t offsets[4];
  std::memcpy(offsets, &file[16], 16);
  EXPECT_EQ(offsets[0], 32u);
  EXPECT_EQ(offsets[1], 128u);
  EXPECT_EQ(offsets[2], 128u);
  EXPECT_EQ(offsets[3], 128u);

  TTmglObject read;
  ASSERT_EQ(ParseTmglData(file, read).Error, 0);
  EXPECT_EQ(read.Type, "Q");
  EXPECT_EQ(read.Layout, "VN");
  EXPECT_EQ(read.Count, 4);
  EXPECT_EQ(BuildTmglData(read), file);

  // Every cut-off copy is refused, and so is a count that reaches past the
  // file and another signature.
  for (size_t size = 0; size < file.size(); ++size) {
    TTmglObject cut;
    EXPECT_EQ(ParseTmglData(std::vector<unsigned char>(file.begin(), file.begin() + long(size)), cut).Error, 407)
        << size;
    EXPECT_TRUE(cut.Layout.empty());
  }
  std::vector<unsigned char> big = file;
  Put32(big, 12, 0x7FFFFFFF);
  TTmglObject none;
  EXPECT_EQ(ParseTmglData(big, none).Error, 407);
  std::vector<unsigned char> other = file;
  other[0] = 'X';
  EXPECT_EQ(ParseTmglData(other, none).Error, 407);
}

TEST(TmglModel, ReadsElementsComputesNormalsAndNamesTheFaultyLine) {
  std::vector<std::string> lines = {"/ two quads", "Q ; VN ; 2"};
  for (int i = 0; i < 8; ++i) {
    if (i == 3) lines.push_back("");
    if (i == 5) lines.push_back("/ comment");
    lines.push_back(i == 0 ? "1, -2, 0;" : "0,0,0; 1,1,1");
  }
  TTmglObject row;
  ASSERT_EQ(ParseTmglModel(lines, row).Error, 0);
  EXPECT_EQ(row.Type, "Q");
  EXPECT_EQ(row.Count, 8);
  EXPECT_EQ(row.Normals[0], 0.5);
  EXPECT_EQ(row.Normals[1], -0.5);
  EXPECT_EQ(row.Normals[2], -0.5);
  EXPECT_EQ(row.Positions[0], 1.0);
  EXPECT_EQ(row.Normals[3], 1.0);

  // Reference point and normal length from the header's fourth field.
  TTmglObject placed;
  ASSERT_EQ(ParseTmglModel({"P;VN;1;2,0,0,3", "1,1,1;"}, placed).Error, 0);
  EXPECT_EQ(placed.Normals[0], -3.0);
  EXPECT_EQ(placed.Normals[1], 3.0);

  struct TCase {
    std::vector<std::string> Lines;
    int32_t Line;
  };
  const TCase faults[] = {
      {{"T;VX;1", "1,1,1;2", "0,0,0;1", "0,0,0;1"}, 2},  // unknown layout letter
      {{";V;1", "1,1,1"}, 1},                            // no type
      {{"Z;V;1", "1,1,1"}, 1},                           // unknown type
      {{"T;V;0"}, 1},                                    // no primitives
      {{"T;V;x"}, 1},                                    // unreadable count
      {{"L;VC;1", "1,1,1;1,1,1,1", "", "/c", "2,2,2;"}, 5},  // empty C field, blank lines counted
      {{"T;V;1", "1,1,1", "2,2,2"}, 4},                  // the file ends early
      {{"/ only a comment"}, 2},                         // no header
      // Counts far beyond the lines the file holds: no arrays of that size.
      {{"P;VTCN;999999999", "1,1,1;1,1;1,1,1,1;"}, 3},
      {{"Q;VTCN;536870911", "1,1,1;1,1;1,1,1,1;"}, 3},
      {{"P;VX;999999999", "1,1,1;2"}, 2},                // the first error stays first
  };
  for (const TCase& c : faults) {
    TTmglObject bad;
    const TTmglReadResult result = ParseTmglModel(c.Lines, bad);
    EXPECT_EQ(result.Error, 407) << c.Lines[0];
    EXPECT_EQ(result.Line, c.Line) << c.Lines[0];
  }
}

TEST(SpriteMotion, StepsBoundsAndAngles) {
  TSpriteRecord s = {};
  s.DTick = 0;
  s.Pos[0] = 1;
  s.PosD[0] = 5;
  AdvanceSprite(s, 1000);
  EXPECT_EQ(s.Pos[0], 1.0);
  EXPECT_EQ(s.LastTick, 1000);

  s.DTick = 100;
  s.LastTick = 1000;
  s.PosD[0] = 2;
  s.Max[0] = s.Max[1] = s.Max[2] = 100;
  s.Min[0] = s.Min[1] = s.Min[2] = -100;
  s.Mode = 1;
  AdvanceSprite(s, 1250);
  EXPECT_DOUBLE_EQ(s.Pos[0], 6.0);  // 2.5 steps of 2

  s.DTick = -1;
  s.Rot[0] = 350;
  s.RotD[0] = 20;
  s.Rot[1] = 0;
  s.RotD[1] = -5;
  AdvanceSprite(s, 99999);
  EXPECT_DOUBLE_EQ(s.Pos[0], 8.0);
  EXPECT_DOUBLE_EQ(s.Rot[0], 10.0);
  EXPECT_DOUBLE_EQ(s.Rot[1], 355.0);

  s.Pos[0] = 99;
  s.PosD[0] = 3;
  s.Mode = 1;
  AdvanceSprite(s, 1);
  EXPECT_EQ(s.Pos[0], 100.0);
  EXPECT_EQ(s.PosD[0], -3.0);
  s.Pos[0] = 99;
  s.PosD[0] = 3;
  s.Mode = 3;
  AdvanceSprite(s, 1);
  EXPECT_EQ(s.Pos[0], -100.0);
  s.Pos[0] = -99;
  s.PosD[0] = -3;
  s.Mode = 2;
  AdvanceSprite(s, 1);
  EXPECT_EQ(s.Pos[0], -100.0);
  EXPECT_EQ(s.PosD[0], -3.0);
}

std::vector<unsigned char> Doubles(std::initializer_list<double> values, size_t size = 0) {
  std::vector<unsigned char> out(std::max(size, values.size() * 8), 0);
  size_t at = 0;
  for (double v : values) {
    std::memcpy(&out[at], &v, 8);
    at += 8;
  }
  return out;
}

std::vector<unsigned char> Sprite(const char* type, double x, double y, double z, double sx, double sy,
                                  double sz) {
  std::vector<unsigned char> r(277, 0);
  std::strcpy(reinterpret_cast<char*>(r.data()), type);
  const double pos[3] = {x, y, z}, size[3] = {sx, sy, sz};
  std::memcpy(&r[33], pos, 24);
  std::memcpy(&r[233], size, 24);
  return r;
}

TEST(Intersect, OverlapTouchAndSeparate) {
  struct TCase {
    char Kind;
    std::vector<unsigned char> A, B;
    bool Expected;
  };
  const TCase cases[] = {
      {'R', Doubles({0, 0, 10, 10}), Doubles({10, 10, 5, 5}), true},   // corners touch
      {'R', Doubles({0, 0, 10, 10}), Doubles({10.5, 0, 5, 5}), false},
      {'R', Doubles({0, 0, 10, 10}), Doubles({2, 2, 1, 1}), true},
      {'D', Doubles({0, 0, 1}), Doubles({2, 0, 1}), true},
      {'D', Doubles({0, 0, 1}), Doubles({2.001, 0, 1}), false},
      {'S', Doubles({0, 0, 0, 1}), Doubles({1, 1, 1, 1}), true},
      {'S', Doubles({0, 0, 0, 1}), Doubles({2, 2, 2, 1}), false},
      {'C', Doubles({0, 0, 0, 1, 1, 1}), Doubles({1, 1, 1, 1, 1, 1}), true},
      {'C', Doubles({0, 0, 0, 1, 1, 1}), Doubles({0, 0, 1.5, 1, 1, 1}), false},
      // A sphere of radius 1 is a box 2 wide and high; a quad has no depth.
      {'O', Sprite("sphere", 0, 0, 0, 1, 0, 0), Sprite("CUBOID", 0.9, 1.9, 0, 0.1, 0.1, 0.1), true},
      {'O', Sprite("SPHERE", 0, 0, 0, 1, 0, 0), Sprite("CUBOID", 1.1, 0, 0, 0.1, 0.1, 0.1), false},
      {'O', Sprite("QUAD", 0, 0, 0, 1, 1, 5), Sprite("CUBOID", 0, 0, 0.1, 1, 1, 0.2), true},
      {'O', Sprite("QUAD", 0, 0, 0, 1, 1, 5), Sprite("CUBOID", 0, 0, 0.3, 1, 1, 0.2), false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ShapesIntersect(c.Kind, c.A.data(), c.B.data()), c.Expected) << c.Kind;
  // In the centred mode a sprite's box reaches below its position.
  const std::vector<unsigned char> high = Sprite("CUBOID", 0, 1.2, 0, 1, 2, 1);
  const std::vector<unsigned char> low = Sprite("CUBOID", 0, 0, 0, 1, 1, 1);
  EXPECT_FALSE(ShapesIntersect('O', high.data(), low.data()));
  PositionMode = false;
  EXPECT_TRUE(ShapesIntersect('O', high.data(), low.data()));
  PositionMode = true;
  EXPECT_EQ(IntersectRecordSize("O"), 277);
  EXPECT_EQ(IntersectRecordSize("X"), 0);
}

}  // namespace
