// Hash arrays: comparing keys by the HASHMODE setting (above 0 without regard
// to case, by the system's upper-casing), finding the entry a read takes, and
// writing one element so that a key that reads as equal is never stored twice.
#pragma once
#include <string>
#include <vector>

#include "core/arrays.h"

// The system's upper-case form of one byte (the ANSI code page's rule).
unsigned char LocaleUpperByte(unsigned char c);

// Whether two keys name the same element under the current HASHMODE.
bool HashKeysEqual(const std::string& a, const std::string& b);

// Index of the last entry whose key equals key, -1 when there is none.
int FindHashEntry(const std::vector<THashStr>& entries, const std::string& key);

// Stores value under key: the last entry with an equal key gets the value,
// otherwise a new entry is appended (and Count follows the length).
void WriteHashEntry(TVarArr& array, const std::string& key, const std::string& value);
