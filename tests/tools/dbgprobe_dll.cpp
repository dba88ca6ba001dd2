// Test-only library that dbgprobe.exe loads into a running TOLMIC process:
// an outside debugging tool's view of the interpreter. Its two thread
// functions call the interpreter's exported debugger functions, found by name
// and by ordinal in the process's main module, and append what they answer to
// "probe.txt" in the current directory.
#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <string>

namespace {

using LineFn = int32_t(__stdcall*)();
using FileNameFn = const char*(__stdcall*)();
using SFileNameFn = void(__stdcall*)(unsigned char*);
using VarInfoFn = const char*(__stdcall*)(const char*);
using SVarInfoFn = void(__stdcall*)(unsigned char*, const unsigned char*);
using SetModeFn = int32_t(__stdcall*)(int32_t);

struct Exports {
  LineFn DebugLine;
  FileNameFn DebugFileName;
  SFileNameFn SDebugFileName;
  VarInfoFn DebugVarInfo;
  SVarInfoFn SDebugVarInfo;
  SetModeFn DebugSetMode;
  bool OrdinalsMatch;
};

Exports Find() {
  HMODULE exe = GetModuleHandleA(nullptr);
  auto byName = [&](const char* name) { return GetProcAddress(exe, name); };
  auto byOrdinal = [&](int n) { return GetProcAddress(exe, MAKEINTRESOURCEA(n)); };
  Exports e;
  e.DebugLine = reinterpret_cast<LineFn>(byName("DebugLine"));
  e.DebugFileName = reinterpret_cast<FileNameFn>(byName("DebugFileName"));
  e.SDebugFileName = reinterpret_cast<SFileNameFn>(byName("SDebugFileName"));
  e.DebugVarInfo = reinterpret_cast<VarInfoFn>(byName("DebugVarInfo"));
  e.SDebugVarInfo = reinterpret_cast<SVarInfoFn>(byName("SDebugVarInfo"));
  e.DebugSetMode = reinterpret_cast<SetModeFn>(byName("DebugSetMode"));
  e.OrdinalsMatch = byOrdinal(1) == byName("DebugVarInfo") &&
                    byOrdinal(2) == byName("DebugFileName") &&
                    byOrdinal(3) == byName("DebugSetMode") &&
                    byOrdinal(4) == byName("SDebugVarInfo") &&
                    byOrdinal(5) == byName("SDebugFileName") &&
                    byOrdinal(6) == byName("DebugLine") && byName("DebugLine") != nullptr;
  return e;
}

// CR shown as "|" so that one answer stays on one line.
std::string Show(const char* text) {
  if (!text) return "null";
  std::string s = "[";
  for (const char* p = text; *p; ++p) s += *p == '\r' ? '|' : *p;
  return s + "]";
}

std::string ShowShort(const unsigned char* text) {
  return Show(std::string(reinterpret_cast<const char*>(text + 1), text[0]).c_str());
}

void Append(const std::string& line) {
  FILE* f = std::fopen("probe.txt", "ab");
  if (!f) return;
  std::fputs((line + "\r\n").c_str(), f);
  std::fclose(f);
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI ProbeLine(LPVOID) {
  const Exports e = Find();
  return e.DebugLine ? static_cast<DWORD>(e.DebugLine()) : 0xFFFFFFFF;
}

// Step 0 and 1: every answer, then DebugSetMode(2). Step 2: DebugSetMode(0),
// the line afterwards and DebugSetMode(1).
extern "C" __declspec(dllexport) DWORD WINAPI ProbeStep(LPVOID param) {
  const int step = static_cast<int>(reinterpret_cast<intptr_t>(param));
  const Exports e = Find();
  if (!e.DebugLine || !e.DebugSetMode) {
    Append("exports missing");
    return 1;
  }
  std::string line = std::to_string(step) + ": line=" + std::to_string(e.DebugLine());
  if (step < 2) {
    unsigned char buffer[256] = {};
    const unsigned char names[] = "\x0Bs$, a%, n%";
    line += " file=" + Show(e.DebugFileName());
    e.SDebugFileName(buffer);
    line += " sfile=" + ShowShort(buffer);
    line += " var=" + Show(e.DebugVarInfo("a%, s$, feld[], fehlt%"));
    e.SDebugVarInfo(buffer, names);
    line += " svar=" + ShowShort(buffer);
    line += std::string(" ordinals=") + (e.OrdinalsMatch ? "ok" : "wrong");
    line += " set2=" + std::to_string(e.DebugSetMode(2));
  } else {
    line += " set0=" + std::to_string(e.DebugSetMode(0));
    line += " line=" + std::to_string(e.DebugLine());
    line += " set1=" + std::to_string(e.DebugSetMode(1));
  }
  Append(line);
  return 0;
}
