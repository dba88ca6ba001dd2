// The four fixed procedures that receive the messages of every window the
// system makes for a program: MainWndProc and MainDialogModeWndProc (class
// "FENSTER"), DialogClassWndProc (class "DIALOG") and ProgramDialogProc (the
// dialogs of CREATE.DIALOG and the dBase dialogs). They record messages in the
// capture variables, feed the key event buffer and answer user messages.
#pragma once
#include <windows.h>

#include <cstdint>

// Window extra bytes that DefDlgProc needs in a window of a dialog-managed
// class (the 64-bit dialog manager keeps three pointers there).
constexpr int DialogWindowExtraBytes = sizeof(LONG_PTR) == 8 ? 48 : DLGWINDOWEXTRA;

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MainDialogModeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DialogClassWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ProgramDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class "DIALOG" (PrepareWindowClasses does so once).
void RegisterDialogWindowClass();

// Handlers shared by the procedures.
void OnCommand(WPARAM wParam, LPARAM lParam);
void OnParentNotify(WPARAM event, int x, int y);
void OnDialogParentNotify(WPARAM event, int x, int y);
void OnNotify(HWND window, WPARAM wParam, LPARAM lParam);
void HandleScrollBarControl(HWND scrollBar, int code, int position);

// The command handling of the dialog-style procedures; they differ in how a
// click (high word 0) is taken.
enum class DialogCommandStyle { MainDialogMode, ProgramDialog, DialogClass };
void OnDialogCommand(DialogCommandStyle style, WPARAM wParam, LPARAM lParam);
