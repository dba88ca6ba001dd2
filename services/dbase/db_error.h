// The pending dBase error: one message number and text that every failure of
// the table, memo and index engine records and the DB members report.
#pragma once
#include <cstdint>
#include <string>

extern int16_t DbError;          // message number; 0 = none pending
extern std::string DbErrorText;  // at most 255 characters

// Records a failure by its engine or operating-system code (0 clears): the
// code picks the message number, the detail becomes ": detail" ("!" when
// empty), and the generic message 600 gets the code in front of it.
void DbRecordError(int32_t code, const std::string& detail);
// The same for input and output failures, which keep a pending error.
void DbRecordIoError(int32_t code, const std::string& detail);
