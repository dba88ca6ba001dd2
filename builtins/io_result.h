// The pending I/O result of the file layer: one 16-bit code that a failed file
// operation records and that stays until the program reads it with %IORESULT.
// While it is non-zero every operation of the file layer does nothing. Also
// the error code of the directory search functions, which %IORESULT reports
// and clears together with it.
#pragma once
#include <cstdint>

// The codes a program can see in %IORESULT. Failures of the operating system
// (open, create, rename, delete, directory calls) give its own error code, of
// which these are the usual ones; the codes from 100 up are the file layer's.
namespace IoCode {
constexpr uint16_t Ok = 0;
constexpr uint16_t FileNotFound = 2;        // the file does not exist
constexpr uint16_t PathNotFound = 3;        // a directory of the path does not exist
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;        // also: removing a directory that is not empty
constexpr uint16_t NoMoreFiles = 18;        // directory search ran out
constexpr uint16_t SharingViolation = 32;   // the file is open elsewhere
constexpr uint16_t FileExists = 80;
constexpr uint16_t DirNotEmpty = 145;
constexpr uint16_t AlreadyExists = 183;     // MKDIR of a name that exists
constexpr uint16_t NameTooLong = 206;       // a file name beyond MaxFileNameLength
constexpr uint16_t ReadPastEnd = 100;       // a read asked for more bytes than were left
constexpr uint16_t ShortWrite = 101;        // a write wrote fewer bytes than asked (disk full)
constexpr uint16_t NotAssigned = 102;       // the file was never given a name
constexpr uint16_t NotOpen = 103;           // the file is not open
constexpr uint16_t NotOpenForInput = 104;   // a read from a text file open for writing
constexpr uint16_t NotOpenForOutput = 105;  // a write to a text file open for reading
constexpr uint16_t BadNumber = 106;         // a line that should be a number is none
}  // namespace IoCode

// Longest file name the file layer binds; a longer one is refused with
// IoCode::NameTooLong when the file is opened, renamed or assigned.
constexpr unsigned MaxFileNameLength = 255;

// The pending result of the file layer, 0 when none.
extern uint16_t PendingIoResult;
// The error code of FINDFIRST$, FINDNEXT$ and LONGNAME$, 0 when none.
extern int32_t FileSearchError;

inline bool IoResultPending() { return PendingIoResult != 0; }
// Records code as the pending result unless one is pending already.
void RecordIoResult(uint16_t code);
// Records an operating-system error code (low 16 bits; 0 becomes 5 so that a
// failure is never recorded as success).
void RecordOsIoError(uint32_t osError);
// Returns the pending result and clears it.
uint16_t TakeIoResult();
// %IORESULT: the pending result OR the search error; both are cleared.
int32_t ReadAndClearIoResult();
