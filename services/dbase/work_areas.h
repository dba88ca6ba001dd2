// The dBase work areas: 100 slots (0 to 99), each empty or holding one open
// table, and the current area every table member of DB works on. Area 0 is
// never opened, so the members fail until a table is opened or used.
#pragma once
#include <cstdint>
#include <string>

class DbfTable;

constexpr int32_t WorkAreaCount = 100;
extern int32_t CurrentWorkArea;

// The table in an area (nullptr when empty or out of range).
DbfTable* WorkAreaTable(int32_t area);
// The table of the current area, nullptr when it holds none.
DbfTable* CurrentTable();
// Puts a table into an area, closing and destroying the one it held.
void SetWorkAreaTable(int32_t area, DbfTable* table);
// Closes the area's table and empties the area.
void CloseWorkArea(int32_t area);

// Under text font 1 (the OEM font) field texts are stored in the OEM code
// page: texts written are converted from ANSI, texts read back to ANSI.
std::string FieldTextToOem(const std::string& text);
std::string FieldTextFromOem(const std::string& text);

// Clears the pending input/output result and the pending dBase error, as
// every member does before its work.
void ClearDbaseErrors();
// Reports the pending dBase error as a warning and clears it.
void ReportDbaseWarning();
// Raises error 618 and returns nullptr when the current area is empty.
DbfTable* RequireCurrentTable();

// The memo width of the current area's table for GET and SET of DBMEMOWIDTH.
bool ReadCurrentMemoWidth(int32_t& width);
bool WriteCurrentMemoWidth(int32_t width);

// The record moves of DB.GO on the current area's table: "|<" or "TOP",
// ">|" or "BOTTOM", ">" or "NEXT" and "<" or "PREV" count times, "*" or
// "INDEX" the count-th record in the current order (the first for a count
// below 2); any other where goes to record number.
void DbGoRecords(const std::string& where, int32_t count, int32_t number);
