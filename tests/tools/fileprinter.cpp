// Test helper: adds a PostScript printer that prints to a file (Wine's
// PostScript driver with the given PPD file) and makes it the default
// printer, or removes it again.
//   fileprinter add NAME PPDFILE OUTPUTFILE
//   fileprinter remove NAME
//   fileprinter glyphs PSFILE TEXTFILE
// The last writes what a printed PostScript file shows as text lines: its
// title, then each page's glyphs (the driver draws text as "/T glyphshow",
// one glyph a line) joined into one line per page.
// Wine's spooler writes a job to the file its port names (a port "FILE:"
// becomes a file of that name in the working directory), so the port is the
// output file's name on the host.
// Exit code 0 on success, else the failing step's number.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring Wide(const char* s) {
  std::wstring w(MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, s, -1, w.data(), int(w.size()));
  w.resize(w.size() - 1);
  return w;
}

// The host's name of a file, which Wine's spooler writes to.
std::wstring HostFileName(const std::wstring& file) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  auto toUnix = reinterpret_cast<ToUnix>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
  wchar_t full[MAX_PATH] = {};
  GetFullPathNameW(file.c_str(), MAX_PATH, full, nullptr);
  char* unix = toUnix ? toUnix(full) : nullptr;
  if (!unix) return full;
  std::wstring result(unix, unix + strlen(unix));
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

int Add(const std::wstring& name, const std::wstring& ppd, const std::wstring& output) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  std::wstring driverPath = std::wstring(system) + L"\\wineps.drv";
  std::wstring driverName = name + L" Driver";
  // The driver reads its PPD file from the printer-driver folder (version 3).
  wchar_t folder[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder),
                                  sizeof folder, &needed))
    return 7;
  const wchar_t* base = wcsrchr(ppd.c_str(), L'\\');
  const wchar_t* slash = wcsrchr(ppd.c_str(), L'/');
  if (!base || (slash && slash > base)) base = slash;
  const std::wstring ppdName = base ? base + 1 : ppd;
  std::wstring versionFolder = std::wstring(folder) + L"\\3";
  CreateDirectoryW(versionFolder.c_str(), nullptr);
  std::wstring placed = versionFolder + L"\\" + ppdName;
  if (!CopyFileW(ppd.c_str(), placed.c_str(), FALSE)) return 8;
  CopyFileW(ppd.c_str(), (std::wstring(folder) + L"\\" + ppdName).c_str(), FALSE);
  wchar_t* fullPpd = placed.data();
  DRIVER_INFO_3W driver = {};
  driver.cVersion = 3;
  driver.pName = driverName.data();
  driver.pDriverPath = driverPath.data();
  driver.pDataFile = fullPpd;
  driver.pConfigFile = driverPath.data();
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES)) return 2;
  PRINTER_INFO_2W printer = {};
  std::wstring port = HostFileName(output);
  std::wstring processor = L"WinPrint", datatype = L"RAW";
  printer.pPrinterName = const_cast<wchar_t*>(name.c_str());
  printer.pPortName = port.data();
  printer.pDriverName = driverName.data();
  printer.pPrintProcessor = processor.data();
  printer.pDatatype = datatype.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  if (!h) return 3;
  ClosePrinter(h);
  if (!SetDefaultPrinterW(name.c_str())) return 4;
  return 0;
}

int Remove(const std::wstring& name) {
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &h, &access)) return 5;
  const BOOL ok = DeletePrinter(h);
  ClosePrinter(h);
  WriteProfileStringW(L"windows", L"device", nullptr);
  return ok ? 0 : 6;
}

int Glyphs(const char* psFile, const char* textFile) {
  FILE* in = fopen(psFile, "rb");
  if (!in) return 9;
  std::string out, page, line;
  auto flush = [&] {
    if (!page.empty()) out += page + "\r\n";
    page.clear();
  };
  int c;
  do {
    c = fgetc(in);
    if (c != '\n' && c != EOF) {
      if (c != '\r') line += char(c);
      continue;
    }
    const std::string show = " glyphshow";
    if (line.rfind("%%Title: ", 0) == 0) {
      out += line.substr(9) + "\r\n";
    } else if (line.rfind("%%Page:", 0) == 0) {
      flush();
    } else if (line.size() > show.size() + 1 && line[0] == '/' &&
               line.compare(line.size() - show.size(), show.size(), show) == 0) {
      const std::string name = line.substr(1, line.size() - show.size() - 1);
      page += name.size() == 1 ? name : "?";
    }
    line.clear();
  } while (c != EOF);
  flush();
  fclose(in);
  FILE* f = fopen(textFile, "wb");
  if (!f) return 10;
  fwrite(out.data(), 1, out.size(), f);
  fclose(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "add")
    return Add(Wide(argv[2]), Wide(argv[3]), Wide(argv[4]));
  if (argc >= 3 && std::string(argv[1]) == "remove") return Remove(Wide(argv[2]));
  if (argc >= 4 && std::string(argv[1]) == "glyphs") return Glyphs(argv[2], argv[3]);
  return 1;
}
