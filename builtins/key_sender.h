// The key sender: types a text into the window with the keyboard focus as
// if the user pressed the keys, with named keys in braces ({ENTER},
// {LEFT 5}), the modifier prefixes "+" (Shift), "^" (Ctrl) and "%" (Alt)
// and groups in brackets. Keys are synthesised with keybd_event; the
// program's own messages are pumped after every key so that its windows
// receive them too.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Brings the window (else the foreground window) to the front and sends the
// text. The wait flag is passed on and not used.
void SendKeysToWindow(HWND window, const std::string& text, int32_t wait);

// Sends the text key by key to the input window.
void SendKeyString(HWND window, const std::string& text, int32_t wait);

// The virtual-key code of a key name in braces (ignoring case); 0 when it is
// not one.
int32_t KeyNameToCode(const std::string& name);

// The input window: the interpreter's focus window, else the foreground
// window's first descendant whose class begins with "Edit" when it is
// enabled, else the foreground window.
HWND FindInputWindow(HWND window);
