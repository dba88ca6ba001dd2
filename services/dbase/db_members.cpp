// The dBase members of the DB family: opening, using and closing tables in
// work areas, record moves, field reads and writes, memos, searches,
// deletion marks, packing, indexes and table creation. Every member clears
// the pending input/output result and dBase error first and reports a dBase
// error still pending after its work as a warning (OPEN raises it as an
// error; SEEK, APPENDBLANK and INDEX report none).
#include <windows.h>

#include <memory>
#include <string>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/expr/syntax.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "services/dbase/db_error.h"
#include "services/dbase/db_text.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/field_values.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/ndx_index.h"
#include "services/dbase/table_definition.h"
#include "services/dbase/work_areas.h"

namespace {

// A work area written as "#" and an expression; 0 after error 105 or 609.
int32_t ReadWorkArea(TFunctionCall& call, char terminator) {
  TrimLeftIfBlanks(StatementArgs);
  if (StatementArgs.empty() || StatementArgs[0] != '#') {
    RaiseError(Err::TableExpected, "");
    return 0;
  }
  // What follows the sign is evaluated as an expression, so "#n+1" with n = 2 names area 3.
  StatementArgs.erase(0, 1);
  TrimIfBlanks(StatementArgs);
  const int32_t area = ReadIntArg(call, terminator);
  // Usable areas run from 1 to WorkAreaCount - 1, which leaves 0 free to mean failure to the
  // callers.
  if (area < 1 || area >= WorkAreaCount) {
    RaiseError(Err::TableNumberRange, "");
    return 0;
  }
  return area;
}

// The start of every table member: the errors cleared, the current table
// (error 618 and nullptr when the area is empty).
DbfTable* BeginTableMember(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  return RequireCurrentTable();
}

// The result of a member that ends with the usual warning.
void FinishWithInt(int32_t value) {
  ReportDbaseWarning();
  SetIntResult(value);
}

// Makes count steps, the last of them through GoRecord: a count of 3 is two MoveRecord calls and
// one GoRecord. A count below 1 still makes one step.
void Go(DbfTable& t, int32_t code, int32_t count) {
  for (int32_t i = 1; i < count; ++i) t.MoveRecord(code);
  t.GoRecord(code);
}

// Writes value into the field the table last looked up; 1 when written.
// After a failed lookup the write is still made, so that its own error
// (field not found for writing) replaces the lookup's.
int32_t PutLastField(DbfTable& t, const std::string& value, bool byName, const std::string& name,
                     int32_t number) {
  if (t.LastField().Number == 0) {
    if (byName) t.PutFieldByName(name, value);
    else t.PutFieldByNumber(number, value);
    return 0;
  }
  // The field was found but the lookup left an error, so nothing is written and that error stays
  // for the caller to report.
  if (DbError != 0) return 0;
  std::string stored;
  // The value is brought into the field's stored form first; if that fails, the field is not
  // touched and the result is 0.
  if (!ConvertFieldValue(t.Field(t.LastField().Number), FieldTextToOem(value), true, stored))
    return 0;
  if (byName) t.PutFieldByName(name, stored);
  else t.PutFieldByNumber(number, stored);
  return DbError == 0 ? 1 : 0;
}

// Works by length and in place, following the system locale. FnDbSeek passes both the field and
// the sought value through it, which makes its comparisons ignore case.
std::string UpperLocale(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

// The keywords are compared in upper case, so callers must pass them that way; FnDbGo converts its
// argument first. Relative and index moves use count, and a text that matches no keyword goes to
// the record given by number.
void DbGoRecords(const std::string& where, int32_t count, int32_t number) {
  DbfTable* t = CurrentTable();
  if (!t) return;
  if (where == "|<" || where == "TOP") t->GoRecord(GoFirst);
  else if (where == ">|" || where == "BOTTOM") t->GoRecord(GoLast);
  else if (where == ">" || where == "NEXT") Go(*t, GoNext, count);
  else if (where == "<" || where == "PREV") Go(*t, GoPrevious, count);
  else if (where == "*" || where == "INDEX") {
    // Reaches the count-th record in the table's current order by stepping from the first: for 4
    // it moves to the first, makes two silent steps and lets GoRecord take the third. For 2 the
    // loop does not run.
    if (count >= 2) {
      t->MoveRecord(GoFirst);
      for (int32_t i = 2; i < count; ++i) t->MoveRecord(GoNext);
      t->GoRecord(GoNext);
    } else {
      t->GoRecord(GoFirst);
    }
  } else {
    t->GoRecord(number);
  }
}

void FnDbOpen(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  const int32_t area = ReadWorkArea(call, ',');
  if (area == 0) return SetIntResult(0);
  // The area becomes current before the name is evaluated and the table opened, so after a failed
  // open it is current but empty.
  CurrentWorkArea = area;
  const std::string name = ReadStringArg(call, ')', true);
  // A table still open in the area is closed first, so its changes reach
  // its files.
  CloseWorkArea(area);
  // The pointer owns the table until release hands it to the work area, so the error return below
  // frees it.
  auto table = std::make_unique<DbfTable>(name);
  if (DbError != 0 || !table->Ok()) {
    // Number and text are copied because the next call clears both. Clearing them keeps the same
    // failure from being reported a second time as a warning.
    const int16_t number = DbError;
    const std::string text = DbErrorText;
    DbRecordError(0, "");
    // A table that is not Ok without a recorded error still needs a message, hence the general
    // number.
    RaiseError(number != 0 ? number : Err::DbFailed, text);
    return SetIntResult(0);
  }
  // From here on an error no longer prevents the open: the table is kept, its record count
  // returned, and the error shown as a warning.
  table->OpenTableFiles();
  table->GoRecord(GoFirst);
  const int32_t count = table->RecordCount();
  SetWorkAreaTable(area, table.release());
  FinishWithInt(count);
}

void FnDbUse(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  const int32_t area = ReadWorkArea(call, ')');
  if (area == 0) return SetIntResult(0);
  // Checked before the switch, so naming an unused area leaves the current one as it was.
  if (!WorkAreaTable(area)) {
    RaiseError(Err::TableNumberUnused, "");
    return SetIntResult(0);
  }
  CurrentWorkArea = area;
  FinishWithInt(WorkAreaTable(area)->RecordCount());
}

void FnDbClose(TFunctionCall& call) {
  call.FunctionFound = true;
  ClearDbaseErrors();
  const int32_t area = ReadWorkArea(call, ')');
  if (area == 0) return SetIntResult(0);
  if (!WorkAreaTable(area)) {
    RaiseError(Err::TableNumberUnused, "");
    return SetIntResult(0);
  }
  CurrentWorkArea = area;
  // The count is read first because the table is gone after the close. The closed area
  // nevertheless stays current.
  const int32_t count = WorkAreaTable(area)->RecordCount();
  CloseWorkArea(area);
  FinishWithInt(count);
}

void FnDbGo(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const bool two = MoreArguments();
  // Arguments are evaluated before t is tested, so they are read even when no table is open; the
  // other table members with arguments keep this order too.
  EvalParam(call.Params, two ? ',' : ')', EvalMode::Any);
  const std::string where = UpperCaseAscii(EvalResult.Text);
  // With one argument its integer value is the record number, so 25 goes to record 25 and a
  // keyword alone moves once.
  int32_t number = EvalResult.IntValue, count = 1;
  // The second argument serves as both values, and the keyword decides which one is used: "NEXT"
  // with 3 moves three records on.
  if (two) count = number = ReadIntArg(call, ')');
  if (!t) return SetIntResult(0);
  DbGoRecords(where, count, number);
  FinishWithInt(t->CurrentRecord());
}

void FnDbGet(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string name = ReadStringArg(call, ')');
  std::string text;
  if (t) text = FieldTextFromOem(t->GetFieldByName(name));
  ReportDbaseWarning();
  SetTextResult(text);
}

void FnDbGetField(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const int32_t number = ReadIntArg(call, ')');
  std::string text;
  if (t) text = FieldTextFromOem(t->GetFieldByNumber(number));
  ReportDbaseWarning();
  SetTextResult(text);
}

void FnDbPut(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string name = ReadStringArg(call, ',');
  const std::string value = ReadStringArg(call, ')');
  if (!t) return SetIntResult(0);
  // Called for its effect on LastField and the pending error, which PutLastField examines.
  t->GetFieldByName(name);
  FinishWithInt(PutLastField(*t, value, true, name, 0));
}

void FnDbPutField(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const int32_t number = ReadIntArg(call, ',');
  const std::string value = ReadStringArg(call, ')');
  if (!t) return SetIntResult(0);
  t->GetFieldByNumber(number);
  FinishWithInt(PutLastField(*t, value, false, "", number));
}

void FnDbPutRec(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const int32_t number = ReadIntArg(call, ')');
  if (!t) return SetIntResult(0);
  // Record 0 is the current record; a number past the end appends.
  t->WriteRecord(number == 0 ? t->CurrentRecord() : number);
  FinishWithInt(t->CurrentRecord());
}

void FnDbGetMemo(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string name = ReadStringArg(call, ')');
  if (!t) return SetIntResult(0);
  const std::string text = t->GetFieldByName(name);
  // Stays -1 when the lookup fails or the field is not of type M; having no table gives 0 instead.
  int32_t result = -1;
  if (DbError == 0 && t->LastField().Type == 'M') {
    ReadMemo(*t, text, InternalListLines());
    result = t->MemoResult;
  }
  FinishWithInt(result);
}

void FnDbPutMemo(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string name = ReadStringArg(call, ')');
  if (!t) return SetIntResult(0);
  const std::string old = t->GetFieldByName(name);
  int32_t result = 0;
  if (DbError == 0 && t->LastField().Type == 'M') {
    // The old reference is measured before WriteMemo runs, which returns the reference to be
    // stored in the field.
    MeasureMemo(*t, old);
    const std::string block = WriteMemo(*t, InternalListLines());
    // The field takes the new reference after a memo write without error; otherwise it keeps the
    // old one.
    if (DbError == 0) t->PutFieldByName(name, block);
    result = DbError == 0 ? 1 : 0;
  }
  FinishWithInt(result);
}

void FnDbFind(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string key = ReadStringArg(call, ',');
  const int32_t exact = ReadIntArg(call, ')');
  if (!t) return SetIntResult(0);
  // A global switch for the index search: it must be set before FindKey and keeps its value
  // afterwards.
  NdxExactKey = exact != 0;
  const bool found = t->FindKey(FieldTextToOem(key));
  FinishWithInt(found ? t->CurrentRecord() : 0);
}

void FnDbSeek(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string name = ReadStringArg(call, ',');
  const bool withMode = MoreArguments();
  const std::string value = UpperLocale(FieldTextToOem(ReadStringArg(call, withMode ? ',' : ')')));
  const int32_t mode = withMode ? ReadIntArg(call, ')') : 0;
  if (!t) return SetIntResult(0);
  int32_t result = 0;
  // The search begins with the current record itself. To find the next match, a caller must move
  // on first, or the same record is returned again.
  for (;;) {
    const std::string field = UpperLocale(t->GetFieldByName(name));
    if (DbError != 0) break;
    bool match = false;
    // Mode 0 looks for the value anywhere, so "AB" matches "XABY"; mode 1 wants it at the start,
    // and mode 2 compares the trimmed texts for equality. An empty value matches at once in modes
    // 0 and 1. Other modes match nothing, so the scan runs to the end and gives 0.
    switch (mode) {
      case 0: match = field.find(value) != std::string::npos; break;
      case 1: match = field.compare(0, value.size(), value) == 0; break;
      case 2: match = DbTrim(field) == DbTrim(value); break;
      default: break;
    }
    if (match) {
      result = t->CurrentRecord();
      break;
    }
    t->GoRecord(GoNext);
    if (t->AtEnd() || DbError != 0) break;
  }
  // An unknown field name ends the loop through the same error test, so it gives 0 just like a
  // value that was not found.
  DbRecordError(0, "");
  SetIntResult(result);
}

void FnDbAppendBlank(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  if (!t) return SetIntResult(0);
  // The buffer is blanked before the append, so the new record on file is
  // blank too (not a copy of the record read last).
  t->BlankRecord();
  t->AppendRecord();
  DbRecordError(0, "");
  SetIntResult(t->CurrentRecord());
}

void FnDbDelete(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  if (!t) return SetIntResult(0);
  t->MarkDeleted();
  FinishWithInt(t->CurrentRecord());
}

void FnDbUndelete(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  if (!t) return SetIntResult(0);
  t->Undelete();
  FinishWithInt(t->CurrentRecord());
}

void FnDbPack(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  if (!t) return SetIntResult(0);
  t->PackTable();
  // Counted after packing, so the result is the new size of the table.
  FinishWithInt(t->RecordCount());
}

void FnDbIndex(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string names = ReadStringArg(call, ')', true);
  if (!t) return SetIntResult(0);
  t->GoRecord(GoFirst);
  t->OpenIndexList(names);
  // Covers the move to the first record as well as the opening of the indexes, and must be read
  // before the error is cleared.
  const bool ok = DbError == 0;
  DbRecordError(0, "");
  SetIntResult(ok ? 1 : 0);
}

void FnDbCreateIndex(TFunctionCall& call) {
  DbfTable* t = BeginTableMember(call);
  const std::string expression = ReadStringArg(call, ',');
  const std::string name = ReadStringArg(call, ')');
  if (!t) return SetIntResult(0);
  t->CreateIndex(expression, name);
  // Saved before the report, so that a failed creation still gives 0 afterwards.
  bool ok = DbError == 0;
  ReportDbaseWarning();
  t->GoRecord(GoFirst);
  // The move to the first record can fail on its own; the result is 1 when both steps succeeded,
  // and FinishWithInt reports this second error.
  ok = ok && DbError == 0;
  FinishWithInt(ok ? 1 : 0);
}

void FnDbCreate(TFunctionCall& call) {
  // Needs no open table, so it does its own setup instead of calling BeginTableMember, which would
  // raise an error for an empty area.
  call.FunctionFound = true;
  ClearDbaseErrors();
  const std::string definition = ReadStringArg(call, ',');
  const std::string name = ReadStringArg(call, ')');
  FinishWithInt(CreateTableFromDefinition(definition, name) ? 1 : 0);
}
