// The work-area table, the OEM conversion of field texts and the reporting
// of pending dBase errors shared by the DB members and the dBase dialogs.
#include "services/dbase/work_areas.h"

#include <windows.h>

#include <array>
#include <memory>

#include "builtins/io_result.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "gui/text_screen.h"
#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"

// Holds the tables of all work areas in one owning array, with this number choosing the area that
// the current-table functions use. A pointer handed out by WorkAreaTable or CurrentTable stays
// valid only until its area is set anew or closed. Errors of table operations stay pending in
// DbError and DbErrorText until ReportDbaseWarning raises them or ClearDbaseErrors drops them.
int32_t CurrentWorkArea = 0;

namespace {

std::array<std::unique_ptr<DbfTable>, WorkAreaCount>& Areas() {
  static std::array<std::unique_ptr<DbfTable>, WorkAreaCount> areas;
  return areas;
}

bool OemFontSelected() { return TextFontIndex == 1; }

}  // namespace

DbfTable* WorkAreaTable(int32_t area) {
  // An area out of range looks like an empty one, so callers need just the null test.
  if (area < 0 || area >= WorkAreaCount) return nullptr;
  return Areas()[static_cast<size_t>(area)].get();
}

DbfTable* CurrentTable() { return WorkAreaTable(CurrentWorkArea); }

// The area takes ownership of table, so the caller must not delete it; area must be in range.
void SetWorkAreaTable(int32_t area, DbfTable* table) {
  Areas()[static_cast<size_t>(area)].reset(table);  // the destructor closes the old one
}

void CloseWorkArea(int32_t area) {
  if (DbfTable* table = WorkAreaTable(area)) table->CloseTable();
  Areas()[static_cast<size_t>(area)].reset();
}

std::string FieldTextToOem(const std::string& text) {
  if (!OemFontSelected() || text.empty()) return text;
  std::string out(text);
  // The conversion maps byte to byte, so a buffer of the same size is enough and zero bytes inside
  // the text do not end it.
  CharToOemBuffA(text.data(), out.data(), static_cast<DWORD>(text.size()));
  return out;
}

std::string FieldTextFromOem(const std::string& text) {
  if (!OemFontSelected() || text.empty()) return text;
  std::string out(text);
  OemToCharBuffA(text.data(), out.data(), static_cast<DWORD>(text.size()));
  return out;
}

void ClearDbaseErrors() {
  TakeIoResult();
  DbRecordError(0, "");
}

void ReportDbaseWarning() {
  if (DbError == 0) return;
  // Number and text are copied first because clearing overwrites both, and clearing comes before
  // raising so that the error is no longer pending by then.
  const int16_t number = DbError;
  const std::string text = DbErrorText;
  DbRecordError(0, "");
  RaiseWarning(number, text);
}

DbfTable* RequireCurrentTable() {
  DbfTable* table = CurrentTable();
  if (!table) RaiseError(Err::NoTableOpen, "");
  return table;
}

// Without a current table width keeps its old value.
bool ReadCurrentMemoWidth(int32_t& width) {
  DbfTable* table = CurrentTable();
  if (!table) return false;
  width = table->MemoWidth();
  return true;
}

bool WriteCurrentMemoWidth(int32_t width) {
  DbfTable* table = CurrentTable();
  if (!table) return false;
  table->SetMemoWidth(width);
  return true;
}
