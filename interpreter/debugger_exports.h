// The six functions that the interpreter exports for an outside debugging
// tool running code inside its process (interpreter/tolmic.def gives the
// names and ordinals). They answer only while the debug mode is on (above 0).
#pragma once
#include <cstdint>

// Name of the engine that DebugFileName reports: "Interpreter" here; the
// runtime sets "Runtime".
extern const char* DebugEngineName;

extern "C" {
// The index in the program lines of the statement being run; 0 when off.
int32_t __stdcall DebugLine();
// The engine name; the empty text when off.
const char* __stdcall DebugFileName();
// The engine name as a short text (length byte and up to 255 characters)
// into a buffer of 256 bytes; empty when off.
void __stdcall SDebugFileName(unsigned char* result);
// The variable information for a NUL-terminated list of names, NUL-
// terminated in a buffer that stays valid until the next call; null when off.
const char* __stdcall DebugVarInfo(const char* names);
// The same for a short text of names, cut to 255 characters, as a short text.
void __stdcall SDebugVarInfo(unsigned char* result, const unsigned char* names);
// Sets the debug mode while it is on and returns the previous one; the trace
// is on afterwards exactly when the mode is 2.
int32_t __stdcall DebugSetMode(int32_t mode);
}
