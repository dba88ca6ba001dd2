// Declarations: the item syntax shared by every statement that names
// variables in a list (name with suffix character, or type word and name,
// each optionally with a subscript), the type words, and the statements that
// create or reset variables: DECLARE, VAR, PARAMETERS and CLEAR.
#pragma once
#include <string>

#include "core/values.h"

// One parsed declaration item.
struct TLeseVar {
  std::string Name;        // upper-cased, without subscript and type word
  char TypeChar = ' ';
  std::string TypePrefix;  // the item's type word with its separator, else empty
  std::string Dims;        // the subscript text; "*" for empty brackets
  bool IsArray = false;
};

// Takes the next comma-separated item off the front of text (the last item
// leaves text unchanged and sets LastItemFlag). carriedPrefix is the type
// word of the previous item, which covers an item without its own type.
// Returns false after raising the item's error.
bool ParseDeclItem(std::string& text, bool typeWordsAllowed, const std::string& carriedPrefix,
                   TLeseVar& item);

// The error an item would raise: its number and detail text.
struct TDeclItemFault {
  int Error = 0;
  std::string Detail;
};
// ParseDeclItem that raises nothing: the item's error is left in fault.
bool ParseDeclItem(std::string& text, bool typeWordsAllowed, const std::string& carriedPrefix,
                   TLeseVar& item, TDeclItemFault& fault);

// The type character of a type word ("INT", "STRING", ...) as source text
// writes it upper-cased, and of a type letter ("I", "S", ...) as coded text
// writes it; TypeChar::None for any other.
char TypeOfTypeWord(const std::string& word);
char TypeOfTypeLetter(const std::string& letter);

// Takes a leading type word off text and returns its type character; ' '
// after an error.
char ParseTypeWord(std::string& text);

// Evaluates the comma-separated subscripts of an item's Dims one after the
// other into values (those not given stay 0); StatementArgs is kept and
// EvalResult holds the last one. False after raising the error of a fourth
// subscript.
bool EvalItemSubscripts(const TParStack& params, const std::string& dims, int32_t values[3]);

// The statement handlers; each reads StatementArgs and sets StatementHandled.
void DeclareStatement(const TParStack& params);
void VarStatement(const TParStack& params);
void ParametersStatement(const TParStack& params);
void ClearStatement(const TParStack& params);

// Binds argument slot n of params to the new simple variable at index, by
// the variable's type (PARAMETERS).
void BindSimpleParameter(const TParStack& params, int n, int32_t index);

// Stores EvalResult in the simple variable at index by its type (VAR).
void StoreResultInVariable(int32_t index);

// The memory error of a declaration whose cell or storage of that type
// could not be had.
int DeclarationMemoryError(char typeChar);

// Appends an empty dynamic array of that name and type (the hidden lists
// of the DIM$, DIM%, DIM& and DIM! statements).
void DeclareDynArray(const std::string& name, char typeChar);
