// LET and VAR on memory areas, members and objects: byte copies, addresses,
// NEW with its constructor, member writes by type, visibility, WITH,
// methods and the areas RETURN hands back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "area_fixture.h"
#include "core/low_blocks.h"
#include "core/with_state.h"

namespace {

using AreaAssignment = AreaTest;

TEST_F(AreaAssignment, WholeAreasTakeBytesOrAnAddress) {
  RunProgram({"DECLARE a#, b#, c#", "DIM a#, 10", "DIM b#, 20", "DIM c#, 8", "CHAR a#, 0 = \"0123456789\"",
              "CHAR c#, 0 = \"abcdefgh\"", "a# = b#"});
  EXPECT_EQ(ErrorNumber, 276);
  EXPECT_EQ(Bytes(Area("A#").Address, 10), "0123456789");
  RunProgram({"a# = c#"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Bytes(Area("A#").Address, 10), "abcdefgh89");
  const uint32_t own = Area("A#").FreeBlock;
  RunProgram({"a# = 4096"}, true);
  EXPECT_EQ(Area("A#").Address, 4096u);
  EXPECT_EQ(Area("A#").Size, 10);
  EXPECT_EQ(Area("A#").Kind, 'b');
  // Bytes copied to an address that is no writable memory: error 207.
  RunProgram({"a# = c#"}, true);
  EXPECT_EQ(ErrorNumber, 207);
  // DISPOSE still releases the area's own block, and DIM refuses to resize
  // the foreign address.
  RunProgram({"DIM a#, 20"}, true);
  EXPECT_EQ(ErrorNumber, 121);
  RunProgram({"DISPOSE a#"}, true);
  EXPECT_FALSE(IsLowBlock(own));
}

TEST_F(AreaAssignment, NewRequestsAndObjects) {
  RunProgram({
      "CLASS C = a&, b&&, C@",
      "CLASS D = a&, b&&",
      "STRUCT S = x&",
      "DECLARE p#, s#, q#, d#",
      "p# = NEW(C, 7, 5000000000)",
      "s# = NEW(S)",
      "q# = NEW(C, 1, 2)",
      "d# = NEW(D)",
      "PROC C.C",
      "  PARAMETERS x&, y²",
      "  .a& = x&",
      "  .b&& = y²",
      "ENDPROC",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const Bereich p = Area("P#");
  EXPECT_EQ(p.Kind, 'o');
  EXPECT_EQ(p.Size, 16);  // the method takes 4 bytes too
  EXPECT_EQ(p.StructIndex, StructIndexOf("C"));
  EXPECT_EQ(LongAt(p.Address), 7);
  int64_t quad = 0;
  std::memcpy(&quad, reinterpret_cast<const void*>(uintptr_t(p.Address + 4)), 8);
  EXPECT_EQ(quad, 5000000000ll);  // the constructor's argument kept its 64 bits
  EXPECT_EQ(Area("S#").Kind, 's');

  const struct {
    const char* statement;
    int error;
  } errors[] = {
      {"p# = NEW(C)", 275},      // an object takes no second instance
      {"s# = NEW(S)", 278},      // a structure neither
      {"p# = d#", 275},          // an object of another class
      {"s# = p#", 272},          // an object into a plain area
      {"d# = NEW(NOCLASS)", 135},
  };
  for (const auto& c : errors) {
    RunProgram({c.statement}, true);
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
  RunProgram({"p# = q#"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(LongAt(Area("P#").Address), 1);
  EXPECT_NE(Area("P#").Address, Area("Q#").Address);
  RunProgram({"p# = 0"}, true);
  EXPECT_EQ(Area("P#").Address, 0u);
  // An instance standing for memory that cannot be read is refused, not read.
  RunProgram({"DECLARE n&", "s# = 4096", "n& = s#.x&"}, true);
  EXPECT_EQ(ErrorNumber, 207);
  EXPECT_EQ(ErrorText, "X&");
}

// An embedded structure (a value of type 8) is no procedure argument (200),
// but a constructor takes it without error.
TEST_F(AreaAssignment, ConstructorsTakeEmbeddedStructures) {
  const char* declarations[] = {"STRUCT T = pos!TMRECT, n%", "CLASS E = a&, E@", "DECLARE t#, e#",
                                "DIM t#, T"};
  const struct {
    const char* call;
    int error;
  } cases[] = {
      {"e# = NEW(E, t#.pos)", 0},
      {"SHOW t#.pos", 200},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines(std::begin(declarations), std::end(declarations));
    lines.push_back(c.call);
    lines.insert(lines.end(), {"PROGEND", "PROC E.E", "ENDPROC", "PROC SHOW", "ENDPROC"});
    RunProgram(lines);
    EXPECT_EQ(ErrorNumber, c.error) << c.call << ": " << ErrorText;
  }
}

// NEW through LET hands out a zero-filled block even where a released block
// left its bytes.
TEST_F(AreaAssignment, NewInstancesAreZeroFilled) {
  RunProgram({"STRUCT S = x&, y&, z&, w&", "DECLARE a#, s#", "DIM a#, 16",
              "CHAR a#, 0 = \"xxxxxxxxxxxxxxxx\"", "DISPOSE a#", "s# = NEW(S)"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Bytes(Area("S#").Address, 16), std::string(16, '\0'));
}

TEST_F(AreaAssignment, MemberWritesByType) {
  RunProgram({
      "STRUCT PT = x%, y%",
      "STRUCT R = name$(10), tag#(4), w%, l&, q&&, f!, pos!PT",
      "DECLARE p#, t#, b#",
      "DIM p#, R",
      "DIM t#, PT",
      "DIM b#, 4",
      "CHAR p#, 0 = \"zzzzzzzzzzzzzzz\"",
      "p#.name$ = \"abcdefghijklmn\"",
      "p#.tag# = \"ab\"",
      "p#.w% = 70000",
      "p#.l& = -3",
      "p#.q&& = 5000000000",
      "p#.f! = 0.5",
      "t#.x% = 1",
      "t#.y% = 2",
      "p#.pos = t#",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const uint32_t a = Area("P#").Address;
  EXPECT_EQ(Bytes(a, 11), std::string("abcdefghij\0", 11));
  EXPECT_EQ(Bytes(a + 11, 4), std::string("abzz", 4));
  EXPECT_EQ(Value("p#.name$"), "abcdefghij");
  EXPECT_EQ(Value("p#.tag#"), "abzz");
  EXPECT_EQ(Value("p#.w%"), "4464");
  EXPECT_EQ(Value("p#.l&"), "-3");
  EXPECT_EQ(Value("p#.q&&"), "5000000000");
  EXPECT_EQ(Value("p#.f!"), "0.500000");
  EXPECT_EQ(Value("p#.pos!y%"), "2");

  const struct {
    const char* statement;
    int error;
  } errors[] = {
      {"p#.pos = b#", 275},      // a group takes only a structure value
      {"p#.nothing% = 1", 215},  // no such member
      {"x#.w% = 1", 215},        // no such variable
  };
  for (const auto& c : errors) {
    RunProgram({c.statement}, true);
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
  RunProgram({"DECLARE u#", "u#.w% = 1"}, true);
  EXPECT_EQ(ErrorNumber, 243);
  RunProgram({"DISPOSE t#", "t#.x% = 1"}, true);
  EXPECT_EQ(ErrorNumber, 243);
}

TEST_F(AreaAssignment, ArrayElements) {
  RunProgram({
      "STRUCT PT = x&, y&",
      "CLASS C = v&, C@",
      "DECLARE r#[], o#[1]",
      "DIM r#[], PT",
      "r#[2].y& = 5",
      "r#[2] = NEW(PT)",
      "o#[1] = NEW(C, 9)",
      "PROC C.C",
      "  PARAMETERS n&",
      "  .v& = n&",
      "ENDPROC",
  });
  // The element must exist before a member is written: no growth there.
  EXPECT_EQ(ErrorNumber, 233);
  const TVarArr* r = Array("R#");
  ASSERT_EQ(r->Storage->PtrArr.size(), 3u);
  for (const Bereich& e : r->Storage->PtrArr) {
    EXPECT_EQ(e.Size, 8);
    EXPECT_TRUE(IsLowBlock(e.Address));
  }
  EXPECT_EQ(LongAt(Array("O#")->Storage->PtrArr[1].Address), 9);
  RunProgram({"r#[2].y& = 5", "DECLARE n&", "n& = r#[2].y&"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n&"), "5");
  RunProgram({"r#[].y& = 5"}, true);
  EXPECT_EQ(ErrorNumber, 291);
}

// A method called as a function runs with its object as the WITH prefix and
// the method object; the caller's WITH object comes back after it.
TEST_F(AreaAssignment, MethodCallsRestoreTheCallersWithObject) {
  RunProgram({
      "CLASS SHAPE = w&, area@",
      "DECLARE box#, other#, n&, m&",
      "box# = NEW(SHAPE)",
      "other# = NEW(SHAPE)",
      "box#.w& = 4",
      "other#.w& = 10",
      "WITH other#",
      "  n& = box#.area(1)",
      "  m& = .w&",
      "ENDWITH",
      "PROC SHAPE.area",
      "  RETURN .w& + %(1)",
      "ENDPROC",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n&"), "5");
  EXPECT_EQ(Value("m&"), "10");
  EXPECT_TRUE(WithPrefix.empty());
  EXPECT_TRUE(MethodObject.empty());
}

TEST_F(AreaAssignment, VisibilityWithAndMethods) {
  RunProgram({
      "CLASS A = x&, #secret%, -hidden&, get@, poke@",
      "CLASS B = A, get@",
      "DECLARE p#, n&, m&",
      "p# = NEW(B)",
      "p#.poke()",
      "n& = p#.get()",
      "WITH p#",
      "  .x& = 4",
      "  m& = .x&",
      "ENDWITH",
      "PROC A.get",
      "  RETURN .secret% + 100",
      "ENDPROC",
      "PROC A.poke",
      "  p#.secret% = 3",
      "ENDPROC",
      "PROC B.get",
      "  RETURN .SUPER.get() * 2",
      "ENDPROC",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n&"), "206");
  EXPECT_EQ(Value("m&"), "4");
  EXPECT_TRUE(WithPrefix.empty());
  const struct {
    const char* statement;
    int error;
  } errors[] = {
      {"p#.secret% = 1", 270},
      {"n& = p#.secret%", 270},
      {"n& = p#.hidden&", 274},  // private members are not taken over
      {"n& = p#.none&", 274},
      {"ENDWITH", 133},
      {"WITH nothing#", 129},
  };
  for (const auto& c : errors) {
    RunProgram({c.statement}, true);
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
  RunProgram({"STRUCT S = x&", "DECLARE s#", "DIM s#, S", "n& = s#.y&"}, true);
  EXPECT_EQ(ErrorNumber, 273);
  // .SUPER. finds no earlier method of a name declared only once (a new
  // program: the classes above are gone).
  ClearStructures();
  RunProgram({"CLASS A = once@", "CLASS B = A, y&", "DECLARE n&", "VAR p# = NEW(B)", "n& = p#.once()",
              "PROC A.once", "  RETURN .SUPER.once()", "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 274);
  EXPECT_EQ(ErrorText, "ONCE@");
  EXPECT_EQ(ErrorLine, 7);  // the line of the call, not of the method's head
}

// RETURN hands over the block of a local area, which the receiver releases
// after copying; a global's block comes back as a copy and stays its own.
TEST_F(AreaAssignment, ReturnedAreas) {
  RunProgram({
      "DECLARE g#, a#, b#, seen&",
      "DIM g#, 8",
      "DIM a#, 8",
      "DIM b#, 8",
      "LONG g#, 0 = 11",
      "a# = LOCAL()",
      "b# = GLOBAL()",
      "PROC LOCAL",
      "  DECLARE l#",
      "  DIM l#, 8",
      "  LONG l#, 0 = 22",
      "  seen& = l#",
      "  RETURN l#",
      "ENDPROC",
      "PROC GLOBAL",
      "  RETURN g#",
      "ENDPROC",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(LongAt(Area("A#").Address), 22);
  EXPECT_FALSE(IsLowBlock(uint32_t(Variable("SEEN&")->Cell->Int)));
  EXPECT_EQ(LongAt(Area("B#").Address), 11);
  EXPECT_TRUE(IsLowBlock(Area("G#").Address));
  EXPECT_EQ(LongAt(Area("G#").Address), 11);
  RunProgram({"DISPOSE g#"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
}

}  // namespace
