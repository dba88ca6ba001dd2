// The tables whose files are open, so that the end of the program, however
// it comes, writes their headers and closes them: no appended record or
// record count is lost.
#pragma once

class DbfTable;

void RegisterOpenTable(DbfTable* table);
void UnregisterOpenTable(DbfTable* table);
// Closes every open table (header written when modified, files closed).
void CloseOpenTables();
