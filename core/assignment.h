// LET: storing the value of an expression in an existing simple variable,
// array element or hash entry. Assignments never declare: a target that no
// declaration made is error 215.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// Stores EvalResult in the simple variable of the given type (not a string
// or area). The evaluation may have run code that added variables: the
// table is read anew.
void StoreResult(int32_t index, char type);

// The statement LET target = value (StatementArgs holds "target = value").
void LetStatement(const TParStack& params);

struct TVarArr;
struct TArrInfo;

// The element position of the subscript values in a number, string or wide
// array (not a hash array); -1 when there is no such element, with the
// error that names why.
int64_t ElementPositionOf(const TVarArr& a, const TArrInfo& info, int32_t& error);

// Makes element pos of the array ready to be stored: a dynamic array grows
// to hold it (error 253 when memory runs out). False when the storage
// holds no such element then.
bool ElementReadyForStore(int32_t index, int64_t pos);

// Stores EvalResult in element pos of the array (a number, string or wide
// array; a dynamic array grows to hold it). A string element takes over
// *joined when it is given, else EvalResult's text (a long one with its
// storage).
void StoreElementValue(int32_t index, int64_t pos, std::string* joined = nullptr);

// Where the "=" ending the target of "target = value" stands; npos when it
// has none.
size_t FindAssignmentEquals(const std::string& args);
