// System variables of the table in the current dBase work area.
#include "core/codes/handlers.h"
#include "core/system_vars.h"
#include "services/dbase/dbase_status.h"

// Hands single values of the current table's status to the system variable setters. Each function
// takes a fresh snapshot from ReadDbaseStatus, so nothing is cached between two reads and a closed
// work area yields 0 or an empty text. Flags are turned into 1 or 0; the record count and record
// number go through SetSysVarLong, the other numbers through SetSysVarInt.
void SvDblUpdate4() { SetSysVarText(ReadDbaseStatus().LastUpdate4); }
void SvDbMemo() { SetSysVarInt(ReadDbaseStatus().HasMemo ? 1 : 0); }
void SvDbVersion() { SetSysVarInt(ReadDbaseStatus().Version); }
void SvDbRecCount() { SetSysVarLong(ReadDbaseStatus().RecordCount); }
void SvDbHeader() { SetSysVarInt(ReadDbaseStatus().HeaderLength); }
void SvDbRecSize() { SetSysVarInt(ReadDbaseStatus().RecordLength); }
void SvDbRecNo() { SetSysVarLong(ReadDbaseStatus().RecordNumber); }
void SvDbFCount() { SetSysVarInt(ReadDbaseStatus().FieldCount); }
void SvDblUpdate() { SetSysVarText(ReadDbaseStatus().LastUpdate); }
void SvDbFType() { SetSysVarText(ReadDbaseStatus().FieldType); }
void SvDbFDecs() { SetSysVarInt(ReadDbaseStatus().FieldDecimals); }
void SvDbFLen() { SetSysVarInt(ReadDbaseStatus().FieldLength); }
void SvDbFNumber() { SetSysVarInt(ReadDbaseStatus().FieldNumber); }
void SvDbFName() { SetSysVarText(ReadDbaseStatus().FieldName); }
void SvDbDeleted() { SetSysVarInt(ReadDbaseStatus().Deleted ? 1 : 0); }
void SvDbEof() { SetSysVarInt(ReadDbaseStatus().AtEnd ? 1 : 0); }
