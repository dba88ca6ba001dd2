// The family dispatchers: read the member name, compare it with the family's
// members in their fixed order, run the member's handler; a member the
// family does not know runs the program's SUBPROC named family.member, and
// without one the family raises its error.
#include "core/function_families.h"

#include <cstring>

#include "builtins/dll_function_calls.h"
#include "builtins/settings.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_dispatch.h"
#include "core/message_table.h"
#include "core/procedures.h"
#include "core/statement_state.h"
#include "core/sysvar_sources.h"
#include "core/text_helpers.h"
#include "gui/message_pump.h"

namespace {

struct TFamilyMember {
  const char* Family;
  const char* Name;
  TFunctionHandler Handler;
};

const TFamilyMember FamilyMembers[] = {
#define MEMBER_FUNCTION(family, name, handler) {#family, name, handler},
#include "core/codes/members.def"
};

// How the member name is ended: always by "," or ")", or by whichever of the
// two comes first at the top level of the argument text.
enum class MemberEnd { Comma, Bracket, FirstDelimiter };

struct TFamily {
  const char* Word;
  const char* SubProcPrefix;
  int32_t Error;
  MemberEnd End;
};

const TFamily Midi{"MIDI", "MIDI.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};
const TFamily Move{"MOVE", "MOVE.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Res{"RES", "RES.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Smtp{"SMTP", "SMTP.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Toolbar{"TOOLBAR", "TOOLBAR.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Rtf{"RTF", "RTF.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Ftp{"FTP", "FTP.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};
const TFamily Get{"GET", "GET.", Err::UnknownSwitch, MemberEnd::Bracket};
const TFamily Set{"SET", "SET.", Err::UnknownSwitch, MemberEnd::Comma};
const TFamily Create{"CREATE", "CREATE.", Err::UnknownCreateObject, MemberEnd::Comma};
const TFamily Db{"DB", "DB.", Err::UnknownDbMethod, MemberEnd::FirstDelimiter};
const TFamily Ogl{"OGL", "OGL.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};
const TFamily TrayIcon{"TRAYICON", "TTRAYICON.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily TreeView{"TREEVIEW", "TREEVIEW.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily HtmlWin{"HTMLWIN", "HTMLWIN.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily ImageList{"IMAGELIST", "IMAGELIST.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Dt{"DT", "DT.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily FileMap{"FILEMAP", "FILEMAP.", Err::UnknownSubfunction, MemberEnd::Comma};
const TFamily Process{"PROCESS", "PROCESS.", Err::UnknownSubfunction, MemberEnd::Comma};

// Takes the member name off StatementArgs and returns it as written.
std::string ReadMemberName(TFunctionCall& call, MemberEnd end) {
  char terminator = end == MemberEnd::Bracket ? ')' : ',';
  if (end == MemberEnd::FirstDelimiter) terminator = FirstArgDelimiter(StatementArgs);
  EvalParam(call.Params, terminator, EvalMode::String);
  return EvalResult.Text;
}

// Runs the family's member of that (upper-cased) name; false when the family
// has no such member or its handler is not written yet.
bool RunMember(TFunctionCall& call, const TFamily& family, const std::string& member) {
  for (const TFamilyMember& m : FamilyMembers) {
    if (std::strcmp(m.Family, family.Word) != 0 || member != m.Name) continue;
    return RunFunctionHandler(m.Handler, call);
  }
  return false;
}

bool RunSubProcFallback(TFunctionCall& call, const TFamily& family, const std::string& member) {
  const std::string saved = StatementArgs;
  if (StatementArgs == ")") StatementArgs.clear();
  const bool found = CallSubProc(call.Params, family.SubProcPrefix + member);
  StatementArgs = saved;
  return found;
}

// The steps after the member ran (or did not): the delimiter, the found
// flag, the family's error, and the message pump of CREATE and DB.
void FinishFamilyCall(TFunctionCall& call, const TFamily& family, const std::string& member,
                      bool found) {
  EvalResult.Delimiter = ')';
  call.FunctionFound = true;
  if (!found) RaiseError(family.Error, member);
  if ((&family == &Create || &family == &Db) && !Settings.FastMode) PumpMessages();
}

void DispatchFamily(TFunctionCall& call, const TFamily& family) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, family.End));
  bool found = RunMember(call, family, member);
  if (!found) found = RunSubProcFallback(call, family, member);
  FinishFamilyCall(call, family, member, found);
}

// GET: the settings first, then the members of the list.
void DispatchGet(TFunctionCall& call) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, Get.End));
  TRPar value;
  bool found = GetSetting(member, value);
  if (found) EvalResult = std::move(value);
  if (!found) found = RunMember(call, Get, member);
  if (!found) found = RunSubProcFallback(call, Get, member);
  FinishFamilyCall(call, Get, member, found);
}

// SET: the settings; the value argument is read by the setting's own rule
// and the previous value is the result.
void DispatchSet(TFunctionCall& call) {
  const std::string member = UpperCaseAscii(ReadMemberName(call, Set.End));
  TRPar previous;
  const TParStack& params = call.Params;
  bool found = SetSetting(
      member,
      [&params](int mode, TRPar& value) {
        const int32_t errorBefore = ErrorNumber;
        EvalParam(params, ')', mode);
        value = EvalResult;
        return errorBefore != 0 || ErrorNumber == 0;
      },
      previous);
  if (found) EvalResult = std::move(previous);
  if (!found) found = RunSubProcFallback(call, Set, member);
  FinishFamilyCall(call, Set, member, found);
}

// OGL: members whose name as written begins with "glu", "wgl" or "gl" are
// functions of the OpenGL libraries, called by that name.
void DispatchOgl(TFunctionCall& call) {
  const std::string written = ReadMemberName(call, Ogl.End);
  const char* library = nullptr;
  if (written.rfind("glu", 0) == 0) library = "glu32.dll";
  else if (written.rfind("wgl", 0) == 0 || written.rfind("gl", 0) == 0) library = "opengl32.dll";
  if (library) {
    CallLibraryFunction(call.Params, "STDCALL", library, written);
    FinishFamilyCall(call, Ogl, written, true);
    return;
  }
  const std::string member = UpperCaseAscii(written);
  bool found = RunMember(call, Ogl, member);
  if (!found) found = RunSubProcFallback(call, Ogl, member);
  FinishFamilyCall(call, Ogl, member, found);
}

}  // namespace

void FnMidi(TFunctionCall& call) { DispatchFamily(call, Midi); }
void FnMove(TFunctionCall& call) { DispatchFamily(call, Move); }
void FnRes(TFunctionCall& call) { DispatchFamily(call, Res); }
void FnSmtp(TFunctionCall& call) { DispatchFamily(call, Smtp); }
void FnToolbar(TFunctionCall& call) { DispatchFamily(call, Toolbar); }
void FnRtf(TFunctionCall& call) { DispatchFamily(call, Rtf); }
void FnFtp(TFunctionCall& call) { DispatchFamily(call, Ftp); }
void FnGet(TFunctionCall& call) { DispatchGet(call); }
void FnSet(TFunctionCall& call) { DispatchSet(call); }
void FnCreate(TFunctionCall& call) { DispatchFamily(call, Create); }
void FnDb(TFunctionCall& call) {
  SqlErrorText.clear();
  DispatchFamily(call, Db);
}
void FnOgl(TFunctionCall& call) { DispatchOgl(call); }
void FnTrayIcon(TFunctionCall& call) { DispatchFamily(call, TrayIcon); }
void FnTreeView(TFunctionCall& call) { DispatchFamily(call, TreeView); }
void FnHtmlWin(TFunctionCall& call) { DispatchFamily(call, HtmlWin); }
void FnImageList(TFunctionCall& call) { DispatchFamily(call, ImageList); }
void FnDt(TFunctionCall& call) { DispatchFamily(call, Dt); }
void FnFileMap(TFunctionCall& call) { DispatchFamily(call, FileMap); }
void FnProcess(TFunctionCall& call) { DispatchFamily(call, Process); }
