// The status of the current work area's table; every field 0 or empty while
// the area holds no table.
#include "services/dbase/dbase_status.h"

#include "services/dbase/dbf_table.h"
#include "services/dbase/work_areas.h"

TDbaseStatus ReadDbaseStatus() {
  TDbaseStatus s;
  const DbfTable* t = CurrentTable();
  if (!t) return s;
  s.RecordCount = t->RecordCount();
  s.RecordNumber = t->CurrentRecord();
  s.HeaderLength = t->HeaderLength();
  s.RecordLength = t->RecordLength();
  s.FieldCount = t->FieldCount();
  s.HasMemo = t->HasMemo();
  s.Version = t->Version() & 3;
  s.LastUpdate = t->LastUpdate();
  s.LastUpdate4 = t->LastUpdate4();
  s.Deleted = t->Deleted();
  s.AtEnd = t->AtEnd();
  const DbfLastField& f = t->LastField();
  s.FieldName = f.Name;
  s.FieldNumber = f.Number;
  s.FieldType = std::string(1, f.Type);  // a blank after a failed lookup
  s.FieldLength = f.Length;
  s.FieldDecimals = f.Decimals;
  return s;
}
