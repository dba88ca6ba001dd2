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
// otherwise a new entry is appended (and Count follows the length). The
// value's text is moved in (a shared one stays shared); value is left empty.
void WriteHashEntry(TVarArr& array, const std::string& key, TVarText& value);
// The same for a text that is taken over with its storage.
void WriteHashEntry(TVarArr& array, const std::string& key, std::string value);
