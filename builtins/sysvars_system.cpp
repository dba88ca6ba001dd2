// System variables that ask Windows at the moment they are read: folders,
// the process, the clock, system metrics, the display and the version.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "core/codes/handlers.h"
#include "builtins/path_queries.h"
#include "builtins/process_helpers.h"
#include "builtins/system_helpers.h"
#include "core/system_vars.h"
#include "core/text_helpers.h"

namespace {

// A display information context is made and deleted for every read; the
// value is the product of the capabilities asked for.
int DisplayCaps(int index, int secondIndex = -1) {
  HDC info = CreateICA("Display", nullptr, nullptr, nullptr);
  if (!info) return 0;
  int value = GetDeviceCaps(info, index);
  // The default of -1 skips the product. For the colour depth, 32 bits per pixel times 1 plane
  // gives 32.
  if (secondIndex >= 0) value *= GetDeviceCaps(info, secondIndex);
  DeleteDC(info);
  return value;
}

// The mask lets callers pass a shifted word with higher bits still set.
std::string ByteText(unsigned value) { return std::to_string(value & 0xFF); }

}  // namespace

void SvCurrentDir() { SetSysVarText(CurrentDirectory()); }

// "C:\work" gives "C:", without the backslash.
void SvDrive() { SetSysVarText(CurrentDirectory().substr(0, 2)); }

// Days since 30.12.1899, the time of day as the fraction.
void SvNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME file;
  // This conversion applies no time zone, so the ticks still stand for local time.
  SystemTimeToFileTime(&now, &file);
  const uint64_t ticks = (uint64_t(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  // FILETIME counts steps of 100 ns from 1 January 1601, so a day has 86400 times 10,000,000 of
  // them. Noon on 31.12.1899 is day 109206.5 of that count and gives 1.5.
  constexpr double TicksPerDay = 864000000000.0;
  constexpr double DaysFrom1601To1899 = 109205.0;
  SetSysVarFloat(double(ticks) / TicksPerDay - DaysFrom1601To1899);
}

void SvUserDir() { SetSysVarText(UserProfileFolder()); }
void SvAppDataDir() { SetSysVarText(AppDataFolder()); }

void SvExitCode() { SetSysVarInt(LastProcessExitCode); }
void SvPid() { SetSysVarLong(static_cast<int32_t>(GetCurrentProcessId())); }

void SvWinError() {
  SetSysVarInt(static_cast<int32_t>(GetLastError()));
  // Reading uses the code up: a second read gives 0 unless a call in between has set a new one.
  SetLastError(0);
}

void SvCyMenu() { SetSysVarInt(GetSystemMetrics(SM_CYMENU)); }
void SvCyCaption() { SetSysVarInt(GetSystemMetrics(SM_CYCAPTION)); }

void SvProgDir() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, n);
  const size_t slash = path.rfind('\\');
  // The backslash is kept: "C:\app\run.exe" gives "C:\app\".
  if (slash != std::string::npos) path.resize(slash + 1);
  SetSysVarText(path);
}

void SvTempDir() {
  char buffer[256] = {};
  const DWORD n = GetTempPathA(255, buffer);
  // If the buffer is too small, the call returns the size it needs, not a length; the check then
  // gives an empty text and avoids reading past the buffer.
  SetSysVarText(std::string(buffer, n < 256 ? n : 0));
}

void SvHInstance() {
  SetSysVarHandle(reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr)));
}

// The unsigned millisecond count turns negative here after 2^31 ms, about 24.9 days.
void SvGetTickCount() { SetSysVarLong(static_cast<int32_t>(timeGetTime())); }

void SvDesktop() {
  // Window handles have only 32 significant bits even on 64-bit Windows, so narrowing is harmless;
  // the module handle above is an address and keeps its full width.
  SetSysVarHandle(static_cast<int32_t>(reinterpret_cast<intptr_t>(GetDesktopWindow())));
}

void SvBitsPixel() { SetSysVarInt(DisplayCaps(BITSPIXEL, PLANES)); }
void SvMaxX() { SetSysVarInt(DisplayCaps(HORZRES)); }
void SvMaxY() { SetSysVarInt(DisplayCaps(VERTRES)); }

void SvDosVer() {
  const DWORD high = GetVersion() >> 16;
  // The upper byte comes first here: a high word of 0x0A28 gives "10.40".
  SetSysVarText(ByteText(high >> 8) + "." + ByteText(high));
}

void SvWinVer() {
  const DWORD low = GetVersion() & 0xFFFF;
  // In the low word the major version is the lower byte, so the order is reversed: 0x0206 gives
  // "6.2".
  SetSysVarText(ByteText(low) + "." + ByteText(low >> 8));
}

void SvWinPath() {
  char buffer[151] = {};
  const UINT n = GetWindowsDirectoryA(buffer, 150);
  // A result above 150 is the size needed, not a length, and gives an empty text.
  SetSysVarText(std::string(buffer, n <= 150 ? n : 0));
}

void SvSysPath() {
  char buffer[151] = {};
  const UINT n = GetSystemDirectoryA(buffer, 150);
  SetSysVarText(std::string(buffer, n <= 150 ? n : 0));
}
