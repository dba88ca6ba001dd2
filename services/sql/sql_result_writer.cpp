// Laying out SQL result sets for the text window, the internal list, the
// result file and list views.
#include "services/sql/sql_result_writer.h"

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "gui/list_view_rows.h"
#include "gui/string_list.h"
#include "gui/text_device.h"

// Formats headings and rows and sends them where the mode points. The caller creates the file
// first in mode 2, fills the columns, then writes the heading, the rows and the finish. The same
// column records shape both heading and rows, so they must stay unchanged in between. Window and
// list lines get cells padded or cut to a width, while the file and the list view receive values
// at full length.
std::string FitSqlColumn(const std::string& text, int32_t width) {
  // A negative width cast to size_t would turn into a huge length.
  if (width <= 0) return std::string();
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// A mode of 70000 is kept as mode_ 3 with 70000 in listView_, so later code tests only small mode
// numbers.
SqlResultWriter::SqlResultWriter(int64_t mode, SqlRuleStyle style, bool limitWidths)
    : mode_(mode > 2 ? 3 : static_cast<int32_t>(mode)),
      listView_(mode > 2 ? mode : 0),
      style_(style),
      limitWidths_(limitWidths) {}

SqlResultWriter::~SqlResultWriter() {
  if (file_) fclose(file_);
}

bool SqlResultWriter::CreateResultFile() {
  if (mode_ != 2) return true;
  file_ = fopen(Settings.SqlFile.c_str(), "wb");
  if (!file_) RaiseError(Err::ResultFileNotOpened, "");
  return file_ != nullptr;
}

std::string SqlResultWriter::Quoted(const std::string& text, int32_t width, bool whole) const {
  // A negative SqlColWidth sets no limit; 0 leaves just the quotes and separator. When this limit
  // applies, the widening for whole numbers is skipped: limit 4 turns 123456 into 1234.
  if (limitWidths_ && Settings.SqlColWidth >= 0 && Settings.SqlColWidth < width)
    width = Settings.SqlColWidth;
  else if (whole && static_cast<int32_t>(text.size()) > width)
    width = static_cast<int32_t>(text.size());
  return Settings.SqlQuote + FitSqlColumn(text, width) + Settings.SqlQuote + Settings.SqlSeparator;
}

bool SqlResultWriter::WriteLine(const std::string& line) {
  switch (mode_) {
    case 0:
      Output.write(line.data(), static_cast<std::streamsize>(line.size()));
      Output.write("\r\n", 2);
      return true;
    case 1:
      return AddListItem(line);
    case 2:
      if (file_) {
        fwrite(line.data(), 1, line.size(), file_);
        fwrite("\r\n", 1, 2, file_);
      }
      return true;
    default:
      return true;
  }
}

void SqlResultWriter::WriteHeading() {
  if (mode_ < 0) return;
  if (mode_ == 3) {
    std::string description;
    for (const SqlColumn& c : columns_)
      description += c.Heading + (c.Numeric ? ";1;" : ";0;") + std::to_string(c.Width * 6) + ";";
    SetListViewColumns(listView_, description);
    return;
  }
  std::string heading, rule;
  for (const SqlColumn& c : columns_) {
    if (mode_ == 2) {
      heading += Settings.SqlQuote + c.Heading + Settings.SqlQuote + Settings.SqlSeparator;
      continue;
    }
    heading += Quoted(c.Heading, c.Width);
    // For width 5 and a one-character quote, Odbc gives five hyphens inside quotes, Firebird seven
    // hyphens without quotes.
    if (style_ == SqlRuleStyle::Odbc)
      rule += Quoted(std::string(static_cast<size_t>(c.Width > 0 ? c.Width : 0), '-'), c.Width);
    else
      rule += std::string(static_cast<size_t>(std::max(0, c.Width)) + 2 * Settings.SqlQuote.size(),
                          '-') +
              Settings.SqlSeparator;
  }
  if (!WriteLine(heading)) RaiseWarning(Err::WarnResultSetTooLarge, "");
  if (mode_ != 2 && !WriteLine(rule)) RaiseWarning(Err::WarnResultSetTooLarge, "");
}

bool SqlResultWriter::WriteRow(const std::vector<std::string>& values) {
  if (mode_ < 0) return true;
  std::string line;
  // The shorter of the two lists decides, so surplus values are dropped and missing ones add no
  // cell.
  for (size_t i = 0; i < columns_.size() && i < values.size(); ++i) {
    if (mode_ == 3) line += values[i] + Settings.ListDel;
    else if (mode_ == 2) line += Settings.SqlQuote + values[i] + Settings.SqlQuote + Settings.SqlSeparator;
    else line += Quoted(values[i], columns_[i].Width, columns_[i].Whole);
  }
  if (mode_ == 3) {
    AddListViewRow(listView_, line, Settings.ListDel);
    return true;
  }
  return WriteLine(line);
}

void SqlResultWriter::Finish() {
  if (mode_ == 0) Output.write("\r\n", 2);
  if (file_) {
    fclose(file_);
    // Cleared so that the destructor doesn't close the file a second time.
    file_ = nullptr;
  }
}
