// Process-wide state shared by all subsystems.
#include "core/process_state.h"

int32_t ProgramExitCode = 0;
std::string LoadedProgramFile;
