// Date/time pickers, OEM texts, file queries, the serial port queue and the
// HTML help entry.
#include "builtins/system_helpers.h"

#include <commctrl.h>
#include <shlobj.h>

#include "core/text_helpers.h"

// Thin wrappers over Win32 calls that turn a failure into a plain value such as -1, 0 or a null
// window. The picker setters read the control's whole SYSTEMTIME, overwrite three members and send
// it back. The queue query without an argument hands LastComHandle to the overload that takes a
// handle; the starting value -1 equals INVALID_HANDLE_VALUE there, so the answer is 0 until a port
// is stored.
int64_t LastComHandle = -1;

namespace {

constexpr size_t MaxConvertedText = 32767;

SYSTEMTIME PickerTime(HWND picker) {
  SYSTEMTIME time{};
  SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  return time;
}

void SetPickerSystemTime(HWND picker, const SYSTEMTIME& time) {
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// When the folder can't be resolved the buffer is emptied, so the result is a lone backslash and
// not an empty text.
std::string ShellFolder(int folder) {
  char buffer[MAX_PATH + 1] = {};
  if (SHGetFolderPathA(nullptr, folder, nullptr, 0, buffer) != S_OK) buffer[0] = 0;
  return Trim(buffer) + "\\";
}

}  // namespace

std::string UserProfileFolder() { return ShellFolder(CSIDL_PROFILE); }
std::string AppDataFolder() { return ShellFolder(CSIDL_APPDATA); }

void SetPickerDate(HWND picker, int32_t year, int32_t month, int32_t day) {
  SYSTEMTIME time = PickerTime(picker);
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  SetPickerSystemTime(picker, time);
}

void SetPickerTime(HWND picker, int32_t hour, int32_t minute, int32_t second) {
  SYSTEMTIME time = PickerTime(picker);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  SetPickerSystemTime(picker, time);
}

std::string AnsiToOemText(const std::string& text) {
  std::string out = text.substr(0, MaxConvertedText);
  // Converts in place, which the ANSI form of this call permits. The explicit length carries the
  // conversion past embedded zero bytes.
  if (!out.empty()) CharToOemBuffA(out.c_str(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

std::string OemToAnsiText(const std::string& text) {
  std::string out = text.substr(0, MaxConvertedText);
  if (!out.empty()) OemToCharBuffA(out.c_str(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

int64_t GetFileSizeByName(const std::string& name) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return -1;
  FindClose(search);
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 0 give 4294967296.
  return (int64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

std::string GetBaseFileName(const std::string& path) {
  // The colon counts as a separator too, so "C:notes.txt" gives "notes".
  const size_t cut = path.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  const size_t dot = name.rfind('.');
  // Only the last dot cuts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

int32_t GetCommBytesWaiting() {
  return GetCommBytesWaiting(reinterpret_cast<HANDLE>(static_cast<intptr_t>(LastComHandle)));
}

int32_t GetCommBytesWaiting(HANDLE port) {
  if (port == INVALID_HANDLE_VALUE || port == nullptr) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port, &errors, &status)) return 0;
  return static_cast<int32_t>(status.cbInQue);
}

HWND CallHtmlHelp(HWND window, const std::string& file, UINT command, DWORD_PTR data) {
  using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
  static HtmlHelpFn htmlHelp = nullptr;
  // A failed lookup leaves the pointer null and is tried again on the next call. The library stays
  // loaded because the kept pointer leads into it.
  if (!htmlHelp) {
    if (HMODULE library = LoadLibraryA("hhctrl.ocx"))
      htmlHelp = reinterpret_cast<HtmlHelpFn>(GetProcAddress(library, "HtmlHelpA"));
  }
  return htmlHelp ? htmlHelp(window, file.c_str(), command, data) : nullptr;
}
