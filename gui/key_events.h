// The key event buffer: a short queue of input event codes (typed characters
// and the events 1 to 5, 13 and 255) that the window procedures and the
// message pump fill and the line reader and wait statements consume, and the
// line reader itself.
#pragma once
#include <cstdint>

constexpr int KeyBufferSize = 64;
extern uint8_t KeyBuffer[KeyBufferSize];
extern int16_t KeyBufferCount;  // codes waiting, oldest first
extern uint8_t LastKeyChar;     // last code stored; 0 = none since the last reset
extern uint8_t LastKeyDown;     // virtual key of the last WM_KEYDOWN
extern bool HelpKeyPressed;     // the last code was F1 (5) while waiting for input
extern bool CheckEofChar;       // the line reader also ends at Ctrl-Z

// Stores an event code (0 is stored as 1); dropped when 64 are waiting.
void StoreKeyEvent(int32_t code);
bool KeyAvailable();
bool CharWasTyped();
bool KeyDownWasSeen();
// Empties the buffer and switches the Ctrl-Z check on (end of every wait).
void ResetKeyBuffer();
// Takes the oldest code, pumping messages with the caret shown until one
// arrives.
uint8_t ReadKeyChar();
// Reads one line into buffer (size bytes, at least 3), echoing it on the text
// screen; returns the number of bytes stored: the text and 13 10, or the text
// and 26.
int32_t ReadTextLine(char* buffer, int32_t size);
