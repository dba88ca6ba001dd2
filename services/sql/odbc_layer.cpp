// The ODBC members of DB: SQLINIT connects with a connection string,
// SQLEXEC runs a statement and writes its result set, SQLGETBLOB and
// SQLPUTBLOB read and write one binary value, SQLDONE disconnects. All
// calls go through the entry table bound from ODBC32.DLL; the process has
// one ODBC environment, made by the first connection and freed with the
// last one.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "gui/handle_helpers.h"
#include "gui/text_device.h"
#include "services/sql/odbc_binding.h"
#include "services/sql/odbc_text.h"
#include "services/sql/sql_arguments.h"
#include "services/sql/sql_result_writer.h"
#include "services/sql/sql_state.h"

namespace {

// Carries the SQL functions of a program from argument reading to the driver and back. Connecting
// stores a handle in a slot and makes its number current in Settings.SqlDbc; the statement
// functions look that number up, allocate a statement, run it and drop it. They leave their
// outcome in SqlRowCount and driver messages in SqlErrorText. Every open connection holds one load
// of the library, and the shared environment lasts while the connection count is above 0.
constexpr SqlReturn SqlSuccess = 0, SqlSuccessWithInfo = 1;
constexpr int16_t SqlCDefault = 99, SqlCBinary = -2, SqlCWChar = -8, SqlLongVarBinary = -4;
constexpr SqlLen SqlNullData = -1;

// The driver manager's connection handles are pointers that need not fit
// the 32-bit handles programs keep: programs get the number of a slot here
// (from 1, never reused), and a number that names no open connection is
// never passed to the driver.
std::vector<SqlHandle>& ConnectionSlots() {
  // Slots are set to null on disconnect and not erased, because erasing would shift the numbers
  // programs still hold.
  static std::vector<SqlHandle> slots;
  return slots;
}

SqlHandle ConnectionOf(uint32_t handle) {
  auto& slots = ConnectionSlots();
  // With two slots, handle 2 gives slots[1], while 0 and 3 give nullptr. A closed connection gives
  // nullptr as well.
  return handle >= 1 && handle <= slots.size() ? slots[handle - 1] : nullptr;
}

SqlHandle Connection() { return ConnectionOf(Settings.SqlDbc); }

// The message of the driver's last diagnostic for the handles, without the
// bracketed component names in front of it.
std::string DiagnosticText(SqlHandle statement) {
  wchar_t state[6] = {};
  wchar_t message[240] = {};
  int32_t native = 0;
  int16_t length = 0;
  // Each call takes one diagnostic record from the driver manager. Codes outside 0 and 1, such as
  // no data, yield an empty text.
  const SqlReturn rc = OdbcEntryTable.Error(OdbcEnvironment, Connection(), statement, state, &native,
                                            message, 240, &length);
  if (rc >= 2 || rc < 0) return std::string();
  // The scan stops at 239, the last element, so the text ends inside the buffer even when the
  // driver had a longer message.
  size_t n = 0;
  while (n < 239 && message[n]) ++n;
  const std::string text = OdbcAnsi(message, n);
  // "[Maker][Driver]No such table" becomes "No such table"; a text without a bracket stays whole.
  const size_t bracket = text.rfind(']');
  return bracket == std::string::npos ? text : text.substr(bracket + 1);
}

// The driver's message in $SQLERROR, shown in a box while the error level is
// above 0; no program error is raised.
void ReportOdbcError(SqlHandle statement) {
  // The message has to be fetched before the caller drops the statement, since the diagnostics
  // belong to that handle.
  SqlErrorText.clear();
  const std::string text = DiagnosticText(statement);
  if (Settings.ErrorLevel > 0)
    ShowMessageBox(GetFocus(), text, GetMessageText(Err::OdbcErrorCaption), MB_ICONERROR);
  SqlErrorText = text;
}

// Gives a column's width in characters from its ODBC type code and reported size, widened to the
// column name. A text column of size 10 with a 12-character name gets 12.
int32_t OdbcColumnWidth(int16_t type, SqlULen size, int16_t nameLength) {
  // The cap keeps the later arithmetic within int32_t: twice 16777215 is 33554430.
  const int32_t s = static_cast<int32_t>(size > 16777215 ? 16777215 : size);
  int32_t w;
  switch (type) {
    case -7: w = 1; break;
    case -6: w = 4; break;
    case -5: w = 20; break;
    // Binary types count two characters for each byte.
    case -4: case -3: case -2: w = 2 * s; break;
    // Long text takes the width from the settings and not the size the driver reports.
    case -1: w = Settings.SqlWidth; break;
    case 0: case 1: w = s; break;
    // NUMERIC and DECIMAL need room for a sign and a decimal point, so a precision of 8 gives 10.
    case 2: case 3: w = s + 2; break;
    case 4: w = 11; break;
    case 5: w = 6; break;
    case 6: case 8: w = 22; break;
    case 7: w = 13; break;
    case 9: w = 11; break;
    case 10: w = 8; break;
    case 11: w = 23; break;
    default: w = s; break;
  }
  if (nameLength >= 0 && nameLength > w) w = nameLength;
  return w;
}

bool IsBinaryType(int16_t type) { return type == -2 || type == -3 || type == -4; }

// TINYINT, BIGINT, INTEGER, SMALLINT. Drivers may hold 64-bit values in any
// of them (SQLite does in every integer column), so their buffers take the
// longest 64-bit integer, -9223372036854775808, whatever the display width.
bool IsIntegerType(int16_t type) { return type == -6 || type == -5 || type == 4 || type == 5; }
constexpr int32_t Int64Chars = 20;

void WriteTextLine(const std::string& line) {
  Output.write(line.data(), static_cast<std::streamsize>(line.size()));
  Output.write("\r\n", 2);
}

// Error 500 and false when no connection is current.
bool RequireConnection() {
  if (Connection() && OdbcEnvironment) return true;
  RaiseError(Err::OdbcNotInitialised, "");
  return false;
}

// Holds the memory the driver writes into on each fetch. The driver keeps the addresses of the
// buffer and of Indicator, so neither may move or be resized between BindCol and the last Fetch.
struct BoundColumn {
  int16_t Type = 0;
  bool Binary = false;
  std::vector<wchar_t> Text;
  std::vector<uint8_t> Bytes;
  SqlLen Indicator = 0;
};

// Runs sql on the current connection with the result set written in mode.
int32_t OdbcExecute(const std::string& sql, int64_t mode) {
  // The trimmed copy serves only to recognise the # commands, which must match in capitals; the
  // driver gets sql as it was passed.
  const std::string command = Trim(sql);
  const auto& o = OdbcEntryTable;
  if (!RequireConnection()) return -1;
  if (command == "#COMMIT" || command == "#ROLLBACK") {
    // For the # commands SqlRowCount carries the driver's return code, so 0 means success. No
    // statement handle is needed here.
    SqlRowCount = o.Transact(OdbcEnvironment, Connection(), command == "#COMMIT" ? 0 : 1);
    return SqlRowCount;
  }
  if (command == "#AUTOCOMMIT_OFF" || command == "#AUTOCOMMIT_ON") {
    // Option 102 is the autocommit option of ODBC.
    SqlRowCount = o.SetConnectOption(Connection(), 102, command == "#AUTOCOMMIT_ON" ? 1 : 0);
    return SqlRowCount;
  }
  SqlRowCount = 0;
  SqlHandle statement = nullptr;
  if (o.AllocStmt(Connection(), &statement) != SqlSuccess) {
    ReportOdbcError(nullptr);
    SqlRowCount = -1;
    return -1;
  }
  const std::wstring text = OdbcWide(sql);
  const SqlReturn rc = o.ExecDirect(statement, text.c_str(), static_cast<int32_t>(text.size()));
  if (rc == SqlSuccessWithInfo) {
    // Success with information keeps the message without showing a box, and the statement goes on
    // as usual.
    SqlErrorText = DiagnosticText(statement);
  } else if (rc != SqlSuccess) {
    ReportOdbcError(statement);
    // Option 1 drops the statement handle itself, so it comes after the diagnostics were read.
    o.FreeStmt(statement, 1);
    SqlRowCount = -1;
    return -1;
  }
  SqlResultWriter writer(mode, SqlRuleStyle::Odbc, true);
  int16_t columns = 0;
  o.NumResultCols(statement, &columns);
  // No columns means no result set, as after an INSERT or CREATE TABLE; the affected rows are the
  // result then.
  if (columns <= 0) {
    SqlLen count = 0;
    o.RowCount(statement, &count);
    SqlRowCount = static_cast<int32_t>(count);
    if (SqlRowCount > 0) {
      if (mode == 0) WriteTextLine(std::to_string(SqlRowCount) + GetMessageText(Err::RowsDone));
    } else {
      if (mode == 0) WriteTextLine(GetMessageText(Err::OperationDone));
      // A count of 0 or less, such as the -1 drivers give when no count is available, leads to a
      // commit and is returned as 0.
      o.Transact(OdbcEnvironment, Connection(), 0);
      SqlRowCount = 0;
    }
    if (mode == 0) writer.Finish();
    o.FreeStmt(statement, 1);
    return SqlRowCount;
  }
  // Sized once before binding, so the addresses given to the driver stay valid.
  std::vector<BoundColumn> bound(static_cast<size_t>(columns));
  for (int16_t i = 1; i <= columns; ++i) {
    wchar_t name[1025] = {};
    int16_t nameLength = 0, type = 0, digits = 0, nullable = 0;
    SqlULen size = 0;
    o.DescribeCol(statement, static_cast<uint16_t>(i), name, 1025, &nameLength, &type, &size, &digits,
                  &nullable);
    const int32_t width = OdbcColumnWidth(type, size, nameLength);
    size_t n = 0;
    while (n < 1024 && name[n]) ++n;
    // Types 2 to 8 are the numeric ones from NUMERIC to DOUBLE; TINYINT and BIGINT lie outside
    // that range and are marked by the integer flag alone.
    writer.Columns().push_back({OdbcAnsi(name, n), width, type >= 2 && type <= 8, IsIntegerType(type)});
    BoundColumn& c = bound[static_cast<size_t>(i - 1)];
    c.Type = type;
    c.Binary = IsBinaryType(type);
    if (c.Binary) {
      c.Bytes.assign(static_cast<size_t>(width) + 1, 0);
      o.BindCol(statement, static_cast<uint16_t>(i), SqlCDefault, c.Bytes.data(),
                static_cast<SqlLen>(c.Bytes.size()), &c.Indicator);
    } else {
      // Texts come as UTF-16 and are converted to Windows-1252 below; the
      // driver cuts them to the column's width, integers never.
      const int32_t chars = IsIntegerType(type) && width < Int64Chars ? Int64Chars : width;
      // An INTEGER column of width 11 gets 20 characters plus the terminator, 21 elements.
      c.Text.assign(static_cast<size_t>(chars) + 1, L'\0');
      // BindCol takes the buffer size in bytes, hence the factor: 21 elements are 42 bytes.
      o.BindCol(statement, static_cast<uint16_t>(i), SqlCWChar, c.Text.data(),
                static_cast<SqlLen>(c.Text.size() * sizeof(wchar_t)), &c.Indicator);
    }
  }
  if (!writer.CreateResultFile()) {
    o.FreeStmt(statement, 1);
    // SqlRowCount is still 0 here, so the caller gets 0 when no result file could be made.
    return SqlRowCount;
  }
  writer.WriteHeading();
  SqlRowCount = 0;
  bool warned = false;
  std::vector<std::string> values(static_cast<size_t>(columns));
  for (;;) {
    const SqlReturn f = o.Fetch(statement);
    // Any code but the two successes ends the loop, and the rows fetched until then remain
    // counted.
    if (f != SqlSuccess && f != SqlSuccessWithInfo) break;
    for (size_t i = 0; i < bound.size(); ++i) {
      BoundColumn& c = bound[i];
      // The indicator is tested first, because for a null the driver need not touch the buffer,
      // which may still hold the previous row's value.
      if (c.Indicator == SqlNullData) {
        values[i] = Settings.SqlNull;
      } else if (c.Binary) {
        values[i] = "[BLOB]";
        writer.Columns()[i].Width = 6;  // rows only; the heading keeps its width
      } else {
        // Each value is measured anew up to its terminator, as a shorter value leaves the tail of
        // a longer one behind it.
        size_t n = 0;
        while (n + 1 < c.Text.size() && c.Text[n]) ++n;
        values[i] = OdbcAnsi(c.Text.data(), n);
      }
    }
    // A refused row raises the warning once per result set; fetching and counting go on.
    if (!writer.WriteRow(values) && !warned) {
      warned = true;
      RaiseWarning(Err::WarnResultSetTooLarge, "");
    }
    ++SqlRowCount;
  }
  writer.Finish();
  o.FreeStmt(statement, 1);
  return SqlRowCount;
}

}  // namespace

