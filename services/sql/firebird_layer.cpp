// The Firebird members of DB: FBUSEDLL names the client library, FBINIT and
// FBCREATE attach to or create a database, FBEXEC (also FBSQLEXEC) runs a
// statement in a transaction of its own and writes a query's rows,
// FBGETBLOB and FBPUTBLOB read and write one blob, FBDONE and FBDROP detach
// and drop. Database handles are the client's 32-bit handles.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "builtins/date_layer.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "core/process_state.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "gui/text_device.h"
#include "services/sql/firebird_api.h"
#include "services/sql/scaled_numbers.h"
#include "services/sql/sql_arguments.h"
#include "services/sql/sql_result_writer.h"
#include "services/sql/sql_state.h"

namespace {

// Runs SQL on Firebird databases through the bound entry table. A client library has to be bound
// first; attaching or creating then gives the handle that the other members take. The execute and
// blob members open their own transaction, do their work in it and commit it at the end. Each call
// has a local status vector that one client call after another overwrites, so an outcome must be
// tested before the next call. Client errors go to ReportFirebirdError, which can end the process.
constexpr uint16_t Dialect = 3;
// Caps both the width of a result column and the bytes read from a blob.
constexpr int32_t MaxWidth = 16777215;
// Has to fit the uint16_t lengths of GetSegment and PutSegment.
constexpr int BlobPiece = 16384;

const TFirebirdEntryTable& Fb() { return FirebirdEntryTable; }

// Failure needs both a first word of 1 and a non-zero second word, so the zeroed vector of a new
// Status counts as success.
struct Status {
  IscStatus v[IscStatusLength] = {};
  bool Failed() const { return v[0] == 1 && v[1] != 0; }
};

// $SQLERROR, and by the error level a box ("Firebird Warnung:" at 0,
// "Firebird Fehler:" and the end of the process with exit code 5 above 0).
void ReportFirebirdError(const Status& status, const std::string& context) {
  char buffer[512] = "";
  // A negative SQL code gets its text by number; for other codes the message is taken from the
  // status vector itself.
  const int32_t code = Fb().SqlCode(status.v);
  if (code < 0) {
    Fb().SqlInterprete(static_cast<int16_t>(code), buffer, sizeof buffer);
  } else {
    // isc_interprete moves the pointer it is given along the vector, so it gets a local one. One
    // call fetches one message.
    const IscStatus* vector = status.v;
    Fb().Interprete(buffer, &vector);
  }
  buffer[sizeof buffer - 1] = '\0';
  std::string text = std::string(buffer) + "\r\n\r\n";
  // The context fills what the message leaves of 511 characters: a message of 100 makes 104 with
  // its two line ends, so up to 407 characters of context follow.
  text += context.substr(0, text.size() < 511 ? 511 - text.size() : 0);
  text = text.substr(0, 511);
  SqlErrorText = text;
  if (Settings.ErrorLevel == 0) {
    ShowMessageBox(nullptr, text, "Firebird Warnung:", MB_ICONERROR);
  } else if (Settings.ErrorLevel > 0) {
    ShowMessageBox(nullptr, text, "Firebird Fehler:", MB_ICONERROR);
    ProgramExitCode = 5;
    // The program is released and its window closed before ExitProcess, which doesn't return. Code
    // after a report therefore runs just at error levels of 0 or below.
    if (Upcalls.ReleaseProgram) Upcalls.ReleaseProgram();
    if (Upcalls.CloseMainWindowAndHalt) Upcalls.CloseMainWindowAndHalt();
    ExitProcess(5);
  }
}

bool RequireHandle(FbHandle handle) {
  if (handle != 0) return true;
  RaiseError(Err::FirebirdNotInitialised, "");
  return false;
}

// A text as an SQL string literal's inside: each single quote doubled.
std::string QuoteSql(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    // Keeps a quote from ending the literal early: O'Neil becomes O''Neil.
    if (c == '\'') out += '\'';
  }
  return out;
}

