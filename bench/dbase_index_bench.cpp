// Times index creation over equal and over distinct keys: CREATEINDEX over
// 10,000 and 20,000 records whose keys are all one value or all different,
// and PACK of those tables with the index open (it rebuilds the index).
// Equal keys go after each other in record order; finding each one's place
// must cost no more than for distinct keys.
//   dbase_index_bench.exe [DIRECTORY]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/table_definition.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for CreateIndex and for PackTable (every tenth record deleted)
// over records whose NAME is one value (equal) or the record's number.
bool Measure(const std::string& dir, int records, bool equal, double& create, double& pack) {
  const std::string name = dir + (equal ? "EQ" : "DI") + std::to_string(records);
  if (!CreateTableFromDefinition(dir + "bench.def", name)) return false;
  DbfTable table(name);
  table.OpenTableFiles();
  for (int i = 1; i <= records; ++i) {
    table.BlankRecord();
    table.PutFieldByNumber(1, equal ? std::string("SAME") : "K" + std::to_string(1000000 + i));
    table.AppendRecord();
  }
  Clock::time_point start = Clock::now();
  table.CreateIndex("NAME", name);
  create = Since(start);
  for (int i = 10; i <= records; i += 10) {
    table.GoRecord(i);
    table.MarkDeleted();
  }
  start = Clock::now();
  table.PackTable();
  pack = Since(start);
  const bool ok = DbError == 0 && table.RecordCount() == records - records / 10 && table.IndexActive();
  table.CloseTable();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "\\" : std::string();
  std::ofstream(dir + "bench.def") << "NAME;C;10;0\n";
  bool ok = true;
  for (const int records : {10000, 20000}) {
    double createEqual = 0, packEqual = 0, createDistinct = 0, packDistinct = 0;
    ok = Measure(dir, records, false, createDistinct, packDistinct) && ok;
    ok = Measure(dir, records, true, createEqual, packEqual) && ok;
    std::printf("%6d records: CREATEINDEX distinct %.2f s, equal %.2f s (%.2fx); "
                "PACK distinct %.2f s, equal %.2f s (%.2fx)\n",
                records, createDistinct, createEqual, createEqual / createDistinct, packDistinct,
                packEqual, packEqual / packDistinct);
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