void FnDbSqlInit(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ')', EvalMode::Any);
  // At most 2047 characters are kept, which also lets the length fit the int16_t that
  // DriverConnect takes.
  const std::string connect = EvalResult.Text.substr(0, 2047);
  // No connection is current until this one succeeds. Earlier connections stay open in their slots
  // and can still be closed by number.
  Settings.SqlDbc = 0;
  SqlRowCount = 0;
  const auto& o = OdbcEntryTable;
  // Each call takes its own load of the library, which either stays with the new connection or is
  // given back at the end.
  if (!BindOdbcLibrary()) {
    RaiseError(Err::OdbcInitFailed, "");
    return SetInt64Result(0);
  }
  if (!OdbcEnvironment && o.AllocEnv(&OdbcEnvironment) >= 2) OdbcEnvironment = nullptr;
  SqlHandle dbc = nullptr;
  bool connected = false;
  if (OdbcEnvironment && o.AllocConnect(OdbcEnvironment, &dbc) < 2) {
    const std::wstring in = OdbcWide(connect);
    wchar_t out[2048] = {};
    int16_t outLength = 0;
    // Completion 2 asks the driver to prompt, used for an empty string; 1 lets it prompt only for
    // what the string lacks.
    const SqlReturn rc = o.DriverConnect(dbc, nullptr, in.c_str(), static_cast<int16_t>(in.size()),
                                         out, 2048, &outLength, connect.empty() ? 2 : 1);
    SecureZeroMemory(out, sizeof out);  // the completed string may hold a password
    connected = rc == SqlSuccess || rc == SqlSuccessWithInfo;
    if (!connected) {
      o.FreeConnect(dbc);
      dbc = nullptr;
    }
  }
  if (connected) {
    ++OdbcConnectionCount;
    ConnectionSlots().push_back(dbc);
    // The new size is the number: after two earlier connections, open or closed, this one is 3.
    Settings.SqlDbc = static_cast<uint32_t>(ConnectionSlots().size());
    return SetInt64Result(Settings.SqlDbc);
  }
  // A failed connection keeps no handle, and the environment and the library
  // go when no connection is left.
  if (OdbcConnectionCount < 1 && OdbcEnvironment) {
    o.FreeEnv(OdbcEnvironment);
    OdbcEnvironment = nullptr;
  }
  // Gives back only the load taken by this call, so other open connections keep the library.
  UnbindOdbcLibrary();
  SetInt64Result(0);
}

