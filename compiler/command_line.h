// The compiler's command line and environment: the source file, the options
// "/B", "-B", "-C", "-M", "-L", "-LINK", "-V", "/S", "-R", "-P", "-E", "-RES"
// and "--SK", the variables TMR_PATH and TMR_RUNTIME, and the names of the
// files a compilation writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Compiler {

// Reads TMR_PATH into the include path and TMR_RUNTIME (without its double
// quotes) into RuntimeFileName.
void ReadEnvironment();

// Reads the arguments after the program name into the run's state. Returns
// the exit code of the handshake when "--SK" was given with a number, else 0.
int ReadCommandLine(const std::vector<std::string>& args);

// The exit code (1 to 255) that the handshake "--SK n" answers; a calling
// tool computes the same to recognise the compiler.
int HandshakeExitCode(int64_t number);

// Sets CompiledFileName and MapFileName from SourceFileName.
void DeriveOutputNames();

}  // namespace Compiler
