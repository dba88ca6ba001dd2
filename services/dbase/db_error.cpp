// The pending dBase error and the mapping of engine codes to messages.
#include "services/dbase/db_error.h"

int16_t DbError = 0;
std::string DbErrorText;

namespace {

int16_t MessageForCode(int32_t code) {
  switch (code) {
    case 2: case 3: case 800: return 601;
    case 100: case 501: return 608;
    case 601: return 611;
    case 602: return 612;
    case 603: return 613;
    case 604: return 614;
    case 605: return 615;
    case 801: return 602;
    case 802: return 603;
    case 803: return 604;
    default: return 600;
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
  if (number == 600) text.insert(0, std::to_string(code) + " ");
  DbError = number;
  DbErrorText = text.substr(0, 255);
}

void DbRecordIoError(int32_t code, const std::string& detail) {
  if (DbError == 0) DbRecordError(code, detail);
}
