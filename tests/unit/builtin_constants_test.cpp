// Unit tests of the built-in tilde-constant list: its shape (";NAME=VALUE;"
// entries, fixed beginning and end), the number of entries per family, the
// form of every value, unique names, and values checked against the system's
// OpenGL headers.
#include "exec/builtin_constants.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// One list entry cut at its first "=". The value stays text because the tests check its spelling
// (a "$", the number of digits) as well as its number.
struct Row {
  std::string name, value;
};

// Splits the list into its entries; fails the test on text that is not
// ";NAME=VALUE;" after ";NAME=VALUE;".
std::vector<Row> Rows() {
  const std::string& list = BuiltinTildeConstantList();
  std::vector<Row> rows;
  EXPECT_EQ(list.front(), ';');
  // The leading ";" is stepped over; from there each ";" closes one entry and the next name begins
  // right after it. In ";A=1;B=2;" the entries start at 1 and 5, and pos ends at 9, the size.
  size_t pos = 1;
  while (pos < list.size()) {
    size_t end = list.find(';', pos);
    // Without a closing ";" the rest cannot be delimited, so the scan stops and the rows found so
    // far are still returned.
    if (end == std::string::npos) {
      ADD_FAILURE() << "unterminated entry at " << pos;
      break;
    }
    std::string entry = list.substr(pos, end - pos);
    size_t eq = entry.find('=');
    EXPECT_NE(eq, std::string::npos) << entry;
    // An entry without "=" is reported above but gives no row, so the row counts checked by the
    // callers drop too.
    if (eq != std::string::npos) rows.push_back({entry.substr(0, eq), entry.substr(eq + 1)});
    pos = end + 1;
  }
  return rows;
}

// Accepts "$" with exactly 4 or 8 hex digits, or a run of decimal digits of any length. Lowercase
// hex digits, signs, blanks and an empty value are refused.
bool IsWellFormedValue(const std::string& v) {
  if (v.empty()) return false;
  if (v[0] == '$') {
    // The sizes include the "$": 5 is an enumerant such as "$0B00", 9 a mask such as "$00000001".
    if (v.size() != 5 && v.size() != 9) return false;
    for (size_t i = 1; i < v.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(v[i])) && !(v[i] >= 'A' && v[i] <= 'F')) return false;
    return true;
  }
  for (char c : v)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Needs a non-empty value, as it reads v[0] first; "$0010" gives 16 and "0010" gives 10. Text
// without a leading digit makes std::stoul throw.
uint32_t ValueOf(const std::string& v) {
  return v[0] == '$' ? static_cast<uint32_t>(std::stoul(v.substr(1), nullptr, 16))
                     : static_cast<uint32_t>(std::stoul(v));
}

// A reverse search starting at position 0 can match only there, so the rest of the string is not
// searched.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(BuiltinConstants, BeginsAndEndsWithTheFixedEntries) {
  const std::string& list = BuiltinTildeConstantList();
  EXPECT_TRUE(StartsWith(list, ";GL_CURRENT_BIT=$00000001;GL_POINT_BIT=$00000002;GL_LINE_BIT=$00000004;"));
  const std::string tail = "GLU_NURBS_ERROR36=100286;GLU_NURBS_ERROR37=100287;";
  // Stops the test if the list is shorter than the tail: the unsigned subtraction below would wrap
  // and substr would throw.
  ASSERT_GE(list.size(), tail.size());
  EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
}

TEST(BuiltinConstants, HoldsTheEntriesOfEachFamilyOnce) {
  std::vector<Row> rows = Rows();
  EXPECT_EQ(rows.size(), 562u);
  int gl = 0, glu = 0, wgl = 0, lower = 0;
  std::set<std::string> seen;
  for (const Row& r : rows) {
    // insert() returns false in second when the name is already in the set, which makes a repeated
    // name fail here.
    EXPECT_TRUE(seen.insert(r.name).second) << "duplicate " << r.name;
    EXPECT_TRUE(IsWellFormedValue(r.value)) << r.name << "=" << r.value;
    // No prefix is the beginning of another ("GLU_" and "GL_" differ at the third character), so
    // the order of these tests does not matter.
    if (StartsWith(r.name, "GLU_")) ++glu;
    else if (StartsWith(r.name, "GL_")) ++gl;
    else if (StartsWith(r.name, "WGL_")) ++wgl;
    else ADD_FAILURE() << "unexpected name " << r.name;
    // Counts names, not characters: the break leaves after the first character outside A-Z, 0-9
    // and "_", so GL_EXT_vertex_array adds one.
    for (char c : r.name)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
        ++lower;
        break;
      }
  }
  EXPECT_EQ(gl, 467);
  EXPECT_EQ(glu, 93);
  EXPECT_EQ(wgl, 2);
  EXPECT_EQ(lower, 2);  // GL_EXT_vertex_array and GL_WIN_swap_hint
  // The entry count as the tilde lookup sees it: each entry is ";NAME=".
  const std::string& list = BuiltinTildeConstantList();
  size_t count = 0;
  // Neighbouring entries share a ";", so 562 entries have 563 of them; the test on p + 1 leaves
  // out the last, which opens no entry.
  for (size_t p = list.find(';'); p != std::string::npos && p + 1 < list.size(); p = list.find(';', p + 1)) ++count;
  EXPECT_EQ(count, 562u);
}

