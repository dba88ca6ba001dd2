// Small Windows helpers that handlers share: date/time pickers, OEM/ANSI
// conversion, file sizes and base names, the bytes waiting at the serial
// port, and the HTML help entry.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Replace the date (or the time) of a date/time picker, keeping the rest.
void SetPickerDate(HWND picker, int32_t year, int32_t month, int32_t day);
void SetPickerTime(HWND picker, int32_t hour, int32_t minute, int32_t second);

// Texts of at most 32767 characters converted between the ANSI and OEM code
// pages.
std::string AnsiToOemText(const std::string& text);
std::string OemToAnsiText(const std::string& text);

// Size of the first file the directory search finds for the name (wildcards
// allowed, any attributes); -1 when none.
int64_t GetFileSizeByName(const std::string& name);

// The file-name part of a path without its last extension.
std::string GetBaseFileName(const std::string& path);

// Bytes in the input queue of the serial port (by the system's
// communications-error query, which also clears the port's error flags); 0
// for the failure value of an open and when the query fails. Without an
// argument: of the last opened serial port.
int32_t GetCommBytesWaiting(HANDLE port);
int32_t GetCommBytesWaiting();

// The handle of the last opened serial port; -1 when none.
extern int64_t LastComHandle;

// The user's profile and application data folders, trimmed, each with a
// backslash appended.
std::string UserProfileFolder();
std::string AppDataFolder();

// HtmlHelpA of hhctrl.ocx (loaded on first use); 0 when it is missing.
HWND CallHtmlHelp(HWND window, const std::string& file, UINT command, DWORD_PTR data);
