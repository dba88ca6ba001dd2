// The statement executor.
// Stand-in until the executor is written: it only walks the program lines.
#include "exec/interpret.h"

#include "core/error_context.h"
#include "core/program_lines.h"

int32_t ParamCount = 0;

void Interpret(TParStack& params, int32_t startLine) {
  for (CurrentLine = startLine + 1; CurrentLine <= LineCount; ++CurrentLine) {
  }
}
