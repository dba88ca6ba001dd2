// The executor's position as error reporting reads it.
#include "core/error_context.h"

#include "core/program_lines.h"

int32_t CurrentLine = 0;
std::string CurrentSourceFile;
std::string ErrorContext;
const std::string* StatementContext = nullptr;

int32_t SourceLineNumberOf(int32_t line) {
  if (line < 0 || static_cast<size_t>(line) >= LineDebugInfo.size()) return 0;
  return LineDebugInfo[static_cast<size_t>(line)].LineNo;
}
