// The TMGL object table: numbered sets of vertex arrays (positions, colours,
// texture coordinates, normals) with a primitive type, made from program
// memory, model text files or TMGL data files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TTmglObject {
  std::string Type;    // primitive type code, upper case
  std::string Layout;  // one letter per array: V, C, T, N; empty: no data
  int32_t Count = 0;   // number of elements
  const double* Positions = nullptr;  // Count x 3
  const double* Colours = nullptr;    // Count x 4
  const double* TexCoords = nullptr;  // Count x 2
  const double* Normals = nullptr;    // Count x 3
  // The arrays the layer read from a file (the ones of OGL.CREATETMGL stay
  // in the program's memory).
  std::vector<double> Owned[4];
};

// Row 0 stays empty; TmglLast is the number of the last object made.
extern std::vector<TTmglObject> TmglTable;
extern int32_t TmglLast;

// The empty table of a program that starts.
void ResetTmglTable();

// A new row: TmglLast + 1, which the table grows to hold.
int32_t NewTmglRow();

// The row of an object with data; nullptr (after error 408) for any other
// number.
TTmglObject* FindTmgl(int32_t number);

// The OpenGL primitive of a type code; -1 for a code not in the table.
int32_t TmglPrimitive(const std::string& type);
// Elements per primitive of a type code (1 for the strips, fans, loops).
int32_t TmglElementsPerPrimitive(const std::string& type);

// Values per element of a layout letter's array (V 3, C 4, T 2, N 3; 0 for
// other letters), and the array's slot in TTmglObject::Owned.
int32_t TmglValuesPerElement(char letter);

// The owned array of a letter, sized for count elements, and the row's
// pointer to it.
double* AllocateTmglArray(TTmglObject& row, char letter, int32_t count);
