// Taking the voices of MUSIC and MIDI.WRITE out of a whole string array.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The elements of the array at arrayIndex as voices, each upper-cased with
// the system's locale. False (nothing taken) when it is not a string array
// of at most 32 elements (a static one also one-dimensional). An anonymous
// array (named "*", made by a function) is emptied after its strings are
// taken.
bool TakeMusicArray(int32_t arrayIndex, std::vector<std::string>& voices);

// The text upper-cased with the system's locale.
std::string LocaleUpperCase(std::string text);
