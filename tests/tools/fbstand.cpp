// A stand-in for a Firebird client library, for the tests of the Firebird
// layer where no real client exists: the isc_* entry points the layer binds,
// over a tiny fixed database. Queries it knows:
//   SELECT * FROM T              ID, NAME, BETRAG (scale -2), D, TS, MEMO (text
//                                blob), PIC (binary blob): two rows, the second
//                                mostly NULL with BETRAG -0.05
//   SELECT ID, BETRAG FROM T     the same two columns only
//   SELECT LAST FROM STATEMENTS  the text of the last statement run
//   SELECT B FROM BLOBS          the blob last written with a parameter
//   SELECT N, B FROM BLOBS       two columns; SELECT N FROM BLOBS an integer
// A statement or query holding FEHLER fails with SQL code -104; attaching
// to a database named fehlt.fdb fails with -902. Dates are kept as
// YYYYMMDD and times as HHMMSS, which the decode functions take apart.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <ctime>
#include <cstdarg>
#include <map>
#include <string>
#include <vector>

// The client structures and their sizes, as the layer sees them.
#include "services/sql/firebird_api.h"

// Answers the client calls from a few process-wide variables instead of a database; handles are
// plain numbers from one counter. Preparing stores the upper-cased query text, and each fetch
// works out columns and row count from that text again, so one query is current at a time,
// whichever statement handle is passed. Executing rewinds the row, and fetching fills the caller's
// sqldata buffers. Blob calls go from handle to id to bytes. A failure leaves its SQL code in a
// shared variable, which isc_sqlcode reads afterwards.
#define API extern "C" __declspec(dllexport)

namespace {

int32_t lastCode = 0;
std::string lastStatement, query;
int row = 0;
std::map<uint32_t, std::string> blobs;     // by blob id
std::map<FbHandle, uint32_t> openBlobs;    // blob handle -> id
std::map<FbHandle, size_t> readAt;
// Ids count up from 100, so 0 in storedBlob can mean that no blob is stored.
uint32_t nextBlob = 100, storedBlob = 0;
// Starts at 1 because a handle of 0 means closed or not attached.
FbHandle nextHandle = 1;

// Every failure gets the same status code in s[1]; what tells them apart is lastCode, so the
// caller must ask isc_sqlcode before another call fails.
IscStatus Fail(IscStatus* s, int32_t code) {
  lastCode = code;
  s[0] = 1;
  s[1] = 335544569;
  s[2] = 0;
  return s[1];
}
IscStatus Ok(IscStatus* s) {
  s[0] = 1;
  s[1] = 0;
  s[2] = 0;
  return 0;
}

// An odd type is the nullable form of the even one below it: 497 is 496 with NULL allowed. A scale
// of -2 means the stored integer counts hundredths.
struct Column { const char* name; int16_t type, scale, subtype, len; };

// The order here is the order of the output variables, in prepare as in fetch. The text must match
// exactly; an unknown query has no columns.
std::vector<Column> Columns() {
  if (query == "SELECT * FROM T")
    return {{"ID", 497, 0, 0, 4},   {"NAME", 449, 0, 0, 20}, {"BETRAG", 581, -2, 0, 8},
            {"D", 571, 0, 0, 4},    {"TS", 511, 0, 0, 8},    {"MEMO", 521, 0, 1, 8},
            {"PIC", 521, 0, 0, 8}};
  if (query == "SELECT ID, BETRAG FROM T") return {{"ID", 497, 0, 0, 4}, {"BETRAG", 581, -2, 0, 8}};
  if (query == "SELECT LAST FROM STATEMENTS") return {{"LAST", 448, 0, 0, 200}};
  if (query == "SELECT B FROM BLOBS") return {{"B", 521, 0, 0, 8}};
  if (query == "SELECT N, B FROM BLOBS") return {{"N", 496, 0, 0, 4}, {"B", 521, 0, 0, 8}};
  if (query == "SELECT N FROM BLOBS") return {{"N", 496, 0, 0, 4}};
  return {};
}

int Rows() {
  if (query.rfind("SELECT * FROM T", 0) == 0 || query == "SELECT ID, BETRAG FROM T") return 2;
  if (query == "SELECT B FROM BLOBS") return storedBlob ? 1 : 0;
  return 1;
}

// Adds a blob under a fresh id and returns that id. Entries are never removed, so an id stays
// readable after its handle is closed.
uint32_t NewBlob(const std::string& data) {
  blobs[nextBlob] = data;
  return nextBlob++;
}

// Copies n raw bytes without looking at sqllen, so the caller's buffer must already be large
// enough for the column.
void Put(XSqlVar& v, const void* data, size_t n) { std::memcpy(v.sqldata, data, n); }

}  // namespace

