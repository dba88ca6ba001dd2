// Creation of the program's queues and lists at start-up.
#include "exec/program_queues.h"

void CreateProgramQueues() {
  UserMessageQueue = new TMsgStack();
  PaintStateStack = new TPaintStack();
  SubclassTable = new TProcStack();
  ThreadTable = new ZThreadList();
}
