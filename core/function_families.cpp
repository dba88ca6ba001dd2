// The family dispatchers: read the member name, compare it with the family's
// members in their fixed order, run the member's handler; a member the
// family does not know runs the program's SUBPROC named family.member, and
// without one the family raises its error.
#include "core/function_families.h"

#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_dispatch.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"

namespace {

// Runs calls whose first argument names a member of a function family. DispatchFamily takes that
// name off StatementArgs, upper-cases it, looks it up in one table, then tries a SUBPROC of the
// program, and FinishFamilyCall closes the call. The steps pass their data through the globals
// StatementArgs and EvalResult, so the member name is copied out before a handler can overwrite
// the result. The one-line Fn functions only tie a handler to its family constant.
struct TFamilyMember {
  const char* Family;
  const char* Name;
  TFunctionHandler Handler;
};

// The rows come from the same members.def that declares the handlers in the header, so one entry
// there gives both.
const TFamilyMember FamilyMembers[] = {
#define MEMBER_FUNCTION(family, name, handler) {#family, name, handler},
#include "core/codes/members.def"
};

// With FirstDelimiter the member may be the only argument, closed by the bracket; families marked
// Comma ask for a comma every time.
const TFamily Midi{"MIDI", "MIDI.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};
const TFamily Move{"MOVE", "MOVE.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Res{"RES", "RES.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Smtp{"SMTP", "SMTP.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Toolbar{"TOOLBAR", "TOOLBAR.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Rtf{"RTF", "RTF.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Ftp{"FTP", "FTP.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};
const TFamily TrayIcon{"TRAYICON", "TTRAYICON.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily TreeView{"TREEVIEW", "TREEVIEW.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily HtmlWin{"HTMLWIN", "HTMLWIN.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily ImageList{"IMAGELIST", "IMAGELIST.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Dt{"DT", "DT.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily FileMap{"FILEMAP", "FILEMAP.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Process{"PROCESS", "PROCESS.", Err::UnknownSubfunction, MemberEnd::Comma};

}  // namespace

std::string ReadMemberName(TFunctionCall& call, MemberEnd end) {
  char terminator = end == MemberEnd::Bracket ? ')' : ',';
  // The delimiter has to be found before EvalParam runs, because that call takes the argument off
  // the text.
  if (end == MemberEnd::FirstDelimiter) terminator = FirstArgDelimiter(StatementArgs);
  EvalParam(call.Params, terminator, EvalMode::String);
  return EvalResult.Text;
}

bool RunMember(TFunctionCall& call, const TFamily& family, const std::string& member) {
  for (const TFamilyMember& m : FamilyMembers) {
    if (std::strcmp(m.Family, family.Word) != 0 || member != m.Name) continue;
    // The first matching row decides. A handler that is not written yet gives false, which sends
    // the call on to the SUBPROC.
    return RunFunctionHandler(m.Handler, call);
  }
  return false;
}

bool RunSubProcFallback(TFunctionCall& call, const TFamily& family, const std::string& member) {
  const std::string saved = StatementArgs;
  // A lone bracket means no arguments are left, so the SUBPROC gets an empty text. For family MOVE
  // and member X the name searched is MOVE.X. The saved text is put back whether or not one was
  // found.
  if (StatementArgs == ")") StatementArgs.clear();
  const bool found = CallSubProc(call.Params, family.SubProcPrefix + member);
  StatementArgs = saved;
  return found;
}

void FinishFamilyCall(TFunctionCall& call, const TFamily& family, const std::string& member,
                      bool found) {
  EvalResult.Delimiter = ')';
  // Set for an unknown member too: the family word was recognised, so the failure is reported as
  // the family's own error with the member as its detail.
  call.FunctionFound = true;
  if (!found) RaiseError(family.Error, member);
}

void DispatchFamily(TFunctionCall& call, const TFamily& family) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, family.End));
  bool found = RunMember(call, family, member);
  if (!found) found = RunSubProcFallback(call, family, member);
  FinishFamilyCall(call, family, member, found);
}

void FnMidi(TFunctionCall& call) { DispatchFamily(call, Midi); }
void FnMove(TFunctionCall& call) { DispatchFamily(call, Move); }
void FnRes(TFunctionCall& call) { DispatchFamily(call, Res); }
void FnSmtp(TFunctionCall& call) { DispatchFamily(call, Smtp); }
void FnToolbar(TFunctionCall& call) { DispatchFamily(call, Toolbar); }
void FnRtf(TFunctionCall& call) { DispatchFamily(call, Rtf); }
void FnFtp(TFunctionCall& call) { DispatchFamily(call, Ftp); }
void FnTrayIcon(TFunctionCall& call) { DispatchFamily(call, TrayIcon); }
void FnTreeView(TFunctionCall& call) { DispatchFamily(call, TreeView); }
void FnHtmlWin(TFunctionCall& call) { DispatchFamily(call, HtmlWin); }
void FnImageList(TFunctionCall& call) { DispatchFamily(call, ImageList); }
void FnDt(TFunctionCall& call) { DispatchFamily(call, Dt); }
void FnFileMap(TFunctionCall& call) { DispatchFamily(call, FileMap); }
void FnProcess(TFunctionCall& call) { DispatchFamily(call, Process); }
