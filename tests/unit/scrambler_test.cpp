// Unit tests of the text obfuscation used for variable names and code lines.
#include "core/scrambler.h"

#include <gtest/gtest.h>

// ScrambleText works in place and is its own inverse: a second call with the same key must restore
// the text.
TEST(Scrambler, RoundTripForLengthsAroundTheKey) {
  for (const std::string* key : std::initializer_list<const std::string*>{&NameScrambleKey, &LineScrambleKey}) {
    ASSERT_FALSE(key->empty());
    for (size_t length : {0, 1, 8, 9, 11, 12, 20}) {
      std::string text;
      // Bytes 255 and 0 alternate, so embedded zeros must survive the round trip.
      for (size_t i = 0; i < length; ++i) text += char(i % 2 ? 0 : 255);
      std::string s = text;
      ScrambleText(s, *key);
      EXPECT_EQ(s.size(), text.size());
      if (length > 0) {
        EXPECT_NE(s, text);
      }
      ScrambleText(s, *key);
      EXPECT_EQ(s, text) << length;
    }
  }
}

TEST(Scrambler, KeyRepeatsFromItsStartAndNamesCompareScrambled) {
  const size_t n = NameScrambleKey.size();
  // One letter longer than the key: position n meets the key's first character again and must
  // match position 0.
  std::string text(n + 1, 'A');
  std::string s = ScrambleName(text);
  EXPECT_EQ(s[n], s[0]);
  EXPECT_EQ(ScrambleName("ABC"), ScrambleName("ABC"));
  EXPECT_NE(ScrambleName("ABC"), ScrambleName("ABD"));
  EXPECT_EQ(ScrambleName("abc"), ScrambleName("abc"));
}
