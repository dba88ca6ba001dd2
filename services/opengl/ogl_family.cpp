// The dispatcher of OGL: members whose name as written begins with "glu",
// "wgl" or "gl" are functions of the OpenGL libraries, called by that name;
// the others are the family's members.
#include "builtins/dll_function_calls.h"
#include "core/activation.h"
#include "core/function_families.h"
#include "core/message_table.h"
#include "core/text_helpers.h"

namespace {

const TFamily Ogl{"OGL", "OGL.", Err::UnknownSubfunction, MemberEnd::FirstDelimiter};

}  // namespace

void FnOgl(TFunctionCall& call) {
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
