// WINHELP file, topic: a WinHelp file (".HLP") opens on the main window;
// any other file is compiled HTML help, opened at the topic's keyword.
#include <windows.h>

#include <string>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/evaluator.h"
#include "core/statement_state.h"
#include "builtins/system_library.h"
#include "core/text_helpers.h"
#include "gui/main_window.h"

namespace {

constexpr UINT HelpKeywordLookup = 0x000D;  // HH_KEYWORD_LOOKUP

// The keyword-link record of HTML help.
struct THelpKeywordLink {
  int Size;
  BOOL Reserved;
  const char* Keywords;
  const char* Url;
  const char* MsgText;
  const char* MsgTitle;
  const char* Window;
  BOOL IndexOnFail;
};

using HtmlHelpFn = HWND(WINAPI*)(HWND, const char*, UINT, DWORD_PTR);

// The library handle is static: the first call loads it and later calls reuse it. A failed load is
// kept as well, so from then on each call returns without showing anything or raising an error.
void ShowHtmlHelp(const std::string& file, const std::string& topic) {
  static HMODULE library = LoadSystemLibrary("hhctrl.ocx");
  if (!library) return;
  auto htmlHelp = reinterpret_cast<HtmlHelpFn>(GetProcAddress(library, "HtmlHelpA"));
  if (!htmlHelp) return;
  // The link record holds only a pointer to these characters, so this string must live until the
  // call below returns.
  const std::string keywords = topic + " ";
  // Zeroed first, so the fields not set below (address, message texts, window) are passed as null.
  THelpKeywordLink link{};
  link.Size = sizeof link;
  link.Keywords = keywords.c_str();
  // A topic without a matching keyword brings up the help file's index instead.
  link.IndexOnFail = TRUE;
  htmlHelp(nullptr, file.c_str(), HelpKeywordLookup, reinterpret_cast<DWORD_PTR>(&link));
}

}  // namespace

void StmtWinHelp(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const std::string file = EvalResult.Text;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const std::string topic = EvalResult.Text;
  // Searching for separators along with the dot keeps a dot in a folder name from counting as an
  // extension: "a.hlp\guide" stops at the backslash and is no WinHelp file, while "a.b\guide.hlp"
  // yields ".hlp".
  const size_t dot = file.find_last_of(".\\/:");
  const bool winHelp = dot != std::string::npos && file[dot] == '.' &&
                       UpperCaseAscii(file.substr(dot)) == ".HLP";
  if (!winHelp) {
    ShowHtmlHelp(file, topic);
  } else if (topic == "?") {
    WinHelpA(MainWindow, file.c_str(), HELP_HELPONHELP, 0);
  } else if (topic == "*") {
    WinHelpA(MainWindow, file.c_str(), HELP_INDEX, 0);
  } else {
    WinHelpA(MainWindow, file.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(topic.c_str()));
  }
}
