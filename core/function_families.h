// The function families (CREATE, SET, GET, DB, OGL, ...): each family word is
// one built-in function whose first argument names the member. The generic
// dispatch lives here; the families with steps of their own (GET and SET
// with the settings, OGL with the OpenGL library functions, CREATE and DB
// with the message pump) have their dispatchers with the subsystem that owns
// them. This header also declares the member handlers they call.
#pragma once
#include <cstdint>
#include <string>

struct TFunctionCall;

#define MEMBER_FUNCTION(family, name, handler) void handler(TFunctionCall& call);
#include "core/codes/members.def"

// How the member name is ended: always by "," or ")", or by whichever of the
// two comes first at the top level of the argument text.
enum class MemberEnd { Comma, Bracket, FirstDelimiter };

struct TFamily {
  const char* Word;           // the family word as the member list names it
  const char* SubProcPrefix;  // the SUBPROC fall-back's name before the member
  int32_t Error;              // raised for a member that nothing takes
  MemberEnd End;
};

// Takes the member name off StatementArgs and returns it as written.
std::string ReadMemberName(TFunctionCall& call, MemberEnd end);

// Runs the family's member of that (upper-cased) name; false when the family
// has no such member or its handler is not written yet.
bool RunMember(TFunctionCall& call, const TFamily& family, const std::string& member);

// Runs the program's SUBPROC named prefix and member with the rest of the
// arguments; false when there is none.
bool RunSubProcFallback(TFunctionCall& call, const TFamily& family, const std::string& member);

// The steps after the member ran (or did not): the delimiter, the found
// flag and the family's error.
void FinishFamilyCall(TFunctionCall& call, const TFamily& family, const std::string& member,
                      bool found);

// The whole call of a plain family: member name, member, fall-back, finish.
void DispatchFamily(TFunctionCall& call, const TFamily& family);