// Ok leaves lastCode alone, so s[1] decides whether the code belongs to this status or to an
// earlier failure.
API int32_t isc_sqlcode(const IscStatus* s) { return s[1] ? lastCode : 0; }

API void isc_sql_interprete(int16_t code, char* buffer, int16_t length) {
  const char* text = code == -104   ? "Dynamic SQL Error, SQL error code = -104, Token unknown - FEHLER"
                     : code == -902 ? "Unsuccessful execution caused by a system error"
                                    : "Unknown error";
  std::snprintf(buffer, static_cast<size_t>(length), "%s", text);
}

// Moves the caller's pointer past the pair s[0], s[1]; 14 is the length of the text, without its
// terminator.
API int32_t isc_interprete(char* buffer, const IscStatus** vector) {
  std::strcpy(buffer, "stand-in error");
  *vector += 2;
  return 14;
}

API IscStatus isc_detach_database(IscStatus* s, FbHandle* db) {
  *db = 0;
  return Ok(s);
}

API IscStatus isc_drop_database(IscStatus* s, FbHandle* db) {
  *db = 0;
  lastStatement = "DROP";
  return Ok(s);
}

// Builds a version byte 1, then item, length and text for each pair up to the closing 0. Item 28
// with "ANNA" becomes 1, 28, 4, A, N, N, A. The length is one byte, so a text can have at most 255
// characters. The block comes from malloc.
API int isc_expand_dpb(char** dpb, int16_t* size, ...) {
  std::string block(1, '\x01');
  va_list args;
  va_start(args, size);
  for (int item = va_arg(args, int); item != 0; item = va_arg(args, int)) {
    const char* text = va_arg(args, const char*);
    block += static_cast<char>(item);
    block += static_cast<char>(std::strlen(text));
    block += text;
  }
  va_end(args);
  *dpb = static_cast<char*>(std::malloc(block.size()));
  std::memcpy(*dpb, block.data(), block.size());
  *size = static_cast<int16_t>(block.size());
  return 0;
}

API IscStatus isc_attach_database(IscStatus* s, int16_t nameLength, const char* name, FbHandle* db,
                                  int16_t dpbLength, const char* dpb) {
  const std::string file(name, static_cast<size_t>(nameLength));
  if (file == "fehlt.fdb") return Fail(s, -902);
  // The statement record shows the user name the parameter block carried.
  lastStatement = "ATTACH " + file;
  // Starts behind the version byte and jumps over item, length and text: an item at 1 with 4
  // characters puts the next at 7. The unsigned cast keeps lengths above 127 from turning
  // negative.
  for (int i = 1; i + 1 < dpbLength; i += 2 + static_cast<uint8_t>(dpb[i + 1])) {
    if (dpb[i] == 28) lastStatement += " USER " + std::string(dpb + i + 2, static_cast<uint8_t>(dpb[i + 1]));
  }
  *db = nextHandle++;
  return Ok(s);
}

API IscStatus isc_dsql_execute_immediate(IscStatus* s, FbHandle* db, FbHandle*, uint16_t length,
                                         const char* text, uint16_t, const XSqlDa* in) {
  const std::string statement(text, length);
  if (statement.find("FEHLER") != std::string::npos) return Fail(s, -104);
  // Set only after the check, so a failed statement leaves the previous text for SELECT LAST.
  lastStatement = statement;
  if (*db == 0) *db = nextHandle++;  // CREATE DATABASE attaches the new database
  // Masking the low bit accepts a blob parameter whether nullable (521) or not (520). Only its id
  // is kept; the bytes were already written through the blob calls.
  if (in && in->sqld == 1 && (in->sqlvar[0].sqltype & ~1) == 520) {
    IscQuad id;
    std::memcpy(&id, in->sqlvar[0].sqldata, sizeof id);
    storedBlob = id.Low;
  }
  return Ok(s);
}

