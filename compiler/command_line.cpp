// Command line, environment and output file names of the compiler.
#include "compiler/command_line.h"

#include <windows.h>

#include "compiler/compiler_state.h"
#include "core/text_helpers.h"
#include "core/values.h"

namespace Compiler {

namespace {

std::string WithoutQuotes(const std::string& text) { return ReplaceAll(text, "\"", ""); }

std::string EnvironmentText(const char* name) {
  std::string buffer(32767, '\0');
  const DWORD n = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  return n < buffer.size() ? buffer.substr(0, n) : std::string();
}

// The name up to and including its last "." followed by extension.
std::string WithExtension(const std::string& name, const std::string& extension) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name + "." + extension;
  return name.substr(0, dot + 1) + extension;
}

}  // namespace

void ReadEnvironment() {
  IncludePath() = EnvironmentText("TMR_PATH");
  RuntimeFileName = WithoutQuotes(EnvironmentText("TMR_RUNTIME"));
}

int HandshakeExitCode(int64_t number) {
  const int64_t rest = ((number % 255) + 255) % 255;
  return static_cast<int>(1 + (rest * 31 + 17) % 255);
}

// Every argument, the first included, is compared with each option in turn.
// An option with a value takes the next argument, and that value is still
// compared with the options after it: "-R -P lib" makes "-P" the runtime and
// then "lib" the include path.
int ReadCommandLine(const std::vector<std::string>& args) {
  int handshake = 0;
  if (!args.empty() && (args[0].empty() || args[0][0] != '-')) {
    SourceFileName = args[0];
    if (SourceFileName.find('.') == std::string::npos) SourceFileName += ".Tolmic";
  }
  for (size_t i = 0; i < args.size(); ++i) {
    std::string word = UpperCaseAscii(args[i]);
    // The value after an option: the next argument, which is skipped.
    auto takeValue = [&]() {
      ++i;
      const std::string value = i < args.size() ? args[i] : std::string();
      word = UpperCaseAscii(value);
      return value;
    };
    if (word == "/B") BatchMode = true;
    if (word == "-B") BatchMode = true;
    if (word == "-C") {
      ConsoleMode = true;
      BatchMode = true;
      ConsoleHandle = GetStdHandle(STD_OUTPUT_HANDLE);
    }
    if (word == "-M") MapFileWanted = true;
    if (word == "-L") LinkAfterCompile = true;
    if (word == "-LINK") LinkOnly = true;
    if (word == "/S") Screensaver = true;
    if (word == "-R") RuntimeFileName = WithoutQuotes(takeValue());
    if (word == "-P") IncludePath() = WithoutQuotes(takeValue());
    if (word == "-E") CodeExtension = takeValue();
    if (word == "-RES") ResourceFileList.push_back(WithoutQuotes(takeValue()));
    if (word == "--SK") {
      int64_t number = 0;
      if (ReadInt64Text(Trim(takeValue()), number)) handshake = HandshakeExitCode(number);
    }
  }
  return handshake;
}

void DeriveOutputNames() {
  CurrentFileName = SourceFileName;
  CompiledFileName = WithExtension(SourceFileName, CodeExtension);
  MapFileName = WithExtension(SourceFileName, "mapdatei");
}

}  // namespace Compiler
