// The record edit dialog of DB.EDIT, also opened by the browse dialog.
#pragma once
#include <cstdint>
#include <string>

// Shows the fields of the list for the current record; mode 1 edits them.
// 1 when the record was written, else 0.
int32_t EditRecordDialog(int32_t x, int32_t y, const std::string& title, const std::string& list,
                         int32_t mode);
