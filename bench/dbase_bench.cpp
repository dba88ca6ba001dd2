// Times the dBase engine: appending 100,000 records to a table whose index
// follows every write, then seeking 100,000 keys through that index.
//   dbase_bench.exe [DIRECTORY]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/table_definition.h"

// Fills an indexed table with generated keys, then seeks the same keys and compares the two times.
// The index is created while the table is still empty, so the append time includes keeping it up
// to date. The exit code is 1 when the table cannot be created, DbError is set or a key is not
// found.
int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? std::string(argv[1]) + "\\" : std::string();
  constexpr int Records = 100000;
  // The temporary stream closes the file at the end of this statement, before
  // CreateTableFromDefinition is given its path.
  std::ofstream(dir + "bench.def") << "NAME;C;10;0\nNR;N;8;0\n";
  if (!CreateTableFromDefinition(dir + "bench.def", dir + "BENCH")) return 1;
  DbfTable table(dir + "BENCH");
  table.OpenTableFiles();
  table.CreateIndex("NAME", dir + "BENCH");
  std::mt19937 random(1);
  auto key = [&](unsigned value) {
    char text[16];
    // Nine characters, within NAME's ten: 1234 becomes K00001234.
    std::snprintf(text, sizeof text, "K%08u", value);
    return std::string(text);
  };
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 1; i <= Records; ++i) {
    table.BlankRecord();
    table.PutFieldByNumber(1, key(random() % 1000000));
    table.PutNumberField(2, i);
    table.AppendRecord();
  }
  const auto appended = Clock::now();
  // The same seed replays the appended keys, so all must be found.
  random.seed(1);
  int found = 0;
  for (int i = 1; i <= Records; ++i) found += table.FindKey(key(random() % 1000000)) ? 1 : 0;
  const auto sought = Clock::now();
  table.CloseTable();
  const double appendSeconds = std::chrono::duration<double>(appended - start).count();
  const double seekSeconds = std::chrono::duration<double>(sought - appended).count();
  std::printf("append %d records with index: %.2f s (%.0f per second)\n", Records, appendSeconds,
              Records / appendSeconds);
  std::printf("seek %d keys: %.2f s (%.0f per second), %d found\n", Records, seekSeconds,
              Records / seekSeconds, found);
  return DbError == 0 && found == Records ? 0 : 1;
}
