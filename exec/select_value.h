// The SELECT value as both executors keep it, and the CASEOF comparison of an
// item with it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Keeps the value in EvalResult as the SELECT value of the block at
// SelectDepth, in all the forms the comparisons need (a 64-bit value whole,
// so it compares equal with itself), with no CASEOF matched yet. Error 216
// with the argument text when the value is no number or string. The SELECT
// arrays must reach SelectDepth.
void RecordSelectValue(const std::string& argument);

// The relation a CASEOF item is tested under. None stands for a pair of
// relation characters that names no relation ("><", "<<", "==", "=<", ...):
// such an item matches nothing.
enum class CaseRelation : uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, None };

// "<", "=" or ">": the characters a CASEOF relation is written with.
bool IsRelationChar(char c);

// The relation written as one or two relation characters ("=" when empty).
CaseRelation CaseRelationFromText(std::string_view written);

// Whether (SELECT value) relation (item in EvalResult) holds, compared by the
// type of the SELECT value at SelectDepth, which must be recorded.
bool CaseItemMatches(CaseRelation r);
