// The simple-variable table: entries with scrambled upper-case names, their
// type characters and value cells; the lookups by name (newest first across
// all frames, or within the current frame only); the list-item protocol flag;
// and the release of the entries of a frame that ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/area_record.h"
#include "core/call_frames.h"
#include "core/name_index.h"
#include "core/values.h"
#include "core/variable_text.h"

// Set to 1 by an item routine when the item it took off a list was the last.
extern uint8_t LastItemFlag;

// The one upper-casing of variable and array names, used by declaring,
// finding and evaluating alike: "a".."z" and the Latin-1 letters 0xE0..0xFE
// except 0xF7. It never changes the type characters 0xB2, 0xB3 and 0xB5.
void UpcaseVarName(std::string& name);
// The same, on a copy.
std::string UpcasedVarName(std::string name);

// The value cell of a simple variable; which member lives in it depends on
// the variable's type character. Its address stays fixed for the variable's
// life and lies below 2 GiB.
union TValueCell {
  int32_t Int;  // "%" and "&"
  float Single;
  double Float;
  int64_t Quad;
  TVarText Str;  // "$"
  std::wstring Wide;
  Bereich Area;
  TValueCell() {}
  ~TValueCell() {}
};

struct TVar {
  std::string Name;      // upper-cased, stored scrambled
  char TypeChar = ' ';
  TValueCell* Cell = nullptr;
  // The table shapes before and after this entry was last declared: the
  // same declaration made again from the same shape (a procedure's locals,
  // call after call) gives the tables the same shape again.
  uint32_t ShapeBefore = 0;
  uint32_t ShapeAfter = 0;
};

// Entries 1..VarCount are live; entry 0 is never used; entries above
// VarCount are left over from frames that ended (no cell) and mean nothing.
extern std::vector<TVar> VarTable;
extern int32_t VarCount;

struct TFindeVar {
  std::string Name;        // upper-cased name without subscript
  char TypeChar = ' ';     // ' ' until found
  bool IsArray = false;    // the text had a subscript
  int32_t Index = -1;      // index in VarTable or ArrayTable, -1 until found
};

// Appends a variable of the given type with a new empty cell; name is
// already upper-cased (plain, not scrambled). Returns its index.
int32_t AddVariable(const std::string& upperName, char typeChar);
// The frame shapes before and after a declaration made at one place of the
// program, each time with the same name and type: made again from the same
// shape, it gives the shape it gave before (see FrameShape).
struct TFrameShapeStep {
  uint32_t Before = 0;
  uint32_t After = 0;
};
// The same for a name already scrambled (ScrambleName of the upper-cased
// name); step, when given, is the declaring place's own.
int32_t AddScrambledVariable(const std::string& scrambledName, char typeChar,
                             TFrameShapeStep* step = nullptr);

// Resets a variable's value to empty text or zero; memory areas are left
// alone (their reset belongs to the caller).
void ResetVariableValue(TVar& var);

// Newest simple variable whose scrambled name equals scrambledName, 0 if none.
// An index by name answers it: the cost is the same however many entries
// the frames above it hold.
int32_t FindVarNewest(const std::string& scrambledName);
// The next older live variable of the same name as the live entry index, 0
// if none: with FindVarNewest it walks every variable of one name, newest
// first.
int32_t OlderVarOfName(int32_t index);

// Names the tables' shape (the names and types of the live entries of
// VarTable and ArrayTable): an index FindVarNewest or FindArrayNewest gave
// stays right as long as this keeps its value. A value stands for one shape
// only: it changes whenever a simple variable or an array is declared, an
// array is renamed or variables are freed, to a value never used before, or
// back to the value of a shape the tables had before and have again (the
// same local declared again from the same shape, the undo of a call frame).
extern uint32_t VarTableShape;

// The last value VarTableShape was given.
extern uint32_t LastVarTableShape;

// Gives the tables a shape value never used before: whoever changes the
// tables' names or types, or their counts, calls it.
// The current frame is given a new shape as well.
inline void NoteVarTableChanged() {
  VarTableShape = ++LastVarTableShape;
  NoteFrameChanged();
}

// FindVarNewest for a lookup made again and again (a prepared line's
// operand): the place where the index by name keeps the name's newest entry
// is found once and read from then on, so the answer costs no search also
// when the tables change shape between two lookups (a call at another
// depth declares its locals above other entries).
struct TVarLookup {
  const int32_t* Newest = nullptr;
  uint32_t Epoch = 0;  // never a value of NameIndexEpoch
};
// The place of the name in the index of simple variables (TNameIndex::NewestPlace).
const int32_t* VarNewestPlace(const std::string& scrambledName);
inline int32_t FindVarRemembered(const std::string& scrambledName, TVarLookup& memo) {
  if (memo.Epoch != NameIndexEpoch) {
    memo.Newest = VarNewestPlace(scrambledName);
    memo.Epoch = NameIndexEpoch;
  }
  return *memo.Newest;
}

// Whether a simple variable of this type character holds a number.
inline bool IsNumberTypeChar(char typeChar) {
  return typeChar == TypeChar::Int || typeChar == TypeChar::Long || typeChar == TypeChar::Float ||
         typeChar == TypeChar::Quad || typeChar == TypeChar::Single;
}

// Whether the current frame already holds a simple variable of that name
// (upper-cased, plain).
bool VarDeclaredInFrame(const std::string& upperName);
// The same for a name already scrambled.
bool ScrambledVarInFrame(const std::string& scrambledName);

// Takes the next comma-separated variable reference off the front of text and
// locates it in the current frame (error 122 or 215 otherwise).
void FindVariable(std::string& text, TFindeVar& result);

// Type of the newest simple variable of that name, else of the newest array,
// else ' '. A subscript is cut off first.
char GetVarType(const std::string& name);
// Whether a simple variable or an array of that name has that type.
bool IsVarOfType(const std::string& name, char typeChar);
// Whether the text is a member reference of a memory-area variable or array
// (or begins with "." for a member of the current WITH object).
bool IsAreaMemberRef(const std::string& text);
// The same for a text that is already upper-cased.
bool IsAreaMemberRefUpper(const std::string& upperText);

// Ends the variables above varMark and the arrays above arrayMark: releases
// what they own, takes them out of the lookups by name and sets the counts
// back to the marks. The only way entries leave the tables.
void CutTablesBack(int32_t varMark, int32_t arrayMark);

// Undoes every call frame and empties both tables (a fresh start).
void ResetVariableTables();