void FnDbSqlDone(TFunctionCall& call) {
  call.FunctionFound = true;
  uint32_t handle = Settings.SqlDbc;
  const std::string rest = Trim(StatementArgs);
  // A lone closing bracket means no argument, and the current connection is closed.
  if (!rest.empty() && rest != ")") handle = static_cast<uint32_t>(ReadIntArg(call, ')'));
  SetIntResult(1);
  if (handle == 0) {
    RaiseError(Err::OdbcNotInitialised, "");
    return SetIntResult(1);
  }
  SqlHandle dbc = ConnectionOf(handle);
  // A number that was already closed or never given out still returns 1, without an error and
  // without changing the count.
  if (!OdbcEnvironment || !dbc) return SetIntResult(1);
  const auto& o = OdbcEntryTable;
  ConnectionSlots()[handle - 1] = nullptr;
  // ODBC demands this order: disconnect, free the connection, and free the environment only when
  // no connection is left.
  o.Disconnect(dbc);
  o.FreeConnect(dbc);
  if (handle == Settings.SqlDbc) Settings.SqlDbc = 0;
  --OdbcConnectionCount;
  if (OdbcConnectionCount < 1) {
    o.FreeEnv(OdbcEnvironment);
    OdbcEnvironment = nullptr;
    OdbcConnectionCount = 0;
  }
  // Comes last, because the table's pointers may be dead once the final load is released.
  UnbindOdbcLibrary();
  SetIntResult(1);
}

