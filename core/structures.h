// The declaration tables of structures and classes: StructTable with one
// TStruktur per STRUCT or CLASS statement executed, MemberTable with the
// members of all of them in consecutive runs. Entries are only appended; a
// structure declared again gets a second entry under the same name, and
// every lookup by name takes the newest one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One structure or class (entries 1..StructCount; entry 0 stays empty).
struct TStruktur {
  std::string Name;          // upper-cased
  char Kind = ' ';           // 's' STRUCT, 'o' CLASS
  int32_t Size = 0;          // bytes of an instance: the sum of the member sizes
  int32_t FirstMember = 0;   // MemberTable index of the first member
  int32_t LastMember = 0;    // MemberTable index of the last member
};

// One member (entries 1..MemberCount; entry 0 stays empty and all zero).
struct TStruktVar {
  std::string Name;          // upper-cased with its type suffix; methods end in "@";
                             // members of an embedded structure carry "PREFIX!"
  char MemberType = ' ';     // '$', '#', '!', '&', '%', '\xB2' (64-bit) or '@'
  char Visibility = '+';     // '+' public, '#' protected, '-' private
  int32_t MethodLine = 0;    // methods: ProgramLines index of the head line
  int32_t Size = 0;          // bytes
  int32_t Offset = 0;        // byte offset in the instance
};

extern std::vector<TStruktur> StructTable;
extern int32_t StructCount;
extern std::vector<TStruktVar> MemberTable;
extern int32_t MemberCount;

// Structure kinds of DeclareStruct.
constexpr int StructKindStruct = 0;
constexpr int StructKindClass = 1;

// Declares "NAME = item, item, ..." as a structure (kind 0) or class
// (kind 1): appends one TStruktur and its members. Errors go through
// RaiseError; the declaration goes on with the next item when the error
// level lets the program continue.
void DeclareStruct(int kind, const std::string& text);

// The head line of the method "STRUCT.METHOD" that the class structName
// lists as name (written with its "@") in source text; error 267 when the
// program has none.
int32_t FindMethodHeadLine(const std::string& structName, std::string& name);

// Newest StructTable entry whose name equals upperName, 0 if none.
int32_t FindStructNewest(const std::string& upperName);

// Oldest StructTable entry whose name equals upperName, 0 if none.
int32_t FindStructFirst(const std::string& upperName);

// Empties both tables (a new program run; tests).
void ClearStructures();

// Counts the times the tables were emptied: a structure and member index
// found while it keeps its value still name the same declaration.
extern uint32_t StructTablesCleared;
