// Loading a rich edit control from a file and saving its content to one, as
// plain text or RTF, through the control's own stream messages; and the four
// fixed entry points that make the same operations callable from native code
// (&OPENRTF, &OPENTEXT, &SAVERTF, &SAVETEXT).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// True when the handle is a window that answers EM_GETOPTIONS with a
// non-zero value.
bool IsRichEdit(HWND window);
// format SF_TEXT or SF_RTF. 0 on success, 87 when the window is no rich edit
// control, else the system's last error code.
int32_t StreamInRichEdit(HWND window, const std::string& fileName, UINT format);
int32_t StreamOutRichEdit(HWND window, const std::string& fileName, UINT format);

// The entry points' addresses.
extern int64_t OpenRtfAddress, OpenTextAddress, SaveRtfAddress, SaveTextAddress;
