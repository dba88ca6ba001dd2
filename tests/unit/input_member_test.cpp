// INPUT into members of memory areas: the typed line converted by the
// member's type, bounded by the member's size, and the refusals.
#include <gtest/gtest.h>

#include "area_fixture.h"
#include "typed_input_fixture.h"

namespace {

using InputMember = TypedInputTest<AreaTest>;

TEST_F(InputMember, LinesGoIntoMembersByType) {
  // Each line ended by \r answers one INPUT statement, in the order of the program below.
  Type("abcdefghijklmn\r" "70000\r" "-5\r" "2.5\r" "9\r");
  RunProgram({"STRUCT R = name$(10), w%, l&, f!", "DECLARE p#, e#[1]", "DIM p#, R", "DIM e#[], R",
              "INPUT p#.name$", "INPUT p#.w%", "INPUT p#.l&", "INPUT p#.f!", "INPUT e#[1].l&"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  // Ten of the fourteen typed letters fit name$(10); the eleventh byte compared is the closing
  // zero.
  EXPECT_EQ(Bytes(Area("P#").Address, 11), std::string("abcdefghij\0", 11));
  // The member keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(Value("p#.w%"), "4464");
  EXPECT_EQ(Value("p#.l&"), "-5");
  EXPECT_EQ(Value("p#.f!"), "2.500000");
  EXPECT_EQ(Value("e#[1].l&"), "9");
}

TEST_F(InputMember, Refusals) {
  const struct {
    const char* statement;
    int error;
  } cases[] = {
      {"INPUT p#.none&", 215},
      {"INPUT p#.secret%", 270},
      {"INPUT u#.x&", 243},
      {"INPUT e#[2].x&", 233},
  };
  for (const auto& c : cases) {
    Type("1\r");
    // p# holds a real object, so its two cases fail on the member alone; u# is declared but never
    // given an area, and e#[2] lies past the declared index 1.
    RunProgram({"CLASS C = x&, #secret%", "DECLARE p#, u#, e#[1]", "p# = NEW(C)", "DIM e#[], C", c.statement});
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
}

}  // namespace