TEST(BuiltinConstants, HoldsTheRequiredRowsVerbatim) {
  const std::string& list = BuiltinTildeConstantList();
  // Each row is searched with a ";" on both sides, so "GL_TRUE=1" cannot be satisfied by
  // "GL_TRUE=10" or by the end of a longer name.
  for (const char* row : {"GL_FALSE=0", "GL_TRUE=1", "GL_NO_ERROR=0", "GLU_INVALID_ENUM=100900",
                          "GLU_VERSION=100800", "GLU_SMOOTH=100000", "GL_EXT_vertex_array=1",
                          "GL_WIN_swap_hint=1", "WGL_FONT_LINES=0", "WGL_FONT_POLYGONS=1"})
    EXPECT_NE(list.find(std::string(";") + row + ";"), std::string::npos) << row;
}

// Samples from every family, compared with the system's headers; the hex
// digit count follows the header (8 for masks, 4 for enumerants).
TEST(BuiltinConstants, ValuesMatchTheOpenGLHeaders) {
  struct Expected {
    const char* name;
    uint32_t value;
    size_t hexDigits;  // 0 = decimal
  };
  const Expected table[] = {
      {"GL_ALL_ATTRIB_BITS", GL_ALL_ATTRIB_BITS, 8},
      {"GL_SCISSOR_BIT", GL_SCISSOR_BIT, 8},
      {"GL_ACCUM", GL_ACCUM, 4},
      {"GL_POINTS", GL_POINTS, 4},
      {"GL_ZERO", GL_ZERO, 0},
      {"GL_ONE", GL_ONE, 0},
      {"GL_NONE", GL_NONE, 0},
      {"GL_DOUBLE", GL_DOUBLE, 4},
      {"GL_INDEX_LOGIC_OP", GL_INDEX_LOGIC_OP, 4},
      {"GL_SELECTION_BUFFER_SIZE", GL_SELECTION_BUFFER_SIZE, 4},
      {"GL_TEXTURE_INTERNAL_FORMAT", GL_TEXTURE_INTERNAL_FORMAT, 4},
      {"GL_LIGHT7", GL_LIGHT7, 4},
      {"GL_REPEAT", GL_REPEAT, 4},
      {"GL_VERTEX_ARRAY_EXT", GL_VERTEX_ARRAY_EXT, 4},
      {"GL_EDGE_FLAG_ARRAY_POINTER_EXT", GL_EDGE_FLAG_ARRAY_POINTER_EXT, 4},
      {"GLU_INCOMPATIBLE_GL_VERSION", GLU_INCOMPATIBLE_GL_VERSION, 0},
      {"GLU_EXTENSIONS", GLU_EXTENSIONS, 0},
      {"GLU_INSIDE", GLU_INSIDE, 0},
      {"GLU_TESS_WINDING_ABS_GEQ_TWO", GLU_TESS_WINDING_ABS_GEQ_TWO, 0},
      {"GLU_TESS_COMBINE_DATA", GLU_TESS_COMBINE_DATA, 0},
      {"GLU_TESS_ERROR6", GLU_TESS_ERROR6, 0},
      {"GLU_SAMPLING_TOLERANCE", GLU_SAMPLING_TOLERANCE, 0},
      {"GLU_DOMAIN_DISTANCE", GLU_DOMAIN_DISTANCE, 0},
      {"GLU_OUTLINE_PATCH", GLU_OUTLINE_PATCH, 0},
      {"GLU_NURBS_ERROR1", GLU_NURBS_ERROR1, 0},
  };
  std::vector<Row> rows = Rows();
  for (const Expected& e : table) {
    const Row* found = nullptr;
    for (const Row& r : rows)
      if (r.name == e.name) found = &r;
    // Ends the test on a missing name, because the checks below dereference the pointer.
    ASSERT_NE(found, nullptr) << e.name;
    EXPECT_EQ(ValueOf(found->value), e.value) << e.name;
    // One is added for the "$": 8 digits need a text of 9 characters.
    if (e.hexDigits) EXPECT_EQ(found->value.size(), e.hexDigits + 1) << e.name;
    else EXPECT_NE(found->value[0], '$') << e.name;
  }
}

// Every GLU_NURBS_ERRORn is present with its value, in order, at the end.
TEST(BuiltinConstants, EndsWithTheThirtySevenNurbsErrors) {
  std::vector<Row> rows = Rows();
  ASSERT_GE(rows.size(), 37u);
  for (int n = 1; n <= 37; ++n) {
    // Counts from the end of the list: with 562 rows, n = 1 reads index 525 and n = 37 reads 561,
    // the last.
    const Row& r = rows[rows.size() - 37 + n - 1];
    EXPECT_EQ(r.name, "GLU_NURBS_ERROR" + std::to_string(n));
    EXPECT_EQ(r.value, std::to_string(100250 + n));
  }
}

}  // namespace
