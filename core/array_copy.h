// Copies of whole arrays' elements that no change to the original reaches:
// texts and hash values as plain copies (a long one shares its characters
// until either side changes them), wide texts copied, memory-area elements
// as records with a block of their own. The statements that copy or insert
// elements (whole-array assignment, ARRINS, RETURN of an array) use these, so
// that no two records ever own one block.
#pragma once
#include <memory>

#include "core/arrays.h"
#include "core/values.h"

// Calls f with the storage's element vector of the type character; false
// for a type character without elements.
template <class F>
bool WithElementVector(TArrStorage& s, char typeChar, F&& f) {
  switch (typeChar) {
    case TypeChar::Int:
    case TypeChar::Long: f(s.IntArr); return true;
    case TypeChar::String: f(s.StrArr); return true;
    case TypeChar::Float: f(s.DblArr); return true;
    case TypeChar::Area: f(s.PtrArr); return true;
    case TypeChar::Quad: f(s.QudArr); return true;
    case TypeChar::Single: f(s.F32Arr); return true;
    case TypeChar::Hash: f(s.ASSArr); return true;
    case TypeChar::Wide: f(s.WidArr); return true;
    default: return false;
  }
}

// Calls f with the element vectors of the type character in each storage
// (both of one element type); false for a type character without elements.
template <class F>
bool WithElementVectors(TArrStorage& a, TArrStorage& b, char typeChar, F&& f) {
  switch (typeChar) {
    case TypeChar::Int:
    case TypeChar::Long: f(a.IntArr, b.IntArr); return true;
    case TypeChar::String: f(a.StrArr, b.StrArr); return true;
    case TypeChar::Float: f(a.DblArr, b.DblArr); return true;
    case TypeChar::Area: f(a.PtrArr, b.PtrArr); return true;
    case TypeChar::Quad: f(a.QudArr, b.QudArr); return true;
    case TypeChar::Single: f(a.F32Arr, b.F32Arr); return true;
    case TypeChar::Hash: f(a.ASSArr, b.ASSArr); return true;
    case TypeChar::Wide: f(a.WidArr, b.WidArr); return true;
    default: return false;
  }
}

// A new storage holding copies of the elements of the array's type (only
// the vector of that type is filled). Throws std::bad_alloc.
std::shared_ptr<TArrStorage> CopyArrayElements(const TVarArr& array);

// Appends a table entry named "*" that owns a copy of the array's elements
// (bounds, type and element template as the original) and returns its index.
// Throws std::bad_alloc.
int32_t AppendArrayCopy(int32_t arrayIndex);
