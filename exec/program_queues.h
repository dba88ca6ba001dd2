// The program's small queues and lists, created together by the start-up:
// the user-message queue and the paint-state stack (gui/user_messages.h),
// the table of subclassed windows (gui/subclass_state.h) and the thread list
// (builtins/thread_list.h).
#pragma once
#include "builtins/thread_list.h"
#include "gui/subclass_state.h"
#include "gui/user_messages.h"

void CreateProgramQueues();
