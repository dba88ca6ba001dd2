// The ODBC entry points, bound at run time from ODBC32.DLL of the system
// directory, so that programs without databases run where no ODBC is
// installed. Texts cross in UTF-16 through the W entry points and are
// converted from and to Windows-1252 by the layer.
#pragma once
#include <windows.h>

#include <cstdint>

using SqlHandle = void*;
using SqlReturn = int16_t;
using SqlLen = int64_t;  // SQLLEN of a 64-bit driver manager
using SqlULen = uint64_t;

struct TOdbcEntryTable {
  HMODULE Module = nullptr;
  SqlReturn(WINAPI* RowCount)(SqlHandle stmt, SqlLen* count);
  SqlReturn(WINAPI* AllocEnv)(SqlHandle* env);
  SqlReturn(WINAPI* Error)(SqlHandle env, SqlHandle dbc, SqlHandle stmt, wchar_t* state,
                           int32_t* native, wchar_t* message, int16_t size, int16_t* length);
  SqlReturn(WINAPI* DescribeCol)(SqlHandle stmt, uint16_t column, wchar_t* name, int16_t size,
                                 int16_t* nameLength, int16_t* type, SqlULen* columnSize,
                                 int16_t* digits, int16_t* nullable);
  SqlReturn(WINAPI* BindCol)(SqlHandle stmt, uint16_t column, int16_t cType, void* buffer,
                             SqlLen size, SqlLen* indicator);
  SqlReturn(WINAPI* FreeEnv)(SqlHandle env);
  SqlReturn(WINAPI* AllocConnect)(SqlHandle env, SqlHandle* dbc);
  SqlReturn(WINAPI* AllocStmt)(SqlHandle dbc, SqlHandle* stmt);
  SqlReturn(WINAPI* FreeConnect)(SqlHandle dbc);
  SqlReturn(WINAPI* ExecDirect)(SqlHandle stmt, const wchar_t* text, int32_t length);
  SqlReturn(WINAPI* Fetch)(SqlHandle stmt);
  SqlReturn(WINAPI* Disconnect)(SqlHandle dbc);
  SqlReturn(WINAPI* Transact)(SqlHandle env, SqlHandle dbc, uint16_t type);
  SqlReturn(WINAPI* FreeStmt)(SqlHandle stmt, uint16_t option);
  SqlReturn(WINAPI* NumResultCols)(SqlHandle stmt, int16_t* count);
  SqlReturn(WINAPI* DriverConnect)(SqlHandle dbc, HWND window, const wchar_t* in, int16_t inLength,
                                   wchar_t* out, int16_t outSize, int16_t* outLength,
                                   uint16_t completion);
  SqlReturn(WINAPI* SetConnectOption)(SqlHandle dbc, uint16_t option, SqlULen value);
  SqlReturn(WINAPI* Prepare)(SqlHandle stmt, const wchar_t* text, int32_t length);
  SqlReturn(WINAPI* Execute)(SqlHandle stmt);
  SqlReturn(WINAPI* BindParameter)(SqlHandle stmt, uint16_t number, int16_t io, int16_t cType,
                                   int16_t sqlType, SqlULen columnSize, int16_t digits,
                                   void* value, SqlLen bufferLength, SqlLen* indicator);
  SqlReturn(WINAPI* GetData)(SqlHandle stmt, uint16_t column, int16_t cType, void* buffer,
                             SqlLen size, SqlLen* indicator);
};

extern TOdbcEntryTable OdbcEntryTable;

// Loads ODBC32.DLL from the system directory and looks up every entry
// point; false (and nothing bound) when the library or any entry is missing.
// Every successful call loads the library once more.
bool BindOdbcLibrary();
// Releases one load of the library.
void UnbindOdbcLibrary();