void FnDbSqlExec(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string sql;
  // Has to be known before the statement is read, as it decides whether that argument ends at a
  // comma or at the bracket.
  const bool withMode = MoreArguments();
  const bool ok = ReadSqlArgument(call, withMode ? ',' : ')', sql);
  const int64_t mode = withMode ? ReadInt64Arg(call, ')') : 0;
  if (!ok) {
    SqlRowCount = -1;
    return SetIntResult(-1);
  }
  // Modes above 2 are taken as window handles and must name a list view.
  if (mode > 2 && !IsHandleKind(mode, "SYSLISTVIEW32")) {
    RaiseError(Err::WrongWindowKind, "");
    return SetIntResult(-1);
  }
  SetIntResult(OdbcExecute(sql, mode));
}

void FnDbSqlGetBlob(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string sql;
  if (!ReadSqlArgument(call, ')', sql)) return SetTextResult(std::string());
  if (!RequireConnection()) return SetTextResult(std::string());
  const auto& o = OdbcEntryTable;
  SqlHandle statement = nullptr;
  std::string data;
  o.AllocStmt(Connection(), &statement);
  const std::wstring text = OdbcWide(sql);
  o.ExecDirect(statement, text.c_str(), static_cast<int32_t>(text.size()));
  if (o.Fetch(statement) != SqlSuccess) {
    ReportOdbcError(statement);
    SqlRowCount = -1;
  } else {
    uint8_t probe[1];
    SqlLen length = 0;
    // A read with size 0 copies nothing but reports the length of the value, which sizes the
    // buffer for the second read.
    o.GetData(statement, 1, SqlCBinary, probe, 0, &length);
    // Null gives -1 and an empty value 0, and both return an empty text.
    if (length > 0) {
      data.assign(static_cast<size_t>(length), '\0');
      o.GetData(statement, 1, SqlCBinary, data.data(), length, &length);
      if (length < 0) data.clear();
      else if (static_cast<size_t>(length) < data.size()) data.resize(static_cast<size_t>(length));
    }
    SqlLen count = 0;
    o.RowCount(statement, &count);
    SqlRowCount = static_cast<int32_t>(count);
  }
  o.FreeStmt(statement, 1);
  SetTextResult(data);
}

