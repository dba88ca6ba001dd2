// Opening the clipboard, which another program may hold open for a moment
// (a clipboard manager taking its copy of a change does).
#pragma once
#include <windows.h>

// OpenClipboard for the owner window, tried again for up to about a fifth
// of a second while another program holds the clipboard open; false when it
// stays held.
bool OpenClipboardWaiting(HWND owner);
