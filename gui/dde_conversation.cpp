// The DDE client conversation: initiate with a bounded broadcast, choose the
// partner among the answers, and receive the partner's acknowledgements.
#include "gui/dde_conversation.h"

#include <dde.h>

#include "gui/window_capture.h"

bool DdeAnswerReceived = false;

namespace {

bool Initiating = false;
std::string WantedApplication, WantedTopic;
HWND ChosenPartner = nullptr;

std::string AtomText(ATOM atom) {
  char text[256] = {};
  if (atom) GlobalGetAtomNameA(atom, text, sizeof text);
  return text;
}

}  // namespace

HWND InitiateDdeConversation(HWND client, const std::string& application,
                             const std::string& topic) {
  const ATOM app = GlobalAddAtomA(application.c_str());
  const ATOM top = GlobalAddAtomA(topic.c_str());
  WantedApplication = application;
  WantedTopic = topic;
  ChosenPartner = nullptr;
  Initiating = true;
  DWORD_PTR result = 0;
  SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client),
                      MAKELPARAM(app, top), SMTO_ABORTIFHUNG | SMTO_NORMAL, DdeInitiateTimeoutMs,
                      &result);
  Initiating = false;
  if (app) GlobalDeleteAtom(app);
  if (top) GlobalDeleteAtom(top);
  if (ChosenPartner) DdeServerWindow = ChosenPartner;
  return ChosenPartner;
}

void OnDdeAck(HWND client, HWND sender, LPARAM lParam) {
  if (Initiating) {
    // An answer to our initiate names its application and topic in new
    // atoms, which the receiver deletes.
    const ATOM app = LOWORD(lParam), top = HIWORD(lParam);
    const bool matches = lstrcmpiA(AtomText(app).c_str(), WantedApplication.c_str()) == 0 &&
                         lstrcmpiA(AtomText(top).c_str(), WantedTopic.c_str()) == 0;
    if (app) GlobalDeleteAtom(app);
    if (top) GlobalDeleteAtom(top);
    if (matches && !ChosenPartner) {
      ChosenPartner = sender;
    } else if (IsWindow(sender)) {
      // A second or a wrong answer: that conversation ends at once.
      PostMessageA(sender, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
    }
    return;
  }
  // Outside an initiate only the partner's acknowledgements count; any
  // other window's is ignored.
  if (!sender || sender != DdeServerWindow) return;
  FreeDDElParam(WM_DDE_ACK, lParam);
  DdeAnswerReceived = true;
}

void ResetDdeAnswer() { DdeAnswerReceived = false; }
