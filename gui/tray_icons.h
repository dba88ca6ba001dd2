// Tray icons: the notification-area record the TRAYICON family hands to the
// shell.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <string>

// The message the shell sends to the icon's window for mouse events on it.
constexpr UINT TrayCallbackMessage = 65535;
// The longest tip the first record layout holds; longer tips are cut.
constexpr size_t TrayTipMax = 63;

// The record of the first layout for the icon `id` of `window`, with flags
// and the fields they name: the callback message, the icon, the tip.
NOTIFYICONDATAA MakeTrayIconData(HWND window, int32_t id, UINT flags, HICON icon,
                                 const std::string& tip);
