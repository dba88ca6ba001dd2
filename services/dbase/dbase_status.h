// The table in the current dBase work area, as the dBase system variables
// read it.
#pragma once
#include <cstdint>
#include <string>

struct TDbaseStatus {
  int32_t RecordCount = 0;   // &DBRECCOUNT
  int32_t RecordNumber = 0;  // &DBRECNO
  int32_t HeaderLength = 0;  // %DBHEADER
  int32_t RecordLength = 0;  // %DBRECSIZE
  int32_t FieldCount = 0;    // %DBFCOUNT
  bool HasMemo = false;      // %DBMEMO
  int32_t Version = 0;       // %DBVERSION (the version byte AND 3)
  std::string LastUpdate;    // $DBLUPDATE
  std::string LastUpdate4;   // $DBLUPDATE4
  bool Deleted = false;      // %DBDELETED
  bool AtEnd = false;        // %DBEOF
  std::string FieldName;     // $DBFNAME: the last accessed field
  int32_t FieldNumber = 0;   // %DBFNUMBER
  std::string FieldType;     // $DBFTYPE
  int32_t FieldLength = 0;   // %DBFLEN
  int32_t FieldDecimals = 0; // %DBFDECS
};

// The status of the current work area's table; every field 0 or empty while
// no table is open.
TDbaseStatus ReadDbaseStatus();
