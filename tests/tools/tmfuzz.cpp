// In-process fuzz harness (tmfuzz.exe): runs one reader of the programs over
// many inputs in one process, so that a long fuzz run does not start Wine
// once per input. tests/fuzz.py writes the inputs and re-runs every finding
// in a fresh process of the real program to confirm it.
//
//   tmfuzz READER LIST RESULTS [LIMIT_SECONDS [MEMORY_MB]]
//   tmfuzz --dbase-seeds FOLDER
//
// Readers: source (the interpreter's source reader and preprocessor), compile
// (the compiler's passes, and the runtime's loader over the code it writes),
// code (the runtime's loader), res (the resource listing of a .RES image),
// dbf, dbt and ndx (a dBase table with its memo file and index, walked
// forwards, backwards, by number and by key, then written through: a record
// appended, an index made over its first character field and walked, the
// table packed), tmgl (a TMGL model text or data file read by both readers
// and the data file of what they read built). LIST holds one input a line:
// "NUMBER FOLDER FILE", the folder relative to the current one. RESULTS gets
// "start N" before and "done N ..." after each input, "end" after the last:
// an input started and never done ended the process (a crash; a stack
// overflow under Wine ends it with exit code 0). The harness itself writes
// "crash N CODE" for an unhandled exception, and a watchdog "hang N" and
// "memory N BYTES" for an input past the time or memory limit, and ends the
// process; an input whose peak memory passed the limit between two looks of
// the watchdog is named by the harness itself after it, and one whose folder
// grew past the memory limit (files written far past their end) is
// "memory N disk BYTES". --dbase-seeds writes the seed tables of the dBase readers. The
// reader probe checks the harness itself: an input "access", "stack",
// "exit", "throw", "loop" or "memory" does what its name says. The reader
// seedcode compiles a seed source into its compiled-code file beside it
// (NAME.tmc), which the driver's code reader mutates.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/compile_program.h"
#include "compiler/compiler_output.h"
#include "compiler/compiler_state.h"
#include "core/head_lines.h"
#include "core/call_frames.h"
#include "core/error_reporting.h"
#include "core/program_lines.h"
#include "core/settings.h"
#include "core/variables.h"
#include "exec/source_reader.h"
#include "exec/upcall_setup.h"
#include "builtins/resource_listing.h"
#include "gui/string_list.h"
#include "runtime/code_loader.h"
#include "runtime/code_program.h"
#include "services/dbase/db_error.h"
#include "services/dbase/dbf_table.h"
#include "services/dbase/memo_fields.h"
#include "services/dbase/memo_lines.h"
#include "services/dbase/table_definition.h"
#include "services/opengl/tmgl_files.h"

