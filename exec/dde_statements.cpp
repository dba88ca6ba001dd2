// The DDE statements: DDELINK starts a conversation with the server of an
// application and topic, DDEEXECUTE sends it a command and waits (bounded)
// for its acknowledgement, DDETERMINATE ends it.
#include <windows.h>

#include <dde.h>

#include <cstring>
#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "gui/dde_conversation.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"
#include "gui/window_capture.h"

namespace {
DWORD WaitStart = 0;

bool AnswerOrTimeout() {
  return MsgCode != 0 || DdeAnswerReceived || GetTickCount() - WaitStart >= DdeAnswerTimeoutMs;
}
}  // namespace

// The conversation needs the main window as the client that answers go to.
void StmtDdeLink(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string application = EvalResult.Text;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string topic = EvalResult.Text;
  EnsureMainWindow();
  InitiateDdeConversation(MainWindow, application, topic);
}

void StmtDdeExecute(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string command = EvalResult.Text;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
  if (!memory) return;
  std::memcpy(GlobalLock(memory), command.c_str(), command.size() + 1);
  GlobalUnlock(memory);
  if (!DdeServerWindow ||
      !PostMessageA(DdeServerWindow, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(MainWindow),
                    reinterpret_cast<LPARAM>(memory))) {
    GlobalFree(memory);
    return;
  }
  MsgCode = 0;
  ResetDdeAnswer();
  WaitStart = GetTickCount();
  PumpMessagesUntil(AnswerOrTimeout);
  if (DdeAnswerReceived) MsgCode = WM_DDE_ACK;
  GlobalFree(memory);
}

void StmtDdeTerminate(TInterpretState&) {
  StatementHandled = true;
  if (DdeServerWindow)
    PostMessageA(DdeServerWindow, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(MainWindow), 0);
  DdeServerWindow = nullptr;
}
