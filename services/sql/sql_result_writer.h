// The output of SQL query results shared by the ODBC and Firebird layers:
// mode 0 the main text window, 1 the internal string list, 2 the result file
// SQLFILE, above 2 a list-view control (its handle); a negative mode writes
// nothing. Headings, rule lines and rows are laid out from the settings
// SQLDEL (separator and quote), SQLNULL, SQLCOLWIDTH and LISTDEL.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SqlColumn {
  std::string Heading;
  int32_t Width = 0;
  bool Numeric = false;
  // An integer column: a value longer than the width is written whole in
  // modes 0 and 1, as a cut number would read as another number; only
  // SQLCOLWIDTH cuts it.
  bool Whole = false;
};

// How the rule line is drawn: ODBC fits w hyphens between the quotes;
// Firebird draws the quote positions as hyphens too.
enum class SqlRuleStyle { Odbc, Firebird };

// The text followed by w blanks, cut to w characters (empty for w <= 0).
std::string FitSqlColumn(const std::string& text, int32_t width);

class SqlResultWriter {
 public:
  // mode above 2 is a list-view handle. limitWidths: SQLCOLWIDTH cuts the
  // widths in modes 0 and 1 (ODBC; Firebird limits its widths itself).
  SqlResultWriter(int64_t mode, SqlRuleStyle style, bool limitWidths);
  ~SqlResultWriter();
  SqlResultWriter(const SqlResultWriter&) = delete;
  SqlResultWriter& operator=(const SqlResultWriter&) = delete;

  int32_t Mode() const { return mode_; }
  // Mode 2: creates the result file; false after error 506.
  bool CreateResultFile();
  std::vector<SqlColumn>& Columns() { return columns_; }
  // The heading and rule lines (modes 0 and 1), the heading line (mode 2) or
  // the list view's columns (mode 3). Each line the full list refuses gives
  // warning 507.
  void WriteHeading();
  // One row; false when the internal list refused it (mode 1).
  bool WriteRow(const std::vector<std::string>& values);
  // Mode 0: one empty line; mode 2: the file is closed.
  void Finish();

 private:
  bool WriteLine(const std::string& line);
  std::string Quoted(const std::string& text, int32_t width, bool whole = false) const;

  int32_t mode_;
  int64_t listView_ = 0;
  SqlRuleStyle style_;
  bool limitWidths_;
  std::vector<SqlColumn> columns_;
  FILE* file_ = nullptr;
};