void FnDbSqlPutBlob(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string sql;
  const bool ok = ReadSqlArgument(call, ',', sql);
  // The value is evaluated even when reading the statement failed; that failure is dealt with
  // afterwards.
  EvalParam(call.Params, ')', EvalMode::Any);
  std::string data;
  if (EvalResult.ValueType == VT_STRING) {
    data = EvalResult.Text;
  } else if (EvalResult.AreaKind == 'b' && EvalResult.AreaStruct < 0 && EvalResult.Int64Value != 0) {
    // An area is copied from its address for AreaSize bytes, and a negative size counts as 0.
    data.assign(reinterpret_cast<const char*>(static_cast<uintptr_t>(EvalResult.Int64Value)),
                static_cast<size_t>(EvalResult.AreaSize > 0 ? EvalResult.AreaSize : 0));
  } else {
    RaiseError(Err::BadFunctionValue, "");
    return SetIntResult(-1);
  }
  if (!ok || !RequireConnection()) {
    SqlRowCount = -1;
    return SetIntResult(-1);
  }
  const auto& o = OdbcEntryTable;
  SqlHandle statement = nullptr;
  o.AllocStmt(Connection(), &statement);
  // BindParameter stores the addresses of length and data, and Execute reads them, so both must
  // stay alive and unchanged until then.
  SqlLen length = static_cast<SqlLen>(data.size());
  const std::wstring text = OdbcWide(sql);
  // The value goes to the first parameter marker of the statement as input. The chain stops at the
  // first failing call, so the diagnostics read below belong to it.
  if (o.BindParameter(statement, 1, 1, SqlCBinary, SqlLongVarBinary, data.size(), 0, data.data(), 0,
                      &length) != SqlSuccess ||
      o.Prepare(statement, text.c_str(), static_cast<int32_t>(text.size())) != SqlSuccess ||
      o.Execute(statement) != SqlSuccess) {
    ReportOdbcError(statement);
    SqlRowCount = -1;
  } else {
    SqlLen count = 0;
    o.RowCount(statement, &count);
    SqlRowCount = static_cast<int32_t>(count);
  }
  o.FreeStmt(statement, 1);
  SetIntResult(SqlRowCount);
}