namespace {

HANDLE Results = INVALID_HANDLE_VALUE;
std::atomic<long> CurrentInput{-1};
std::atomic<ULONGLONG> InputStarted{0};

void Write(const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(Results, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
  char line[96];
  std::snprintf(line, sizeof line, "crash %ld %08lX at %p", CurrentInput.load(),
                static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                info->ExceptionRecord->ExceptionAddress);
  Write(line);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// A stack overflow is reported at its first chance, with the little stack
// that is left: Wine does not pass it on to the unhandled-exception filter.
LONG WINAPI OnStackOverflow(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  static char line[64];
  const long input = CurrentInput.load();
  int n = 0;
  for (const char* p = "crash "; *p; ++p) line[n++] = *p;
  char digits[24];
  int d = 0;
  for (long v = input < 0 ? 0 : input; d == 0 || v > 0; v /= 10) digits[d++] = char('0' + v % 10);
  while (d > 0) line[n++] = digits[--d];
  for (const char* p = " C00000FD\n"; *p; ++p) line[n++] = *p;
  DWORD written = 0;
  WriteFile(Results, line, static_cast<DWORD>(n), &written, nullptr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_CONTINUE_SEARCH;
}

struct WatchLimits {
  ULONGLONG LimitMs;
  SIZE_T MemoryBytes;
};

// The memory the process uses now, or the most it used so far (Wine reports
// the pages in use as the working set).
SIZE_T MemoryUsed(bool peak) {
  PROCESS_MEMORY_COUNTERS c{};
  GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
  const SIZE_T pages = peak ? c.PeakPagefileUsage : c.PagefileUsage;
  const SIZE_T set = peak ? c.PeakWorkingSetSize : c.WorkingSetSize;
  return pages > set ? pages : set;
}

// The bytes of the files in the current folder, the input's own: a reader
// that writes far past the end of a file fills the disk.
ULONGLONG FolderBytes() {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA("*", &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  ULONGLONG bytes = 0;
  do {
    bytes += (ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return bytes;
}

// Ends the process when an input runs past the time limit, the process
// takes more memory than allowed, or the input's folder grows past that
// much (reported as memory, with "disk" before the size).
DWORD WINAPI Watchdog(void* param) {
  const WatchLimits limits = *static_cast<WatchLimits*>(param);
  for (;;) {
    Sleep(50);
    const long input = CurrentInput.load();
    if (input < 0) continue;
    const SIZE_T used = MemoryUsed(false);
    if (used > limits.MemoryBytes) {
      Write("memory " + std::to_string(input) + " " + std::to_string(used));
      TerminateProcess(GetCurrentProcess(), 4);
    }
    const ULONGLONG written = FolderBytes();
    if (written > limits.MemoryBytes && CurrentInput.load() == input) {
      Write("memory " + std::to_string(input) + " disk " + std::to_string(written));
      TerminateProcess(GetCurrentProcess(), 4);
    }
    if (GetTickCount64() - InputStarted.load() > limits.LimitMs && CurrentInput.load() == input) {
      Write("hang " + std::to_string(input));
      TerminateProcess(GetCurrentProcess(), 5);
    }
  }
}

std::string ReadWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ends of the loader and the compiler become exceptions.
struct Stopped {
  int ExitCode;
};

void ThrowLoaderStop(const std::string&, const std::string&, int exitCode) {
  throw Stopped{exitCode};
}

void ThrowCompilerEnd(int exitCode) { throw Stopped{exitCode}; }

void ClearProgram() {
  ProgramLines.assign(1, std::string());
  LineDebugInfo.assign(1, Tdebuginfo{});
  LineCount = 0;
  NoteProgramLinesChanged();
  ErrorNumber = 0;
  ErrorText.clear();
  ClearListItems();
}

std::string ReadSource(const std::string& name) {
  ResetSourceReader();
  LoadStop stop;
  if (!ReadMainSource(name, name, stop)) return "load stop";
  DecideConditionalSections();
  return "lines " + std::to_string(LineCount) + ", error " + std::to_string(ErrorNumber);
}

std::string LoadCode(const std::string& bytes) {
  try {
    ReadCodeProgram(bytes, 0);
  } catch (const Stopped& stop) {
    return "loader stop " + std::to_string(stop.ExitCode);
  }
  return "lines " + std::to_string(LineCount);
}

// The compiled code of the source file; false when the compiler ended.
bool CompileFile(const std::string& name, std::string& code, std::string& outcome) {
  Compiler::ResetCompilerState();
  Compiler::ConsoleMode = true;
  Compiler::CurrentFileName = name;
  try {
    code = Compiler::CompileSourceText(ReadWhole(name), nullptr,
                                       [](int bound) { return 0x5A % bound; });
  } catch (const Stopped& stop) {
    Compiler::ResetCompilerState();
    outcome = "compiler end " + std::to_string(stop.ExitCode);
    return false;
  }
  Compiler::ResetCompilerState();
  ClearProgram();
  return true;
}

std::string Compile(const std::string& name) {
  std::string code, outcome;
  if (!CompileFile(name, code, outcome)) return outcome;
  return "compiled, " + LoadCode(code);
}

std::string CompileSeed(const std::string& name) {
  std::string code, outcome;
  if (!CompileFile(name, code, outcome)) return outcome;
  const size_t dot = name.rfind('.');
  std::ofstream(name.substr(0, dot) + ".tmc", std::ios::binary) << code;
  return "compiled";
}

std::string ListRes(const std::string& name) {
  const std::string image = ReadWhole(name);
  const bool listed = ListResImageResources(reinterpret_cast<const uint8_t*>(image.data()),
                                            image.size(), 0, nullptr);
  return listed ? "listed" : "no image";
}

class Lines final : public MemoLines {
 public:
  void Clear() override { items.clear(); }
  void Add(const std::string& line) override { items.push_back(line); }
  int32_t Count() const override { return static_cast<int32_t>(items.size()); }
  std::string Get(int32_t i) const override { return items[static_cast<size_t>(i)]; }
  std::vector<std::string> items;
};

// Reads every field of the current record, memos included.
void ReadRecord(DbfTable& table) {
  for (int32_t f = 1; f <= table.FieldCount(); ++f) {
    const std::string text = table.GetFieldByNumber(f);
    const char type = table.Field(f).Type;
    if (type == 'N') table.GetNumberField(f);
    if (type == 'M' && table.HasMemo()) {
      Lines memo;
      ReadMemo(table, text, memo);
      MeasureMemo(table, text);
    }
  }
}

// Steps forwards from the first record, a bounded number of moves.
void StepThrough(DbfTable& table) {
  table.GoRecord(GoFirst);
  for (int i = 0; i < 100 && !table.AtEnd() && table.CurrentRecord() > 0; ++i) table.GoRecord(GoNext);
}

// Writes through the table as programs do: a record appended, an index made
// over the first character field (long fields and many equal keys reach the
// index's splits and insertions), walked and searched, a record deleted and
// the table packed with the index open, which rebuilds it.
void WriteThrough(DbfTable& table) {
  table.BlankRecord();
  table.AppendRecord();
  int32_t field = 0;
  for (int32_t f = 1; f <= table.FieldCount() && field == 0; ++f)
    if (table.Field(f).Type == 'C') field = f;
  if (field > 0) table.CreateIndex(table.Field(field).Name, "FZINDEX");
  StepThrough(table);
  table.FindKey("A");
  table.GoRecord(2);
  table.MarkDeleted();
  table.PackTable();
  StepThrough(table);
}

// Walks the table forwards and backwards (through the index when it opens),
// by record number and by key. Moves are bounded, so a cycle in a damaged
// index is no hang of the walk itself.
std::string WalkTable(const std::string& name) {
  DbRecordError(0, "");
  DbfTable table(name);
  if (!table.Ok()) return "no table, error " + std::to_string(DbError);
  table.OpenTableFiles();
  const std::string index = DbfReplaceExtension(name, ".NDX");
  if (GetFileAttributesA(index.c_str()) != INVALID_FILE_ATTRIBUTES) table.OpenIndexList(index);
  int32_t moves = 0;
  table.GoRecord(GoFirst);
  for (; moves < 2000 && !table.AtEnd() && table.CurrentRecord() > 0; ++moves) {
    ReadRecord(table);
    table.GoRecord(GoNext);
  }
  table.GoRecord(GoLast);
  for (int i = 0; i < 50 && !table.AtEnd() && table.CurrentRecord() > 0; ++i) {
    ReadRecord(table);
    table.GoRecord(GoPrevious);
  }
  for (const char* key : {"A", "Anna", "Z", "", "100", "-5"}) table.FindKey(key);
  for (int32_t n = 1; n <= table.RecordCount() && n <= 300; ++n) {
    table.GoRecord(n);
    ReadRecord(table);
  }
  table.GoRecord(table.RecordCount() + 1);
  table.GoRecord(0);
  const int32_t walked = DbError;
  WriteThrough(table);
  const int32_t count = table.RecordCount();
  table.CloseIndexes();
  table.CloseTable();
  return "records " + std::to_string(count) + ", moves " + std::to_string(moves) + ", error " +
         std::to_string(walked) + ", after writes " + std::to_string(DbError);
}

// A TMGL file read as a model text and as a data file; the data file of
// what was read is built as OGL.SAVETMGLDATA would write it.
std::string ReadTmgl(const std::string& name) {
  const std::string bytes = ReadWhole(name);
  const std::vector<unsigned char> data(bytes.begin(), bytes.end());
  std::string outcome;
  TTmglObject model, binary;
  const TTmglReadResult m = ParseTmglModel(TmglModelLines(data), model);
  outcome = "model " + std::to_string(m.Error) + " line " + std::to_string(m.Line);
  if (m.Error == 0) outcome += " built " + std::to_string(BuildTmglData(model).size());
  const TTmglReadResult d = ParseTmglData(data, binary);
  outcome += ", data " + std::to_string(d.Error);
  if (d.Error == 0) outcome += " built " + std::to_string(BuildTmglData(binary).size());
  return outcome;
}

// Recursion without a bound the compiler can see: a stack overflow.
int Recurse(int depth, const std::string& what) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  if (what.empty()) return pad[0];
  return Recurse(depth + 1, what) + pad[0];
}

std::string Probe(const std::string& name) {
  const std::string what = ReadWhole(name);
  if (what == "access") *static_cast<volatile int*>(nullptr) = 1;
  if (what == "stack") return std::to_string(Recurse(0, what));
  if (what == "exit") ExitProcess(0);
  if (what == "throw") throw std::runtime_error("probe");
  if (what == "loop") {
    volatile bool running = true;
    while (running) {
    }
  }
  if (what == "memory") {
    for (;;) {
      char* block = static_cast<char*>(VirtualAlloc(nullptr, 64 << 20, MEM_COMMIT, PAGE_READWRITE));
      if (!block) Sleep(10000);
      for (size_t i = 0; block && i < (size_t(64) << 20); i += 4096) block[i] = 1;
    }
  }
  if (what == "counters") {
    char* block = static_cast<char*>(VirtualAlloc(nullptr, 64 << 20, MEM_COMMIT, PAGE_READWRITE));
    for (size_t i = 0; block && i < (size_t(64) << 20); i += 4096) block[i] = 1;
    PROCESS_MEMORY_COUNTERS_EX c{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof c);
    return std::to_string(c.PagefileUsage) + " " + std::to_string(c.WorkingSetSize) + " " +
           std::to_string(c.PrivateUsage) + " " + std::to_string(block != nullptr);
  }
  return "read " + what;
}

std::string RunReader(const std::string& reader, const std::string& name) {
  ClearProgram();
  if (reader == "probe") return Probe(name);
  if (reader == "source") return ReadSource(name);
  if (reader == "compile") return Compile(name);
  if (reader == "seedcode") return CompileSeed(name);
  if (reader == "code") return LoadCode(ReadWhole(name));
  if (reader == "res") return ListRes(name);
  if (reader == "tmgl") return ReadTmgl(name);
  return WalkTable(name);
}

// The seed tables of the dBase readers: names with memos and a character
// index, numbers with a numeric index over several index pages, a table of
// texts with an index over a joined key, one with a 255-character field,
// and 12,000 records with one key value.
bool WriteDbaseSeeds(const std::string& folder) {
  const std::string dir = folder + "\\";
  struct Spec {
    const char* Name;
    const char* Definition;
    const char* Index;
    int Rows;
    bool Equal;  // every character field holds one text
  };
  const Spec specs[] = {
      {"KUNDEN", "NAME;C;12;0\nPREIS;N;9;2\nAKTIV;L;;\nDATUM;D;;\nNOTIZ;M;;\n", "NAME", 25, false},
      {"ZAHLEN", "NR;N;6;0\nTEXT;C;30;0\n", "NR", 400, false},
      {"TEXTE", "VORNAME;C;10;0\nNACHNAME;C;14;0\nINFO;M;;\n", "NACHNAME+VORNAME", 25, false},
      {"LANG", "TEXT;C;255;0\nNR;N;5;0\n", "NR", 20, false},
      {"GLEICH", "NAME;C;10;0\n", "NAME", 12000, true},
  };
  for (const Spec& spec : specs) {
    std::ofstream(dir + spec.Name + ".def", std::ios::binary) << spec.Definition;
    if (!CreateTableFromDefinition(dir + spec.Name + ".def", dir + spec.Name)) return false;
    DeleteFileA((dir + spec.Name + ".def").c_str());
    DbfTable table(dir + spec.Name);
    if (!table.Ok()) return false;
    table.OpenTableFiles();
    for (int r = 0; r < spec.Rows; ++r) {
      table.BlankRecord();
      const std::string word = spec.Equal ? std::string("GLEICH")
                                          : std::string(1, char('A' + (r * 7) % 26)) + "name" + std::to_string(r);
      for (int32_t f = 1; f <= table.FieldCount(); ++f) {
        switch (table.Field(f).Type) {
          case 'C': table.PutFieldByNumber(f, word); break;
          case 'N': table.PutNumberField(f, (r * 37) % 1000 - 100 + (f == 2 ? 0.25 : 0)); break;
          case 'L': table.PutFieldByNumber(f, r % 3 ? "T" : "F"); break;
          case 'D': table.PutFieldByNumber(f, "2008122" + std::to_string(r % 10)); break;
          case 'M':
            if (r % 4 != 1) {
              Lines memo;
              for (int i = 0; i < 1 + r * 3; ++i) memo.items.push_back(word + " memo " + std::to_string(i));
              MeasureMemo(table, "");
              table.PutFieldByNumber(f, WriteMemo(table, memo));
            }
            break;
        }
      }
      table.AppendRecord();
    }
    table.GoRecord(3);
    table.MarkDeleted();
    table.CreateIndex(spec.Index, dir + spec.Name);
    table.CloseIndexes();
    table.CloseTable();
    if (DbError != 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  if (argc == 3 && std::string(argv[1]) == "--dbase-seeds") return WriteDbaseSeeds(argv[2]) ? 0 : 1;
  if (argc < 4) {
    std::fprintf(stderr, "usage: tmfuzz READER LIST RESULTS [LIMIT_SECONDS [MEMORY_MB]]\n");
    return 2;
  }
  const std::string reader = argv[1];
  Results = CreateFileA(argv[3], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Results == INVALID_HANDLE_VALUE) return 2;
  static WatchLimits limits{static_cast<ULONGLONG>((argc > 4 ? std::atof(argv[4]) : 10) * 1000),
                            static_cast<SIZE_T>(argc > 5 ? std::atoll(argv[5]) : 2048) << 20};
  SetUnhandledExceptionFilter(OnUnhandled);
  AddVectoredExceptionHandler(1, OnStackOverflow);
  CloseHandle(CreateThread(nullptr, 0, Watchdog, &limits, 0, nullptr));

  // Problems of the program text are only recorded, the loader's and the
  // compiler's ends come back here, the compiler's console text goes nowhere.
  InstallUpcalls();
  Settings.ErrorLevel = -3;
  LoaderStop = ThrowLoaderStop;
  Compiler::EndCompiler = ThrowCompilerEnd;
  Compiler::ConsoleOutput = [](const std::string&) {};

  char home[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, home);
  std::ifstream list(argv[2]);
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    long number = -1;
    std::string folder, name;
    if (!(fields >> number >> folder >> name)) continue;
    SetCurrentDirectoryA((std::string(home) + "\\" + folder).c_str());
    Write("start " + std::to_string(number));
    InputStarted = GetTickCount64();
    CurrentInput = number;
    std::string outcome;
    const bool belowLimit = MemoryUsed(true) <= limits.MemoryBytes;
    try {
      outcome = RunReader(reader, name);
    } catch (const Stopped& stop) {
      outcome = "stopped " + std::to_string(stop.ExitCode);
    } catch (const std::exception& e) {
      outcome = std::string("exception ") + e.what();
    } catch (...) {
      outcome = "exception";
    }
    const SIZE_T peak = MemoryUsed(true);
    if (belowLimit && peak > limits.MemoryBytes) {
      Write("memory " + std::to_string(number) + " " + std::to_string(peak));
      TerminateProcess(GetCurrentProcess(), 4);
    }
    CurrentInput = -1;
    Settings.ErrorLevel = -3;
    for (char& c : outcome) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    Write("done " + std::to_string(number) + " " + outcome);
  }
  Write("end");
  CloseHandle(Results);
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}
