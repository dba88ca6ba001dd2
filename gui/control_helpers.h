// What the control functions share: window handles as programs pass them,
// the new-handle result, the control-id counter with the dialog font, the
// reader of list-box and combo-box items, and the check of a handle's
// window kind that raises error 280.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct TFunctionCall;

// A window handle from a program's value: its low 32 bits, sign-extended.
inline HWND WindowFromValue(int64_t value) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}

// The value a program sees for a window or GDI handle: 64-bit, upper half 0.
inline int64_t WindowValue(const void* handle) {
  return static_cast<int64_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
}

// Reads the next argument as a window handle.
HWND ReadWindowArg(TFunctionCall& call, char terminator);

// Leaves the handle as the function's value (type 5).
void SetWindowResult(const void* handle);

// The id for the next control; the counter advances by one.
int32_t TakeControlId();

// An edit-like control made at (0, 0) with size 0, given its sunken edge,
// then moved into place; the next id, the dialog font.
HWND CreateEditTwoStep(const char* cls, const std::string& text, DWORD style, HWND parent, int x,
                       int y, int w, int h);

// WM_SETFONT with the dialog font when SETDIALOGFONT switched it on.
void SendDialogFont(HWND control, bool redraw = true);

// Item `index` of a list box or combo box, whole at any length, in the
// program's ANSI text; the empty text for a bad index or a failed read.
std::string ListBoxItem(HWND box, bool combo, int32_t index);

// Line `index` of an edit field or rich-edit field, at most a control text's
// 32,767 characters; the empty text when nothing is read.
std::string EditLine(HWND edit, int32_t index);

// Raises error 280 "Funktion nicht auf dieses Fensterobjekt anwendbar!".
void RaiseWrongWindowKind();