API IscStatus isc_start_transaction(IscStatus* s, FbHandle* tr, int16_t, ...) {
  *tr = nextHandle++;
  return Ok(s);
}

API IscStatus isc_commit_transaction(IscStatus* s, FbHandle* tr) {
  *tr = 0;
  return Ok(s);
}

API IscStatus isc_dsql_allocate_statement(IscStatus* s, FbHandle*, FbHandle* stmt) {
  *stmt = nextHandle++;
  return Ok(s);
}

API IscStatus isc_dsql_free_statement(IscStatus* s, FbHandle* stmt, uint16_t) {
  *stmt = 0;
  return Ok(s);
}

API IscStatus isc_dsql_prepare(IscStatus* s, FbHandle*, FbHandle*, uint16_t length, const char* text,
                               uint16_t, XSqlDa* out) {
  query.assign(text, length);
  // Lets Columns() compare in one spelling, and makes "fehler" in any case fail here. The cast is
  // needed because toupper is undefined for negative values.
  for (char& c : query) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (query.find("FEHLER") != std::string::npos) return Fail(s, -104);
  const std::vector<Column> columns = Columns();
  // The full column count is reported even if fewer variables fit, so a caller with sqln 1 can see
  // that it needs 7.
  out->sqld = static_cast<int16_t>(columns.size());
  for (size_t i = 0; i < columns.size() && static_cast<int>(i) < out->sqln; ++i) {
    XSqlVar& v = out->sqlvar[i];
    v.sqltype = columns[i].type;
    v.sqlscale = columns[i].scale;
    v.sqlsubtype = columns[i].subtype;
    v.sqllen = columns[i].len;
    v.sqlname_length = static_cast<int16_t>(std::strlen(columns[i].name));
    std::memcpy(v.sqlname, columns[i].name, static_cast<size_t>(v.sqlname_length));
    v.aliasname_length = 0;
  }
  return Ok(s);
}

API IscStatus isc_dsql_execute(IscStatus* s, FbHandle*, FbHandle*, uint16_t, const XSqlDa*) {
  row = 0;
  return Ok(s);
}

API IscStatus isc_dsql_fetch(IscStatus* s, FbHandle*, uint16_t, const XSqlDa* out) {
  // The end of the rows is the return value 100 with a clean status, not an error.
  Ok(s);
  if (row >= Rows()) return 100;
  ++row;
  const std::vector<Column> columns = Columns();
  for (size_t i = 0; i < columns.size(); ++i) {
    XSqlVar& v = const_cast<XSqlVar&>(out->sqlvar[i]);
    const std::string name = columns[i].name;
    if (v.sqlind) *v.sqlind = 0;
    if (row == 2 && name != "ID" && name != "BETRAG") {
      *v.sqlind = -1;
      continue;
    }
    if (name == "ID" || name == "N") {
      int32_t value = row == 1 ? 1 : 22;
      Put(v, &value, 4);
    } else if (name == "NAME") {
      const char text[] = "Meier";
      // Varying text is a two-byte length followed by the characters, without a terminator.
      uint16_t n = 5;
      Put(v, &n, 2);
      std::memcpy(v.sqldata + 2, text, n);
    } else if (name == "LAST") {
      uint16_t n = static_cast<uint16_t>(std::min<size_t>(lastStatement.size(), 200));
      Put(v, &n, 2);
      std::memcpy(v.sqldata + 2, lastStatement.data(), n);
    } else if (name == "BETRAG") {
      // With scale -2 these read as 1.50 and -0.05.
      int64_t value = row == 1 ? 150 : -5;
      Put(v, &value, 8);
    } else if (name == "D") {
      int32_t date = 20081224;
      Put(v, &date, 4);
    } else if (name == "TS") {
      // 70509 is 07:05:09; a leading zero would make the literal octal.
      IscTimestamp ts{20081224, 70509};
      Put(v, &ts, 8);
    } else if (name == "MEMO") {
      // Joined from pieces because a zero byte inside one literal would end the string there. The
      // blob has 17 bytes: 12, the zero and 4.
      IscQuad id{0, NewBlob(std::string("  Ein Text  ") + '\0' + "Rest")};
      Put(v, &id, 8);
    } else if (name == "PIC" || name == "B") {
      IscQuad id{0, name == "B" ? storedBlob : NewBlob("xyz")};
      Put(v, &id, 8);
    }
  }
  return 0;
}

