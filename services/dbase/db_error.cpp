// The pending dBase error and the mapping of engine codes to messages.
#include "services/dbase/db_error.h"

#include "core/message_table.h"

// Holds at most one pending error as a number and a text. DbRecordError replaces or clears it,
// while DbRecordIoError records into an empty slot, so the first cause survives the failures that
// follow from it.
int16_t DbError = 0;
std::string DbErrorText;

namespace {

int16_t MessageForCode(int32_t code) {
  switch (code) {
    case 2: case 3: case 800: return Err::DbFileNotFound;
    case 100: case 501: return Err::DbBadKeyField;
    case 601: return Err::DbBadFormula;
    case 602: return Err::DbReadFieldMissing;
    case 603: return Err::DbReadFieldNumberMissing;
    case 604: return Err::DbWriteFieldMissing;
    case 605: return Err::DbWriteFieldNumberMissing;
    case 801: return Err::DbDuplicateField;
    case 802: return Err::DbBadFieldLength;
    case 803: return Err::DbBadDecimals;
    default: return Err::DbFailed;
  }
}

}  // namespace

void DbRecordError(int32_t code, const std::string& detail) {
  if (code == 0) {
    DbError = 0;
    DbErrorText.clear();
    return;
  }
  std::string text = detail.empty() ? "!" : ": " + detail;
  int16_t number = MessageForCode(code);
  // For the detail "a.dbf", code 5 has no message of its own and gives "5 : a.dbf", while code 2
  // gives ": a.dbf".
  if (number == Err::DbFailed) text.insert(0, std::to_string(code) + " ");
  DbError = number;
  DbErrorText = text.substr(0, 255);
}

void DbRecordIoError(int32_t code, const std::string& detail) {
  if (DbError == 0) DbRecordError(code, detail);
}
