// The compiler's two output modes and its ways of ending: progress texts to
// the console handle (console mode) or to the main text window (window
// mode), compile errors with their context, the reader's fatal stops and the
// end of the process with an exit code.
#pragma once
#include <cstdint>
#include <string>

namespace Compiler {

// Receives every text written in console mode. The default writes the bytes
// unchanged to ConsoleHandle; tests collect them.
using ConsoleSink = void (*)(const std::string& text);
extern ConsoleSink ConsoleOutput;

// Ends the compiler with an exit code. The default ends the process (window
// mode through the text window); tests put a routine here that throws. It
// must not return.
using CompilerExit = void (*)(int exitCode);
extern CompilerExit EndCompiler;
[[noreturn]] void FinishCompiler(int exitCode);

// Console mode: the text (and CR LF) to the console. Window mode: the text
// (and a line end) to the text window.
void WriteProgress(const std::string& text);
void WriteProgressLine(const std::string& text);
// The same in window mode only; nothing in console mode.
void WriteWindowText(const std::string& text);
void WriteWindowLine(const std::string& text);
// Window mode only: the text at a 1-based cell of the text window.
void WriteWindowAt(int column, int row, const std::string& text);

// n as decimal text right-aligned in width characters (0: no padding).
std::string NumberText(int64_t n, int width);

// The context of a program line as error reports show it: "Zeile", the
// source line number, the file and the line's text.
std::string LineContext(int32_t index, const std::string& text);

// A compile error: message n followed by text. Console mode: an empty line,
// "FEHLER: " with the text and the context, exit code 2. Window mode: the
// error report of the shared error reporting with ErrorContext (the box
// "Tolmar Fehler"), exit code 2.
[[noreturn]] void CompileError(int number, const std::string& text);
[[noreturn]] void FatalConsoleError(const std::string& text);
// An error reported through the shared error reporting in both modes (the
// box even in console mode); ends the compiler with exit code 2.
[[noreturn]] void RaiseCompilerError(int number, const std::string& detail);

// A failure that ends the compiler with its own texts: consoleText written
// in console mode, else a box (error icon) with boxCaption and boxText.
[[noreturn]] void StopCompiler(int exitCode, const std::string& consoleText,
                               const std::string& boxCaption, const std::string& boxText);

// A box of the compiler (title CompilerTitle) in window mode.
void ShowCompilerBox(const std::string& text, unsigned icon);

}  // namespace Compiler
