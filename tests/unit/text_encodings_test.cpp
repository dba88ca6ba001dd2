// Unit tests of the Base64 and UTF-8 coders and of the fixed-width digits of
// any base.
#include <gtest/gtest.h>

#include "builtins/text_encodings.h"
#include "core/number_base.h"

namespace {

TEST(Base64, RoundTripsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(256)}) {
    const std::string part = bytes.substr(0, length);
    EXPECT_EQ(DecodeBase64(EncodeBase64(part)), part) << length;
  }
  EXPECT_EQ(EncodeBase64(std::string("\0\xFF", 2)), "AP8=");
}

// Line breaks and blanks of mail lines are skipped; other characters outside
// the alphabet count as 61, and "=" inside the text ends nothing.
TEST(Base64, DecodingSkipsLineSpaceOnly) {
  EXPECT_EQ(DecodeBase64("SGFs\r\n bG8=\t"), "Hallo");
  EXPECT_EQ(DecodeBase64("SGFsbG8"), DecodeBase64("SGFsbG8="));
  EXPECT_EQ(Base64CharValue('='), 61);
  EXPECT_EQ(Base64CharValue('*'), 61);
  EXPECT_EQ(Base64CharValue('/'), 63);
  EXPECT_EQ(DecodeBase64("*AAA").size(), 3u);
  EXPECT_EQ(DecodeBase64("AA==AA==").size(), 4u);
}

TEST(Utf8, FourByteSequencesRoundTrip) {
  const std::wstring clef = {wchar_t(0xD834), wchar_t(0xDD1E)};  // U+1D11E
  EXPECT_EQ(EncodeUtf8(clef), "\xF0\x9D\x84\x9E");
  EXPECT_EQ(DecodeUtf8("\xF0\x9D\x84\x9E"), clef);
  const std::wstring mixed = L"a" + std::wstring(1, wchar_t(0xE4)) + std::wstring(1, wchar_t(0x20AC)) + clef;
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(mixed)), mixed);
  // A lone surrogate keeps its unit as a 3-byte sequence.
  EXPECT_EQ(EncodeUtf8(std::wstring(1, wchar_t(0xD800))), "\xED\xA0\x80");
}

TEST(Utf8, MalformedTextGivesTheEmptyString) {
  for (const char* bad : {"\xC3", "a\xE2\x82", "\xF0\x9D\x84", "\x80", "\xC3(", "\xF8\x88\x80\x80\x80",
                          "\xF4\x90\x80\x80"}) {
    EXPECT_EQ(DecodeUtf8(bad), L"") << bad;
  }
  EXPECT_EQ(DecodeUtf8(""), L"");
}

TEST(IntToStrBase, FixedWidthDigits) {
  struct Case {
    int Base, Width;
    bool ZeroFill;
    int64_t Value;
    const char* Text;
  } cases[] = {
      {16, 4, false, 255, "  FF"},  {16, 4, true, 255, "00FF"},  {16, 4, false, -255, " -FF"},
      {16, 4, true, -255, "-0FF"},  {16, 2, false, 256, "**"},   {16, 2, false, -16, "**"},
      {2, 8, false, 5, "     101"}, {10, 3, false, 0, "  0"},    {36, 2, false, 35, " Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntToStrBase(c.Base, c.Width, c.ZeroFill, c.Value), c.Text);
  // The smallest 64-bit value fills all 64 binary places: no room for "-".
  EXPECT_EQ(IntToStrBase(2, 64, false, INT64_MIN), std::string(64, '*'));
}

}  // namespace
