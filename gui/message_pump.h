// The message pump: empties the thread's message queue once, dispatching
// every waiting message to the window procedures, with hot keys, dialog
// keyboard handling and the rewriting of system keys into commands. WM_QUIT
// ends the process.
#pragma once
#include <windows.h>

#include <cstdint>

extern HACCEL AccelTable;          // the program's hot keys; none until ADDHOTKEY
extern bool SysKeyAsCommand;       // WM_SYSKEYDOWN and WM_SYSCOMMAND arrive as WM_COMMAND
extern bool SysCommandAsCommand;   // WM_SYSCOMMAND arrives as WM_COMMAND

// Dispatches every pending message and returns when none is left; does not
// return at WM_QUIT.
void PumpMessages();
// The pump of the executors between statements: pumps once the system clock
// has moved on since the last time, else does nothing. Asking the system for
// messages costs far more than most statements (tens of microseconds where
// the window system runs out of process), while a tick of the clock is short
// enough that windows, timers and input stay responsive.
void PumpMessagesOncePerTick();
// True when IsDialogMessage took the message: in dialog mode first for
// MainWindow, then for CurrentDialogWindow.
bool HandleDialogMessage(MSG& message);

// Blocks until a message arrives for the thread or 50 ms pass; returns at
// once when one is waiting already. The waits use it in place of polling.
void WaitForMessages();

// The wait of the statements: waits for messages, pumps, and repeats until
// done() holds (tested after each round).
void PumpMessagesUntil(bool (*done)());
