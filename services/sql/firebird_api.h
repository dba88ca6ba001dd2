// The Firebird client interface as the layer calls it: status vectors,
// handles, the XSQLDA descriptors of dynamic SQL, and the table of entry
// points bound by name from the client library the program names.
#pragma once
#include <windows.h>

#include <cstdint>
#include <ctime>
#include <cstddef>
#include <string>

using IscStatus = intptr_t;       // one word of a status vector
using FbHandle = uint32_t;        // database, transaction, statement and blob handles
constexpr int IscStatusLength = 20;

struct IscQuad {
  int32_t High;
  uint32_t Low;
};
struct IscTimestamp {
  int32_t Date;
  uint32_t Time;
};

struct XSqlVar {
  int16_t sqltype, sqlscale, sqlsubtype, sqllen;
  char* sqldata;
  int16_t* sqlind;
  int16_t sqlname_length;
  char sqlname[32];
  int16_t relname_length;
  char relname[32];
  int16_t ownname_length;
  char ownname[32];
  int16_t aliasname_length;
  char aliasname[32];
};

struct XSqlDa {
  int16_t version;
  char sqldaid[8];
  int32_t sqldabc;
  int16_t sqln, sqld;
  XSqlVar sqlvar[1];
};

constexpr int16_t SqlDaVersion1 = 1;
constexpr size_t XSqlDaLength(int n) { return sizeof(XSqlDa) + (n > 1 ? n - 1 : 0) * sizeof(XSqlVar); }
static_assert(sizeof(XSqlVar) == 160, "XSQLVAR of the 64-bit client");
static_assert(offsetof(XSqlDa, sqlvar) == 24, "XSQLDA of the 64-bit client");

struct TFirebirdEntryTable {
  HMODULE Module = nullptr;
  int32_t (*SqlCode)(const IscStatus*);
  void (*SqlInterprete)(int16_t code, char* buffer, int16_t length);
  int32_t (*Interprete)(char* buffer, const IscStatus** vector);
  IscStatus (*DetachDatabase)(IscStatus*, FbHandle* db);
  int (*ExpandDpb)(char** dpb, int16_t* size, ...);
  IscStatus (*AttachDatabase)(IscStatus*, int16_t nameLength, const char* name, FbHandle* db,
                              int16_t dpbLength, const char* dpb);
  IscStatus (*ExecuteImmediate)(IscStatus*, FbHandle* db, FbHandle* tr, uint16_t length,
                                const char* text, uint16_t dialect, const XSqlDa* in);
  IscStatus (*DropDatabase)(IscStatus*, FbHandle* db);
  IscStatus (*StartTransaction)(IscStatus*, FbHandle* tr, int16_t count, ...);
  IscStatus (*AllocateStatement)(IscStatus*, FbHandle* db, FbHandle* stmt);
  IscStatus (*CreateBlob2)(IscStatus*, FbHandle* db, FbHandle* tr, FbHandle* blob, IscQuad* id,
                           int16_t bpbLength, const char* bpb);
  IscStatus (*PutSegment)(IscStatus*, FbHandle* blob, uint16_t length, const char* data);
  IscStatus (*CloseBlob)(IscStatus*, FbHandle* blob);
  IscStatus (*FreeStatement)(IscStatus*, FbHandle* stmt, uint16_t option);
  IscStatus (*CommitTransaction)(IscStatus*, FbHandle* tr);
  IscStatus (*Prepare)(IscStatus*, FbHandle* tr, FbHandle* stmt, uint16_t length, const char* text,
                       uint16_t dialect, XSqlDa* out);
  IscStatus (*Execute)(IscStatus*, FbHandle* tr, FbHandle* stmt, uint16_t dialect, const XSqlDa* in);
  IscStatus (*Fetch)(IscStatus*, FbHandle* stmt, uint16_t dialect, const XSqlDa* out);
  IscStatus (*OpenBlob2)(IscStatus*, FbHandle* db, FbHandle* tr, FbHandle* blob, IscQuad* id,
                         uint16_t bpbLength, const unsigned char* bpb);
  IscStatus (*BlobInfo)(IscStatus*, FbHandle* blob, int16_t itemsLength, const char* items,
                        int16_t bufferLength, char* buffer);
  IscStatus (*GetSegment)(IscStatus*, FbHandle* blob, uint16_t* actual, uint16_t bufferLength,
                          char* buffer);
  void (*DecodeTimestamp)(const IscTimestamp*, struct tm*);
  void (*DecodeSqlDate)(const int32_t*, struct tm*);
  void (*DecodeSqlTime)(const uint32_t*, struct tm*);
};

extern TFirebirdEntryTable FirebirdEntryTable;

// Loads the named client library; with a handle above 32 every entry point
// is looked up, and when one is missing the library is released and the
// table keeps no module (the call returns 0). Returns the module handle.
uintptr_t BindFirebirdClient(const std::string& name);