API IscStatus isc_create_blob2(IscStatus* s, FbHandle*, FbHandle*, FbHandle* blob, IscQuad* id, int16_t,
                               const char*) {
  *blob = nextHandle++;
  id->High = 0;
  id->Low = NewBlob("");
  openBlobs[*blob] = id->Low;
  return Ok(s);
}

API IscStatus isc_put_segment(IscStatus* s, FbHandle* blob, uint16_t length, const char* data) {
  blobs[openBlobs[*blob]].append(data, length);
  return Ok(s);
}

API IscStatus isc_close_blob(IscStatus* s, FbHandle* blob) {
  openBlobs.erase(*blob);
  *blob = 0;
  return Ok(s);
}

API IscStatus isc_open_blob2(IscStatus* s, FbHandle*, FbHandle*, FbHandle* blob, IscQuad* id, uint16_t,
                             const unsigned char*) {
  // Id 0, which a query hands out while nothing is stored, ends here.
  if (!blobs.count(id->Low)) return Fail(s, -904);
  *blob = nextHandle++;
  openBlobs[*blob] = id->Low;
  readAt[*blob] = 0;
  return Ok(s);
}

API IscStatus isc_blob_info(IscStatus* s, FbHandle* blob, int16_t, const char*, int16_t, char* buffer) {
  const uint32_t n = static_cast<uint32_t>(blobs[openBlobs[*blob]].size());
  // The reply is item, two-byte length, value and end mark, low byte first: 17 bytes give 6, 4, 0,
  // 17, 0, 0, 0, 1.
  buffer[0] = 6;
  buffer[1] = 4;
  buffer[2] = 0;
  std::memcpy(buffer + 3, &n, 4);
  buffer[7] = 1;
  return Ok(s);
}

API IscStatus isc_get_segment(IscStatus* s, FbHandle* blob, uint16_t* actual, uint16_t length, char* buffer) {
  const std::string& data = blobs[openBlobs[*blob]];
  size_t& at = readAt[*blob];
  const size_t n = std::min<size_t>(length, data.size() - at);
  std::memcpy(buffer, data.data() + at, n);
  at += n;
  *actual = static_cast<uint16_t>(n);
  Ok(s);
  // The end code comes together with the last bytes, so they count even then. Reading 17 bytes in
  // tens gives 10 with 0, then 7 with the end code.
  return at >= data.size() ? 335544367 : 0;
}

API void isc_decode_timestamp(const IscTimestamp* ts, struct tm* t) {
  // 20081224 gives year 108 (counted from 1900), month 11 (counted from 0) and day 24.
  t->tm_year = ts->Date / 10000 - 1900;
  t->tm_mon = ts->Date / 100 % 100 - 1;
  t->tm_mday = ts->Date % 100;
  t->tm_hour = static_cast<int>(ts->Time / 10000);
  t->tm_min = static_cast<int>(ts->Time / 100 % 100);
  t->tm_sec = static_cast<int>(ts->Time % 100);
}

API void isc_decode_sql_date(const int32_t* date, struct tm* t) {
  IscTimestamp ts{*date, 0};
  isc_decode_timestamp(&ts, t);
}

API void isc_decode_sql_time(const uint32_t* time, struct tm* t) {
  // The date is only a filler that decodes to 1 January 1900.
  IscTimestamp ts{19000101, *time};
  isc_decode_timestamp(&ts, t);
}
