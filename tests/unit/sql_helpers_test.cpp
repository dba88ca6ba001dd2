// The text helpers of the SQL layers and the field conversions of the DB
// members: quotes that hide markers, column fitting, scaled numbers, and
// the values PUT accepts by field type.
#include <gtest/gtest.h>

#include "services/dbase/dbf_table.h"
#include "services/dbase/field_values.h"
#include "services/sql/scaled_numbers.h"
#include "services/sql/sql_arguments.h"
#include "services/sql/sql_result_writer.h"

// Compares small text and field conversions with literal results; none of the cases needs a
// database. The quote search, column fitting and number scaling return their result directly. The
// PUT conversion instead reports acceptance as a bool and hands the stored text back through an
// out parameter. Positions count from 1, so 0 is free to mean that no marker was found.
TEST(SqlHelpers, PosOutsideSingleQuotes) {
  EXPECT_EQ(PosOutsideSingleQuotes(':', "SELECT ':x'"), 0u);
  EXPECT_EQ(PosOutsideSingleQuotes(':', "A = :n$"), 5u);
  // The doubled quote inside the literal does not end it, so the colon at position 8 still counts
  // as quoted and the first free one is at 14.
  EXPECT_EQ(PosOutsideSingleQuotes(':', "'it''s :x' , :y%"), 14u);
  // A quote that is never closed hides everything up to the end of the text.
  EXPECT_EQ(PosOutsideSingleQuotes(':', "'open :x"), 0u);
}

TEST(SqlHelpers, FitSqlColumn) {
  EXPECT_EQ(FitSqlColumn("ID", 5), "ID   ");
  EXPECT_EQ(FitSqlColumn("LONGNAME", 3), "LON");
  EXPECT_EQ(FitSqlColumn("x", 0), "");
  EXPECT_EQ(FitSqlColumn("x", -2), "");
}

TEST(SqlHelpers, ScaleNumberText) {
  // A negative scale sets the point that many digits from the right and pads with zeros: "5" at -2
  // becomes "0.05", with any minus sign kept in front. A positive scale adds no zeros, so "42" at
  // 2 stays "42".
  const struct { const char* text; int scale; const char* want; } cases[] = {
      {"12345", -2, "123.45"}, {"150", -2, "1.50"}, {"5", -2, "0.05"},
      {"-5", -2, "-0.05"},     {"-12345", -3, "-12.345"}, {" 7 ", 0, "7"},
      {"0", -1, "0.0"},        {"42", 2, "42"}};
  for (const auto& c : cases) EXPECT_EQ(ScaleNumberText(c.text, c.scale), c.want) << c.text;
}

TEST(DbFieldValues, PutConversions) {
  DbfField logical{"L", 'L', 1, 1, 0}, number{"N", 'N', 1, 8, 2}, date{"D", 'D', 1, 8, 0},
      memo{"M", 'M', 1, 10, 0}, text{"C", 'C', 1, 5, 0};
  std::string out;
  EXPECT_TRUE(ConvertFieldValue(logical, "ja", true, out));
  EXPECT_EQ(out, "T");
  EXPECT_TRUE(ConvertFieldValue(logical, "n", true, out));
  EXPECT_EQ(out, "F");
  EXPECT_TRUE(ConvertFieldValue(logical, " ", true, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ConvertFieldValue(logical, " ", false, out));  // the dialogs take only empty
  EXPECT_FALSE(ConvertFieldValue(logical, "x", true, out));
  // The number field is 8 wide with 2 decimals, so the text is right-aligned and filled up: "12.5"
  // becomes three blanks and "12.50".
  EXPECT_TRUE(ConvertFieldValue(number, "12.5", true, out));
  EXPECT_EQ(out, "   12.50");
  EXPECT_TRUE(ConvertFieldValue(number, "  -3", true, out));
  EXPECT_EQ(out, "   -3.00");
  EXPECT_TRUE(ConvertFieldValue(number, "  ", true, out));
  EXPECT_EQ(out, "    0.00");
  // Leading blanks were accepted above, but a trailing one is refused, as are a decimal comma, an
  // unfinished exponent and a sign without digits.
  for (const char* bad : {"12,5", "3 ", "1e", "abc", "0x10", "+"})
    EXPECT_FALSE(ConvertFieldValue(number, bad, true, out)) << bad;
  EXPECT_TRUE(ConvertFieldValue(date, "20081224", true, out));
  EXPECT_EQ(out, "20081224");
  EXPECT_TRUE(ConvertFieldValue(date, "   ", true, out));
  EXPECT_EQ(out, "");
  // A date needs eight digits and must exist in the calendar: "20081324" fails on month 13,
  // "2008122" on its length.
  for (const char* bad : {"24.12.2008", "20081324", "2008122"})
    EXPECT_FALSE(ConvertFieldValue(date, bad, true, out)) << bad;
  EXPECT_FALSE(ConvertFieldValue(memo, "x", true, out));
  EXPECT_TRUE(ConvertFieldValue(text, "abc", true, out));
  EXPECT_EQ(out, "abc");
}
