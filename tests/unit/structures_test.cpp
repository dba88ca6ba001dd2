// STRUCT and CLASS declarations: member types, sizes, offsets, visibility,
// taken-over members, the built-in structures and the declaration errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area_fixture.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "tests/unit/coded_executor.h"

namespace {

// Feeds short programs with STRUCT and CLASS lines to the interpreter and then inspects the tables
// they fill. Each structure entry in StructTable points to a run of rows in MemberTable, and the
// rows below state what such a run must hold. Members are packed without padding, so an offset is
// the sum of the sizes before it. Other tests use the structures through DIM, NEW and member
// access, which shows which definition or member a lookup picks. Errors are read from ErrorNumber
// and ErrorText after the run.
struct TMemberRow {
  const char* name;
  char type;
  int32_t size;
  int32_t offset;
  char visibility;
};

// The members of a structure lie side by side from FirstMember to LastMember, both included, hence
// the +1 in the count. The count is asserted first, since with a wrong one the loop would read
// rows of another structure. A failed ASSERT ends this helper only, and the calling test
// continues.
void ExpectMembers(int32_t s, const std::vector<TMemberRow>& rows) {
  ASSERT_GT(s, 0);
  const TStruktur& entry = StructTable[size_t(s)];
  ASSERT_EQ(entry.LastMember - entry.FirstMember + 1, int32_t(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const TStruktVar& m = MemberTable[size_t(entry.FirstMember) + i];
    EXPECT_EQ(m.Name, rows[i].name);
    EXPECT_EQ(m.MemberType, rows[i].type) << rows[i].name;
    EXPECT_EQ(m.Size, rows[i].size) << rows[i].name;
    EXPECT_EQ(m.Offset, rows[i].offset) << rows[i].name;
    EXPECT_EQ(m.Visibility, rows[i].visibility) << rows[i].name;
  }
}

using StructTest = AreaTest;

TEST_F(StructTest, EverySuffixKindWithVisibilityAndMethods) {
  RunProgram({
      "CLASS K = s$(10), #r#(4), f!, -l&, q&&, i%, ii%%, +run@",
      "PROC K.run",
      "ENDPROC",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const int32_t k = StructIndexOf("K");
  // The sizes add up without gaps: 11 + 4 + 8 + 4 + 8 + 2 + 4 + 4 = 45. s$(10) takes 11 bytes, one
  // more than its stated length. A %% member is stored with the type and size of &, and a method
  // also takes 4 bytes. A sign before the name sets the visibility, and without one it is '+'.
  ExpectMembers(k, {{"S$", '$', 11, 0, '+'},
                    {"R#", '#', 4, 11, '#'},
                    {"F!", '!', 8, 15, '+'},
                    {"L&", '&', 4, 23, '-'},
                    {"Q&&", '\xB2', 8, 27, '+'},
                    {"I%", '%', 2, 35, '+'},
                    {"II%%", '&', 4, 37, '+'},
                    {"RUN@", '@', 4, 41, '+'}});
  EXPECT_EQ(StructTable[size_t(k)].Size, 45);
  EXPECT_EQ(StructTable[size_t(k)].Kind, 'o');
  // MethodLine is the line of the PROC head, here the second line of the program.
  EXPECT_EQ(MemberTable[size_t(StructTable[size_t(k)].LastMember)].MethodLine, 2);
}

TEST_F(StructTest, InheritanceAndEmbeddedStructures) {
  RunProgram({
      "CLASS A = x!, +y&, #z%, -w!",
      "CLASS B = A, v!",
      "STRUCT T = pos!TMRECT, n%",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  ExpectMembers(StructIndexOf("A"),
                {{"X!", '!', 8, 0, '+'}, {"Y&", '&', 4, 8, '+'}, {"Z%", '%', 2, 12, '#'}, {"W!", '!', 8, 14, '-'}});
  EXPECT_EQ(StructTable[size_t(StructIndexOf("A"))].Size, 22);
  // The private W! is not taken over.
  ExpectMembers(StructIndexOf("B"),
                {{"X!", '!', 8, 0, '+'}, {"Y&", '&', 4, 8, '+'}, {"Z%", '%', 2, 12, '#'}, {"V!", '!', 8, 14, '+'}});
  // B has the same size as A only because V! is as large as the W! it lacks: 8 + 4 + 2 + 8 = 22,
  // with V! starting at 14.
  EXPECT_EQ(StructTable[size_t(StructIndexOf("B"))].Size, 22);
  // An embedded structure is spread into its own members, each named with the prefix POS!. Four
  // floats of 8 bytes fill 0 to 31, so N% follows at 32 and the total is 34.
  ExpectMembers(StructIndexOf("T"), {{"POS!POSX!", '!', 8, 0, '+'},
                                     {"POS!POSY!", '!', 8, 8, '+'},
                                     {"POS!X!", '!', 8, 16, '+'},
                                     {"POS!Y!", '!', 8, 24, '+'},
                                     {"N%", '%', 2, 32, '+'}});
  EXPECT_EQ(StructTable[size_t(StructIndexOf("T"))].Size, 34);
}

TEST_F(StructTest, BuiltinStructuresComeFirst) {
  // The program declares no structure itself, so the entries checked here can only be the built-in
  // ones.
  RunProgram({"DECLARE x&"});
  const struct {
    const char* name;
    int32_t members;
    int32_t size;
  } builtins[] = {{"OGLSPRITE", 34, 277}, {"TMRECT", 4, 32}, {"TMCUBOID", 6, 48},
                  {"TMDISK", 3, 24},      {"TMSPHERE", 4, 32}};
  // Entries are numbered from 1, which is why i + 1 picks the entry for builtins[i].
  for (int i = 0; i < 5; ++i) {
    const TStruktur& s = StructTable[size_t(i + 1)];
    EXPECT_EQ(s.Name, builtins[i].name);
    EXPECT_EQ(s.Kind, 's');
    EXPECT_EQ(s.LastMember - s.FirstMember + 1, builtins[i].members) << s.Name;
    EXPECT_EQ(s.Size, builtins[i].size) << s.Name;
  }
}

TEST_F(StructTest, DeclarationErrors) {
  // A string member needs a length above 0, so both name$ and name$(0) give 257. A repeated name
  // is an error in a STRUCT, and a method without a PROC is reported with the class name in front,
  // as in C.DRAW.
  const struct {
    const char* line;
    int error;
    const char* detail;
  } cases[] = {
      {"STRUCT S = a!, a!", 265, "A!"},
      {"STRUCT S = name$", 257, "NAME$"},
      {"STRUCT S = name$(0)", 257, "NAME$"},
      {"STRUCT S = a!,", 257, "A!,"},
      {"STRUCT S = a!, ,b!", 122, ""},
      {"STRUCT S", 128, ""},
      {"STRUCT S! = a!", 129, "S!"},
      {"STRUCT S X = a!", 129, "S X"},
      {"STRUCT S =  ", 131, ""},
      {"STRUCT S = m@", 257, "M@"},
      {"STRUCT S = NOSUCH", 257, "NOSUCH"},
      {"CLASS C = v!, TMRECT", 266, "TMRECT"},
      {"CLASS C = draw@", 267, "C.DRAW"},
  };
  for (const auto& c : cases) {
    RunProgram({c.line});
    EXPECT_EQ(ErrorNumber, c.error) << c.line;
    // For 122 only the number is checked; the detail text is left open.
    if (c.error != 122) {
      EXPECT_EQ(ErrorText, c.detail) << c.line;
    }
  }
  // A class cannot be a member of a STRUCT, just as a STRUCT inside a CLASS was refused with 266
  // above.
  RunProgram({"CLASS C = a!", "STRUCT S = C"});
  EXPECT_EQ(ErrorNumber, 271);
  // A class allows a name twice; the later member wins every lookup.
  RunProgram({"CLASS C = a!, a!", "DECLARE c#, x!", "DIM c#, C", "c#.a! = 2", "x! = c#.a!"});
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  const TStruktur& c = StructTable[size_t(StructIndexOf("C"))];
  // Both a! members take up space, 2 * 8 = 16 bytes. The first 8 stay zero after the assignment,
  // which shows that the write went to the second one at offset 8.
  EXPECT_EQ(c.Size, 16);
  EXPECT_EQ(Bytes(Area("C#").Address, 8), std::string(8, '\0'));
  EXPECT_EQ(Value("x!"), "2.000000");
}

// Compiled code names the method's line after the last "_" of the item.
TEST_F(StructTest, CompiledMethodItemsCarryTheirLine) {
  UseCodedExecutor(true);
  // DRAW_X_12@ is split at its last "_": the member is named DRAW_X@ and its method line is 12.
  DeclareStruct(StructKindClass, "C=v&,DRAW_X_12@");
  const int32_t c = StructIndexOf("C");
  // Cleared so that the number read after the next declaration belongs to that one alone. SHOW_X@
  // has no number after its last "_" and is refused with 257.
  ErrorNumber = 0;
  DeclareStruct(StructKindClass, "D=SHOW_X@");
  const int32_t error = ErrorNumber;
  UseCodedExecutor(false);
  ExpectMembers(c, {{"V&", '&', 4, 0, '+'}, {"DRAW_X@", '@', 4, 4, '+'}});
  EXPECT_EQ(MemberTable[size_t(StructTable[size_t(c)].LastMember)].MethodLine, 12);
  EXPECT_EQ(error, 257);
}

// DIM takes the newest definition of a name declared twice; NEW looks the
// name up from the first (oldest) entry on.
TEST_F(StructTest, ADeclarationRunTwiceDimNewestNewOldest) {
  // The loop runs CLASS P twice with different bodies: x& alone is 4 bytes, x& with y! is 12. The
  // sizes of a# and b# then tell which definition each of them got.
  RunProgram({
      "DECLARE a#, b#, n&",
      "n& = 0",
      "WHILE n& < 2",
      "  IF n& = 0",
      "    CLASS P = x&",
      "  ELSE",
      "    CLASS P = x&, y!",
      "  ENDIF",
      "  n& = n& + 1",
      "ENDWHILE",
      "DIM a#, P",
      "b# = NEW(P)",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Area("A#").Size, 12);
  EXPECT_EQ(Area("A#").StructIndex, StructIndexOf("P"));
  EXPECT_EQ(Area("B#").Size, 4);
  EXPECT_EQ(Area("B#").StructIndex, FindStructFirst("P"));
  // If the second declaration had replaced the first, both lookups would return the same entry and
  // the checks above could not tell them apart.
  EXPECT_NE(FindStructFirst("P"), StructIndexOf("P"));
}

// Names of structures, members and variables are upper-cased alike on
// every path, accented letters included.
TEST_F(StructTest, AccentedNamesMeetTheirDeclarations) {
  // The member is written as prix& and read as PRIX&, and the structure and its variable differ in
  // the case of the first letter. STRING writes at offset 4, directly behind the 4 bytes of prix&,
  // which is where téte$ begins.
  RunProgram({
      "STRUCT Café = prix&, téte$(8)",
      "DECLARE café#, n&, s$, compté%",
      "DIM café#, Café",
      "café#.prix& = 7",
      "STRING café#, 4 = \"ab\"",
      "n& = café#.PRIX&",
      "s$ = café#.téte$",
      "INC compté%",
  });
  EXPECT_EQ(ErrorNumber, 0) << ErrorText;
  EXPECT_EQ(Value("n&"), "7");
  EXPECT_EQ(Value("s$"), "ab");
  EXPECT_EQ(Value("compté%"), "1");
}

}  // namespace
