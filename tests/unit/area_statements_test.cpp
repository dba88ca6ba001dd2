// DIM, DISPOSE, SETSIZE and the typed area writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "area_fixture.h"
#include "core/low_blocks.h"

namespace {

using AreaStatements = AreaTest;

// The first run sets up the variables, and the later runs pass true to go on working with them, so
// each DIM after the first meets an area that already holds a block.
TEST_F(AreaStatements, DimAllocatesResizesAndRetypesOnlyEmptyAreas) {
  // n% gets its value before DIM q#, n% runs, since the size is read at that moment. The second
  // operand of DIM may thus be a number, a variable or a structure name.
  RunProgram({"STRUCT PT = x!, y!", "DECLARE a#, p#, q#, n%", "n% = 12", "DIM a#, 100", "DIM p#, PT",
              "DIM q#, n%"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const Bereich a = Area("A#");
  EXPECT_EQ(a.Kind, 'b');
  EXPECT_EQ(a.Size, 100);
  EXPECT_EQ(a.StructIndex, -1);
  // FreeBlock names the block the area owns. After DIM it equals Address; the two differ once an
  // area is pointed at a foreign address or borrows a caller's block.
  EXPECT_EQ(a.FreeBlock, a.Address);
  // Below 2 GiB the address stays positive in a signed 32-bit integer variable.
  EXPECT_LT(a.Address, 0x80000000u);
  EXPECT_EQ(Bytes(a.Address, 100), std::string(100, '\0'));
  const Bereich p = Area("P#");
  EXPECT_EQ(p.Kind, 's');
  // Each of the two ! members takes 8 bytes, so PT measures 16.
  EXPECT_EQ(p.Size, 16);
  EXPECT_EQ(p.StructIndex, StructIndexOf("PT"));
  EXPECT_EQ(Area("Q#").Size, 12);

  // Three marker bytes written before growing from 100 to 200000 show that a resize carries the
  // old contents over, even if the block moves.
  RunProgram({"BYTE a#, 0 = 7, 8, 9", "DIM a#, 200000"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Area("A#").Size, 200000);
  EXPECT_EQ(Bytes(Area("A#").Address, 4), std::string("\x07\x08\x09\x00", 4));
  EXPECT_LT(Area("A#").Address, 0x80000000u);

  RunProgram({"DIM a#, PT"}, true);
  EXPECT_EQ(ErrorNumber, 241);
  EXPECT_EQ(Area("A#").Kind, 'b');
}

TEST_F(AreaStatements, DimAndDisposeOfIntegerVariables) {
  RunProgram({"DECLARE h&, q²", "DIM h&, 64", "DIM q², 8"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  // Both addresses are saved here because DISPOSE sets the variables to 0, and the check that the
  // block is gone still needs the old value.
  const uint32_t h = uint32_t(Variable("H&")->Cell->Int);
  const int64_t q = Variable("Q²")->Cell->Quad;
  EXPECT_TRUE(IsLowBlock(h));
  EXPECT_EQ(LowBlockSize(h), 64);
  EXPECT_TRUE(IsLowBlock(uint32_t(q)));
  EXPECT_EQ(Bytes(h, 64), std::string(64, '\0'));
  RunProgram({"DISPOSE h&, q²"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Variable("H&")->Cell->Int, 0);
  EXPECT_EQ(Variable("Q²")->Cell->Quad, 0);
  EXPECT_FALSE(IsLowBlock(h));
}

// A number that is no block of the interpreter's own is never resized or
// released: error 121, and the value stays.
TEST_F(AreaStatements, PlainNumbersAreNoBlocks) {
  const struct {
    const char* setup;
    const char* statement;
  } cases[] = {
      {"h& = 4096", "DIM h&, 10"},
      {"h& = 4096", "DISPOSE h&"},
      {"a# = 4096", "DIM a#, 10"},
      {"s$ = \"x\"", "DIM s$, 10"},
      {"s$ = \"x\"", "DISPOSE s$"},
  };
  for (const auto& c : cases) {
    RunProgram({"DECLARE h&, a#, s$", c.setup, c.statement});
    EXPECT_EQ(ErrorNumber, 121) << c.statement;
  }
  // The table above checks only the error number. DISPOSE and DIM each get a run of their own
  // here, so that an unchanged 4096 can be put down to that one statement.
  RunProgram({"DECLARE h&", "h& = 4096", "DISPOSE h&"});
  EXPECT_EQ(Variable("H&")->Cell->Int, 4096);
  RunProgram({"DECLARE h&", "h& = 4096", "DIM h&, 10"});
  EXPECT_EQ(Variable("H&")->Cell->Int, 4096);
}

TEST_F(AreaStatements, DisposeReleasesOwnBlocksOnly) {
  // An unknown name ahead of a valid one leaves no error behind, while the same name at the end of
  // the list, as in the next run, gives 215.
  RunProgram({"DECLARE a#, b#", "DIM a#, 10", "DISPOSE nothing#, a#"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Area("A#").Kind, ' ');
  EXPECT_EQ(Area("A#").Address, 0u);
  RunProgram({"DISPOSE a#, nothing#"}, true);
  EXPECT_EQ(ErrorNumber, 215);
  RunProgram({"DISPOSE"}, true);
  EXPECT_EQ(ErrorNumber, 212);

  // The parameter's area refers to the caller's block without owning it.
  RunProgram({"DECLARE g#", "DIM g#, 32", "FREE g#", "PROC FREE", "  PARAMETERS p#", "  DISPOSE p#",
              "ENDPROC"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  // g# must keep its block and its size of 32 although the procedure disposed of its parameter;
  // otherwise the caller would hold a dangling address.
  EXPECT_TRUE(IsLowBlock(Area("G#").Address));
  EXPECT_EQ(Area("G#").Size, 32);
}

TEST_F(AreaStatements, AreaArrays) {
  // s#[2] already has elements 0 to 2, so DIM gives those three their blocks at once. m#[] is
  // still empty: its DIM fixes the size of 16 for elements that SETSIZE creates afterwards.
  RunProgram({"DECLARE s#[2], m#[]", "DIM s#[], 8", "DIM m#[], 16", "SETSIZE m#[], 3"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const TVarArr* s = Array("S#");
  ASSERT_EQ(s->Storage->PtrArr.size(), 3u);
  for (const Bereich& e : s->Storage->PtrArr) {
    EXPECT_EQ(e.Size, 8);
    EXPECT_TRUE(IsLowBlock(e.Address));
  }
  const TVarArr* m = Array("M#");
  ASSERT_EQ(m->Storage->PtrArr.size(), 3u);
  EXPECT_EQ(m->Count, 3);
  for (const Bereich& e : m->Storage->PtrArr) {
    EXPECT_EQ(e.Size, 16);
    EXPECT_EQ(e.Kind, 'b');
    EXPECT_EQ(Bytes(e.Address, 16), std::string(16, '\0'));
  }
  // Elements must not share a block, or a write to one would show up in another.
  EXPECT_NE(m->Storage->PtrArr[0].Address, m->Storage->PtrArr[1].Address);
  EXPECT_NE(m->Storage->PtrArr[1].Address, m->Storage->PtrArr[2].Address);

  const uint32_t second = s->Storage->PtrArr[1].Address;
  RunProgram({"DISPOSE s#[1]"}, true);
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_FALSE(IsLowBlock(second));
  EXPECT_EQ(Array("S#")->Storage->PtrArr[1].Kind, ' ');
  EXPECT_TRUE(IsLowBlock(Array("S#")->Storage->PtrArr[0].Address));
  // The highest index of s# is 2, so 3 is the first one out of range. Four indices fail with 254,
  // not with the range error 233.
  const struct {
    const char* statement;
    int error;
  } errors[] = {{"DISPOSE s#[3]", 233}, {"DISPOSE s#[-1]", 233}, {"DISPOSE s#[0,0,0,0]", 254},
                {"DIM none#[], 4", 215}};
  for (const auto& c : errors) {
    RunProgram({c.statement}, true);
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
}

// SETSIZE on a static array stops after error 2004, and a negative count
// touches nothing.
TEST_F(AreaStatements, SetSize) {
  // SETSIZE takes a count, so 10 gives ten elements, whereas the declaration st%[4] names the
  // highest index and gives five.
  RunProgram({"DECLARE l$[], st%[4]", "SETSIZE l$[], 10"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Array("L$")->Storage->StrArr.size(), 10u);
  EXPECT_EQ(Array("L$")->Count, 10);
  RunProgram({"SETSIZE st%[], 100"}, true);
  EXPECT_EQ(ErrorNumber, 2004);
  EXPECT_EQ(Array("ST%")->Storage->IntArr.size(), 5u);
  RunProgram({"SETSIZE l$[], -1"}, true);
  EXPECT_EQ(ErrorNumber, 231);
  EXPECT_EQ(Array("L$")->Storage->StrArr.size(), 10u);
  RunProgram({"DECLARE a#", "DIM a#, -5"}, true);
  EXPECT_EQ(ErrorNumber, 231);
  EXPECT_EQ(Area("A#").Address, 0u);
}

TEST_F(AreaStatements, TypedWrites) {
  const struct {
    const char* statement;
    // Expected strings are built with an explicit length because they contain zero bytes, at which
    // a plain literal would end.
    std::string bytes;  // the first bytes of the area afterwards
  } cases[] = {
      {"BYTE a#, 0 = 1, 2, 259", std::string("\x01\x02\x03\x00", 4)},
      {"WORD a#, 1 = 258, 65535", std::string("\x00\x02\x01\xFF\xFF\x00", 6)},
      {"LONG a#, 0 = -2", std::string("\xFE\xFF\xFF\xFF\x00", 5)},
      {"STRING a#, 0 = \"abc\", \"d\"", std::string("abc\0d\0\0", 7)},
      {"CHAR a#, 0 = \"ab\", \"c\"", std::string("abc\0", 4)},
      {"FLOAT a#, 0 = 1", std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
      {"STRINGW a#, 0 = \"ab\"", std::string("a\0b\0\0\0\0", 7)},
      {"WIDESTRING a#, 0 = \"ab\"", std::string("a\0b\0\0\0\0", 7)},
      {"WIDECHAR a#, 0 = \"ab\"", std::string("a\0b\0\0", 5)},
  };
  // A new zero-filled area for each case means trailing zeros in the expected bytes also show
  // where writing stopped. BYTE keeps the low 8 bits, so 259 (0x103) becomes 3. WORD at offset 1
  // stores 258 (0x0102) low byte first, as 02 01. STRING ends each value with a zero, while CHAR
  // joins "ab" and "c" to "abc".
  for (const auto& c : cases) {
    RunProgram({"DECLARE a#", "DIM a#, 100", c.statement});
    EXPECT_EQ(ErrorNumber, 0) << c.statement << ": " << ErrorText;
    EXPECT_EQ(Bytes(Area("A#").Address, c.bytes.size()), c.bytes) << c.statement;
  }
}

// A value that would cross the area's end is error 207 and not written; the
// values after it are still tried.
TEST_F(AreaStatements, TypedWritesStayInsideTheArea) {
  RunProgram({"DECLARE a#, o#, h&", "DIM a#, 100", "LONG a#, 98 = 5"});
  EXPECT_EQ(ErrorNumber, 207);
  EXPECT_EQ(ErrorText, "A#");
  // The LONG at 98 would need bytes 98 to 101 of an area ending at 99. Not even the two bytes that
  // fit may be written.
  EXPECT_EQ(Bytes(Area("A#").Address + 96, 4), std::string(4, '\0'));
  RunProgram({"BYTE a#, 98 = 1, 2, 3"}, true);
  EXPECT_EQ(ErrorNumber, 207);
  // Values 1 and 2 land on the last two bytes, 98 and 99; only the third, at 100, is refused.
  EXPECT_EQ(Bytes(Area("A#").Address + 98, 2), "\x01\x02");
  // The error in the first statement does not end the program: the second one still stores 4 at
  // offset 0.
  RunProgram({"BYTE a#, 99 = 1, 2", "BYTE a#, 0 = 4"}, true);
  EXPECT_EQ(Bytes(Area("A#").Address, 1), "\x04");

  const struct {
    const char* statement;
    int error;
  } errors[] = {
      {"LONG a#, -1 = 5", 207},    // before the area
      {"LONG h&, 0 = 5", 207},     // a bare address of no committed memory
      {"LONG \"x\", 0 = 5", 121},  // no address at all
      {"LONG o#, 0 = 5", 272},     // an object
  };
  // This run prepares the operands for the table above and must succeed first, so o# really is an
  // object and h& holds 4096 when the statements are tried.
  RunProgram({"CLASS C = x&", "o# = NEW(C)", "h& = 4096"}, true);
  ASSERT_EQ(ErrorNumber, 0) << ErrorText;
  for (const auto& c : errors) {
    RunProgram({c.statement}, true);
    EXPECT_EQ(ErrorNumber, c.error) << c.statement;
  }
  // A bare address has no bound of its own but stays inside its block.
  RunProgram({"DECLARE b&", "DIM b&, 8", "LONG b&, 4 = 1", "LONG b&, 6 = 1"}, true);
  EXPECT_EQ(ErrorNumber, 207);
  // The first LONG fills bytes 4 to 7 of the 8-byte block; the second would cover 6 to 9. Had it
  // been written in part, byte 6 would be 1 and this value would read 65537 instead of 1.
  EXPECT_EQ(LongAt(uint32_t(Variable("B&")->Cell->Int) + 4), 1);
}

// A 64-bit address above 4 GiB is written in full, never cut to 32 bits.
TEST_F(AreaStatements, TypedWritesToAddressesAbove4GiB) {
  // MEM_TOP_DOWN asks for the highest free address, and the assertion below makes sure it really
  // lies above 4 GiB, since a lower one would not show a cut to 32 bits.
  void* high = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
  ASSERT_NE(high, nullptr);
  ASSERT_GT(reinterpret_cast<uintptr_t>(high), 0xFFFFFFFFull);
  // The address travels as decimal text into a 64-bit variable, so parsing, assignment and the
  // write at offset 8 all have to keep its upper half.
  RunProgram({"DECLARE q²", "q² = " + std::to_string(reinterpret_cast<uintptr_t>(high)), "LONG q², 8 = 77"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(LongAt(reinterpret_cast<uintptr_t>(high) + 8), 77);
  // MEM_RELEASE requires a size of 0 and frees the whole reservation.
  VirtualFree(high, 0, MEM_RELEASE);
}

}  // namespace