void WriteTextLine(const std::string& line) {
  Output.write(line.data(), static_cast<std::streamsize>(line.size()));
  Output.write("\r\n", 2);
}

}  // namespace

namespace {

int32_t ColumnWidth(const XSqlVar& v, int32_t maxWidth) {
  // The low bit of sqltype says that the column may be null, so it is masked off before the type
  // is compared. The integer widths leave room for the sign: -32768 takes 6 characters and
  // -2147483648 takes 11.
  switch (v.sqltype & ~1) {
    case 480: return 33;
    case 482: return 17;
    case 496: return 11;
    case 500: return 6;
    case 510: return 19;
    case 520: return v.sqlsubtype == 1 ? maxWidth : v.sqllen;
    case 550: case 580: return 21;
    case 560: return 9;
    case 570: return 10;
    default: return v.sqllen;
  }
}

// These are the types that ValueText turns into number text; the two lists have to stay in step.
bool NumericType(int16_t type) {
  switch (type & ~1) {
    case 500: case 496: case 482: case 480: case 580: case 550: return true;
    default: return false;
  }
}

// The whole of a blob; empty for length 0. trim: a text blob read up to its
// first zero byte and trimmed.
std::string ReadBlob(Status& status, FbHandle& db, FbHandle& tr, IscQuad id, bool text,
                     const std::string& context, bool report) {
  FbHandle blob = 0;
  Fb().OpenBlob2(status.v, &db, &tr, &blob, &id, 0, nullptr);
  if (status.v[0] == 1 && status.v[1] > 0) {
    if (report) ReportFirebirdError(status, context);
    return std::string();
  }
  const char items[] = {6};  // isc_info_blob_total_length
  char info[20] = {};
  Fb().BlobInfo(status.v, &blob, 1, items, sizeof info, info);
  // The value starts at byte 3, after one item byte and two length bytes, and is stored low byte
  // first: 0x10 0x27 0 0 gives 10000. info starts zeroed, so an answer that leaves it untouched
  // counts as length 0.
  int32_t length = static_cast<int32_t>(static_cast<uint8_t>(info[3]) | static_cast<uint8_t>(info[4]) << 8 |
                                        static_cast<uint8_t>(info[5]) << 16 |
                                        static_cast<uint32_t>(static_cast<uint8_t>(info[6])) << 24);
  if (length > MaxWidth) length = MaxWidth;
  std::string data;
  if (length > 0) {
    data.assign(static_cast<size_t>(length), '\0');
    size_t at = 0;
    while (at < data.size()) {
      uint16_t got = 0;
      // The last piece is cut to what remains: 20000 bytes are asked for as 16384 and then 3616.
      const uint16_t want = static_cast<uint16_t>(std::min<size_t>(BlobPiece, data.size() - at));
      const IscStatus rc = Fb().GetSegment(status.v, &blob, &got, want, &data[at]);
      at += got;
      if (got < want || (rc != 0 && rc != 335544366 /* isc_segment */)) break;
    }
  }
  Fb().CloseBlob(status.v, &blob);
  if (text) {
    const size_t zero = data.find('\0');
    if (zero != std::string::npos) data.resize(zero);
    data = Trim(data);
  }
  return data;
}

std::string TwoDigits(int value) { return ZeroPadNumber(value, 2); }

// Expects a value that isn't null in the buffer bound to the column; FbExecute deals with nulls
// before it calls. Numbers are copied out with memcpy because the buffer is plain char storage.
// The transaction must still be open, since a text blob is read through it.
std::string ValueText(Status& status, FbHandle& db, FbHandle& tr, const XSqlVar& v,
                      const std::string& sql) {
  const char* d = v.sqldata;
  switch (v.sqltype & ~1) {
    // The first two bytes hold the actual length and the text follows, which is why the row
    // buffers are two bytes longer than sqllen.
    case 448: {
      uint16_t n = 0;
      std::memcpy(&n, d, 2);
      return std::string(d + 2, n);
    }
    // A fixed-length text is taken at full column length, with any padding it has.
    case 452: return std::string(d, static_cast<size_t>(v.sqllen));
    case 480: case 482: {
      double value = 0;
      if ((v.sqltype & ~1) == 480) std::memcpy(&value, d, 8);
      else {
        float f = 0;
        std::memcpy(&f, d, 4);
        // Widening a float shows its binary value at 15 digits: 0.1 stored as a float is written
        // as 0.100000001490116.
        value = f;
      }
      char out[64];
      std::snprintf(out, sizeof out, "%.15g", value);
      return out;
    }
    case 496: case 500: case 550: case 580: {
      int64_t value = 0;
      switch (v.sqltype & ~1) {
        case 500: { int16_t s; std::memcpy(&s, d, 2); value = s; break; }
        case 496: { int32_t l; std::memcpy(&l, d, 4); value = l; break; }
        default: std::memcpy(&value, d, 8);
      }
      // The value goes on as integer digits with its scale, not as a double, so a 64-bit number
      // keeps all its digits.
      return ScaleNumberText(std::to_string(value), v.sqlscale);
    }
    case 510: {
      struct tm t = {};
      Fb().DecodeTimestamp(reinterpret_cast<const IscTimestamp*>(d), &t);
      // struct tm counts months from 0 and years from 1900, so tm_mon 0 with tm_year 124 is
      // January 2024.
      return FormatIntlDate(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900) + " " + TwoDigits(t.tm_hour) +
             ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
    }
    case 560: {
      struct tm t = {};
      Fb().DecodeSqlTime(reinterpret_cast<const uint32_t*>(d), &t);
      return TwoDigits(t.tm_hour) + ":" + TwoDigits(t.tm_min) + ":" + TwoDigits(t.tm_sec);
    }
    case 570: {
      struct tm t = {};
      Fb().DecodeSqlDate(reinterpret_cast<const int32_t*>(d), &t);
      return FormatIntlDate(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    }
    case 520: {
      // Blobs of a subtype other than 1 are not read; the cell shows a marker such as BLOB-0.
      if (v.sqlsubtype != 1) return "BLOB-" + std::to_string(v.sqlsubtype);
      IscQuad id;
      std::memcpy(&id, d, sizeof id);
      return ReadBlob(status, db, tr, id, true, sql, true);
    }
    case 540: return "ARRAY-" + std::to_string(v.sqlsubtype);
    default: return std::string();
  }
}

// calloc leaves the data and indicator pointers null until the caller binds them, and the deleter
// calls free to match. sqln tells the client how many columns fit. For n = 3 the size is 184 + 2 x
// 160 = 504 bytes, as XSqlDa already holds one column.
std::unique_ptr<XSqlDa, void (*)(XSqlDa*)> NewDescriptor(int n) {
  auto* da = static_cast<XSqlDa*>(calloc(1, XSqlDaLength(n)));
  da->version = SqlDaVersion1;
  da->sqln = static_cast<int16_t>(n);
  return {da, [](XSqlDa* p) { free(p); }};
}

// Gives the number of rows counted for a query, 0 for another statement that succeeds, and -1 on
// failure. A query is prepared, described to the writer as columns, executed and fetched row by
// row into bound buffers.
int32_t FbExecute(FbHandle handle, const std::string& sql, int64_t mode) {
  // A negative setting stands for no width of its own, and MaxWidth applies.
  const int32_t maxWidth = Settings.SqlColWidth >= 0 ? Settings.SqlColWidth : MaxWidth;
  if (!RequireHandle(handle)) return -1;
  FbHandle db = handle, tr = 0;
  Status status;
  int32_t result = 0;
  bool failed = false;
  SqlResultWriter writer(mode, SqlRuleStyle::Firebird, false);
  Fb().StartTransaction(status.v, &tr, 1, &db, 0, nullptr);
  if (tr != 0) {
    // Seven characters take in the blank after the word, so a name that merely begins with SELECT
    // doesn't match. Statements without this head go to ExecuteImmediate, which returns no rows
    // here.
    std::string head = UpperCaseAscii(Trim(sql)).substr(0, 7);
    if (head != "SELECT ") {
      Fb().ExecuteImmediate(status.v, &db, &tr, static_cast<uint16_t>(sql.size()), sql.c_str(), Dialect,
                            nullptr);
      if (status.Failed()) {
        ReportFirebirdError(status, sql);
        failed = true;
      } else if (mode == 0) {
        WriteTextLine(GetMessageText(Err::OperationDone));
      }
    } else {
      FbHandle stmt = 0;
      if (!writer.CreateResultFile()) mode = -1;
      Fb().AllocateStatement(status.v, &db, &stmt);
      if (stmt != 0) {
        // A first guess of two columns; sqld reports the real number after Prepare.
        auto out = NewDescriptor(2);
        Fb().Prepare(status.v, &tr, &stmt, static_cast<uint16_t>(sql.size()), sql.c_str(), Dialect,
                     out.get());
        if (status.Failed()) {
          ReportFirebirdError(status, sql);
          failed = true;
        } else {
          int n = std::min<int>(out->sqld, 255);
          // The columns beyond the second were not described, so a larger descriptor is made and
          // the statement prepared again to fill it. The number of columns handled stops at 255.
          if (n > 2) {
            out = NewDescriptor(n);
            Fb().Prepare(status.v, &tr, &stmt, static_cast<uint16_t>(sql.size()), sql.c_str(), Dialect,
                         out.get());
          }
          for (int i = 0; i < n; ++i) {
            const XSqlVar& v = out->sqlvar[i];
            std::string heading(v.sqlname, static_cast<size_t>(std::max<int16_t>(0, std::min<int16_t>(v.sqlname_length, 31))));
            // An alias wins over the column name, so a heading follows the AS of the query.
            if (v.aliasname_length > 0)
              heading.assign(v.aliasname, static_cast<size_t>(std::min<int16_t>(v.aliasname_length, 31)));
            int32_t w = ColumnWidth(v, maxWidth);
            // The heading may widen a column, but maxWidth has the last word: a length of 5 under
            // the heading CUSTOMER gives 8, or 6 if maxWidth is 6.
            w = std::max<int32_t>(w, static_cast<int32_t>(heading.size()));
            w = std::min(w, maxWidth);
            writer.Columns().push_back({heading, w, NumericType(v.sqltype)});
          }
          writer.WriteHeading();
          Fb().Execute(status.v, &tr, &stmt, Dialect, nullptr);
          if (status.Failed()) {
            ReportFirebirdError(status, sql);
            failed = true;
          }
          // Both vectors get their full size before addresses into them are bound, and must not be
          // resized while rows are fetched, because the client writes through those addresses.
          std::vector<std::vector<char>> data(static_cast<size_t>(n));
          std::vector<int16_t> indicators(static_cast<size_t>(n), 0);
          for (int i = 0; i < n; ++i) {
            XSqlVar& v = out->sqlvar[i];
            // The two extra bytes hold the length word that precedes a varying text.
            data[static_cast<size_t>(i)].assign(static_cast<size_t>(v.sqllen) + 2, 0);
            v.sqldata = data[static_cast<size_t>(i)].data();
            v.sqlind = &indicators[static_cast<size_t>(i)];
          }
          IscStatus rc = Fb().Fetch(status.v, &stmt, Dialect, out.get());
          if (status.Failed()) {
            ReportFirebirdError(status, sql);
            failed = true;
          } else {
            std::vector<std::string> values(static_cast<size_t>(n));
            // Fetch returns 100 when no row is left; an empty result skips the loop and gives 0.
            while (rc != 100) {
              for (int i = 0; i < n; ++i) {
                const XSqlVar& v = out->sqlvar[i];
                // The indicator counts just for a column that may be null; -1 there means null,
                // and the buffer is then not read.
                values[static_cast<size_t>(i)] =
                    (v.sqltype & 1) && *v.sqlind == -1 ? Settings.SqlNull : ValueText(status, db, tr, v, sql);
              }
              // Counted before the row is written, so a row that the writer refuses is included in
              // the result.
              ++result;
              if (!writer.WriteRow(values)) {
                RaiseWarning(Err::WarnResultSetTooLarge, "");
                break;
              }
              rc = Fb().Fetch(status.v, &stmt, Dialect, out.get());
              if (status.Failed()) {
                ReportFirebirdError(status, sql);
                break;
              }
            }
          }
        }
        Fb().FreeStatement(status.v, &stmt, 2);
      }
    }
    // Comes after the fetch loop because text blobs are read within this transaction. It also ends
    // the transaction when the statement has failed.
    Fb().CommitTransaction(status.v, &tr);
  }
  // Tests the commit or, if no transaction was started, the failed start.
  if (status.Failed()) {
    ReportFirebirdError(status, sql);
    failed = true;
  }
  writer.Finish();
  return failed ? -1 : result;
}

// The data argument of FBPUTBLOB and SQLPUTBLOB's kind: a string or a plain
// memory block; false after error 200.
bool ReadBlobData(TFunctionCall& call, std::string& data) {
  EvalParam(call.Params, ')', EvalMode::Any);
  if (EvalResult.ValueType == VT_STRING) {
    data = EvalResult.Text;
    return true;
  }
  // A block must have a non-zero address and no structure. Its bytes are copied into data, and a
  // negative size counts as 0.
  if (EvalResult.AreaKind == 'b' && EvalResult.AreaStruct < 0 && EvalResult.Int64Value != 0) {
    data.assign(reinterpret_cast<const char*>(static_cast<uintptr_t>(EvalResult.Int64Value)),
                static_cast<size_t>(std::max(0, EvalResult.AreaSize)));
    return true;
  }
  RaiseError(Err::BadFunctionValue, "");
  return false;
}

FbHandle ReadDbHandle(TFunctionCall& call, char terminator) {
  return static_cast<FbHandle>(ReadIntArg(call, terminator));
}

// The three strings of FBINIT and FBCREATE.
void ReadLogin(TFunctionCall& call, std::string& user, std::string& password, std::string& database) {
  user = ReadStringArg(call, ',');
  password = ReadStringArg(call, ',');
  database = ReadStringArg(call, ')');
}

// The context of a failed attach or create; the password is never shown.
std::string LoginContext(const char* what, const std::string& user, const std::string& database) {
  return std::string(what) + "\"" + user + "\", \"***\", \"" + database + "\"";
}

}  // namespace

void FnDbFbUseDll(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string name = ReadStringArg(call, ')');
  // The result is 64 bits wide because a module handle is; 0 means that no client was bound.
  SetInt64Result(static_cast<int64_t>(BindFirebirdClient(name)));
}

void FnDbFbInit(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string user, password, database;
  ReadLogin(call, user, password, database);
  if (!Fb().Module) {
    RaiseError(Err::FirebirdDllMissing, "");
    return SetInt64Result(0);
  }
  char* dpb = nullptr;
  int16_t dpbLength = 0;
  // The client builds the parameter block from pairs of an item number and a text; the final 0
  // ends the list.
  Fb().ExpandDpb(&dpb, &dpbLength, 28, user.c_str(), 29, password.c_str(), 0);
  Status status;
  FbHandle db = 0;
  Fb().AttachDatabase(status.v, static_cast<int16_t>(database.size()), database.c_str(), &db, dpbLength, dpb);
  if (status.Failed()) ReportFirebirdError(status, LoginContext("Init: ", user, database));
  SecureZeroMemory(password.data(), password.size());
  // db starts at 0, so an attach that gives no handle returns 0, which RequireHandle later
  // refuses.
  SetInt64Result(db);
}

void FnDbFbCreate(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string user, password, database;
  ReadLogin(call, user, password, database);
  if (!Fb().Module) {
    RaiseError(Err::FirebirdDllMissing, "");
    return SetInt64Result(0);
  }
  std::string statement = "CREATE DATABASE '" + QuoteSql(database) + "' PAGE_SIZE 8192 USER '" +
                          QuoteSql(user) + "' PASSWORD '" + QuoteSql(password) + "'";
  Status status;
  FbHandle db = 0, tr = 0;
  // There is no database yet, so both handles go in as 0, and the client stores the new database's
  // handle in db.
  Fb().ExecuteImmediate(status.v, &db, &tr, static_cast<uint16_t>(statement.size()), statement.c_str(),
                        Dialect, nullptr);
  // The statement holds the password too, so both strings are overwritten before an error report
  // that may end the process.
  SecureZeroMemory(statement.data(), statement.size());
  SecureZeroMemory(password.data(), password.size());
  if (status.Failed()) ReportFirebirdError(status, LoginContext("Create: ", user, database));
  SetInt64Result(db);
}

void FnDbFbDone(TFunctionCall& call) {
  call.FunctionFound = true;
  FbHandle db = ReadDbHandle(call, ')');
  SetIntResult(0);
  // A handle of 0 raises an error, while a missing client returns without one; the result is 0
  // either way.
  if (!RequireHandle(db) || !Fb().Module) return;
  Status status;
  Fb().DetachDatabase(status.v, &db);
  if (status.Failed()) ReportFirebirdError(status, "Done");
  SetIntResult(0);
}

void FnDbFbDrop(TFunctionCall& call) {
  call.FunctionFound = true;
  FbHandle db = ReadDbHandle(call, ')');
  SetIntResult(0);
  if (!RequireHandle(db) || !Fb().Module) return;
  Status status;
  // Deletes the database itself, whereas FnDbFbDone just detaches from it.
  Fb().DropDatabase(status.v, &db);
  if (status.Failed()) ReportFirebirdError(status, "Drop");
  SetIntResult(0);
}

void FnDbFbExec(TFunctionCall& call) {
  call.FunctionFound = true;
  const FbHandle db = ReadDbHandle(call, ',');
  std::string sql;
  // Asked before the SQL is read, because the answer decides which character ends that argument.
  // Without a mode, 0 applies.
  const bool withMode = MoreArguments();
  const bool ok = ReadSqlArgument(call, withMode ? ',' : ')', sql);
  const int64_t mode = withMode ? ReadInt64Arg(call, ')') : 0;
  if (!ok) return SetIntResult(-1);
  // A handle of 0 is let through so that FbExecute reports it as not initialised; the missing
  // client is the error just for other handles.
  if (db != 0 && !Fb().Module) {
    RaiseError(Err::FirebirdDllMissing, "");
    return SetIntResult(-1);
  }
  SetIntResult(FbExecute(db, sql, mode));
}

void FnDbFbGetBlob(TFunctionCall& call) {
  call.FunctionFound = true;
  FbHandle db = ReadDbHandle(call, ',');
  std::string sql;
  if (!ReadSqlArgument(call, ')', sql)) return SetTextResult(std::string());
  if (!RequireHandle(db)) return SetTextResult(std::string());
  if (!Fb().Module) {
    RaiseError(Err::FirebirdDllMissing, "");
    return SetTextResult(std::string());
  }
  Status status;
  FbHandle tr = 0, stmt = 0;
  std::string result;
  Fb().StartTransaction(status.v, &tr, 1, &db, 0, nullptr);
  if (tr == 0) {
    if (status.Failed()) ReportFirebirdError(status, sql);
    return SetTextResult(result);
  }
  Fb().AllocateStatement(status.v, &db, &stmt);
  // Room for one column is enough, since sqld still reports the real number and a query with more
  // columns is refused below.
  auto out = NewDescriptor(1);
  Fb().Prepare(status.v, &tr, &stmt, static_cast<uint16_t>(sql.size()), sql.c_str(), Dialect, out.get());
  if (status.Failed()) {
    ReportFirebirdError(status, "prepare: " + sql);
  } else if (out->sqld != 1) {
    RaiseError(Err::BlobOneColumn, sql);
  } else if ((out->sqlvar[0].sqltype & ~1) != 520) {
    RaiseError(Err::BlobWrongType, sql);
  } else {
    IscQuad id{};
    int16_t indicator = 0;
    // The row delivers just the blob's id; ReadBlob then uses it to open the contents.
    out->sqlvar[0].sqldata = reinterpret_cast<char*>(&id);
    out->sqlvar[0].sqlind = &indicator;
    Fb().Execute(status.v, &tr, &stmt, Dialect, nullptr);
    if (status.Failed()) {
      ReportFirebirdError(status, "execute: " + sql);
    } else {
      // One fetch, so the first row decides and later ones are ignored. No row or a null blob
      // gives an empty text.
      const IscStatus rc = Fb().Fetch(status.v, &stmt, Dialect, out.get());
      if (status.Failed()) ReportFirebirdError(status, sql);
      else if (rc != 100 && indicator != -1)
        result = ReadBlob(status, db, tr, id, false, "open blob: " + sql, true);
    }
  }
  Fb().FreeStatement(status.v, &stmt, 2);
  // Must follow ReadBlob, which works in this transaction.
  Fb().CommitTransaction(status.v, &tr);
  if (status.Failed()) ReportFirebirdError(status, sql);
  SetTextResult(result);
}

void FnDbFbPutBlob(TFunctionCall& call) {
  call.FunctionFound = true;
  FbHandle db = ReadDbHandle(call, ',');
  std::string sql;
  const bool ok = ReadSqlArgument(call, ',', sql);
  std::string data;
  // The data is read before ok is tested, so the argument list is read to its end even when the
  // SQL argument was bad.
  if (!ReadBlobData(call, data) || !ok) return SetIntResult(-1);
  if (!RequireHandle(db)) return SetIntResult(-1);
  if (!Fb().Module) {
    RaiseError(Err::FirebirdDllMissing, "");
    return SetIntResult(-1);
  }
  Status status;
  FbHandle tr = 0, stmt = 0, blob = 0;
  bool failed = false;
  Fb().StartTransaction(status.v, &tr, 1, &db, 0, nullptr);
  Fb().AllocateStatement(status.v, &db, &stmt);
  IscQuad id{};
  Fb().CreateBlob2(status.v, &db, &tr, &blob, &id, 0, nullptr);
  if (status.Failed()) {
    ReportFirebirdError(status, "create blob: " + sql);
    failed = true;
  } else {
    // 40000 bytes go out as 16384, 16384 and 7232. Empty data skips the loop and leaves an empty
    // blob.
    for (size_t at = 0; at < data.size(); at += BlobPiece) {
      const uint16_t n = static_cast<uint16_t>(std::min<size_t>(BlobPiece, data.size() - at));
      Fb().PutSegment(status.v, &blob, n, data.data() + at);
    }
    // The blob has to be closed before its id is given to the statement below.
    Fb().CloseBlob(status.v, &blob);
    if (status.Failed()) {
      ReportFirebirdError(status, "close blob: " + sql);
      failed = true;
    } else {
      auto in = NewDescriptor(1);
      // No Prepare describes this descriptor, so its one parameter is filled in by hand. The
      // statement needs a single placeholder, which receives the blob's id.
      in->sqld = 1;
      int16_t indicator = 0;
      XSqlVar& v = in->sqlvar[0];
      // The blob type 520 with the low bit set, so the indicator is used; its 0 says that the
      // value isn't null.
      v.sqltype = 521;
      // The size of an IscQuad, two 32-bit words.
      v.sqllen = 8;
      v.sqldata = reinterpret_cast<char*>(&id);
      v.sqlind = &indicator;
      Fb().ExecuteImmediate(status.v, &db, &tr, static_cast<uint16_t>(sql.size()), sql.c_str(), Dialect,
                            in.get());
      if (status.Failed()) {
        ReportFirebirdError(status, "execute immediate: " + sql);
        failed = true;
      }
    }
  }
  Fb().FreeStatement(status.v, &stmt, 2);
  // Makes the new blob and the statement's change permanent together; a failed commit turns the
  // result into -1.
  Fb().CommitTransaction(status.v, &tr);
  if (status.Failed()) {
    ReportFirebirdError(status, "transaction: " + sql);
    failed = true;
  }
  SetIntResult(failed ? -1 : 0);
}
