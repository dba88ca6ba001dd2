// Elements of number arrays reached straight from their indexes, for the
// prepared lines of both executors: the position checked as the general
// element read and element store check it, the element read or written in
// place. Whatever those would report or do beyond that (a warning, an
// error, a dynamic array that grows, another type of array) is left to
// them.
#pragma once
#include <cstdint>

#include "core/arrays.h"

// The indexes of an element as its subscripts gave them: the first three
// and how many there were.
struct TElementIndexes {
  int32_t Index[3] = {0, 0, 0};
  int32_t Count = 0;
};

// Reads the element of the number array at the indexes as ReadArrayElement
// reads one that is there: its value into EvalResult in the form its type
// names, with that type (the other forms left as they are), and a dynamic
// array's Count set to its length. False, having done nothing, when the
// array holds no numbers or the read would not find the element.
bool ReadNumberElement(TVarArr& array, const TElementIndexes& at);

// Stores EvalResult's value into element pos of a static number array as
// StoreElementValue does; false, having done nothing, for a dynamic array,
// one that holds no numbers or a position outside its storage.
bool StoreNumberElement(TVarArr& array, int64_t pos);
