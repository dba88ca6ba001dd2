// Quoting of PEXEC's command line.
#include "builtins/pexec_command.h"

std::string QuoteCommandArgument(const std::string& text) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // 2n + 1 backslashes and a quote read back as n backslashes and a quote.
      out.append(2 * backslashes + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  // 2n backslashes before the closing quote read back as n.
  out.append(2 * backslashes, '\\');
  out.push_back('"');
  return out;
}

std::string BuildPexecCommandLine(const std::string& executable, const std::string& program,
                                  const std::vector<std::string>& arguments) {
  std::string line = QuoteCommandArgument(executable) + " " + QuoteCommandArgument(program) + " ";
  for (const std::string& argument : arguments) line += QuoteCommandArgument(argument) + " ";
  return line;
}

std::string PexecProgramFile(const std::string& program) {
  return program.substr(0, program.find('|'));
}
