// Standard MIDI files of format 1 from music strings: one track per voice.
#pragma once
#include <string>
#include <vector>

// The bytes of the file for the voices (upper-cased, without blanks). Empty
// when the music would make a file larger than MaxMidiFileBytes (a repeat
// count far beyond any real music).
std::string BuildMidiFile(const std::vector<std::string>& voices);
constexpr size_t MaxMidiFileBytes = 64u << 20;

// Writes the file; raises 301 when it cannot be created and 303 when
// writing fails. False after an error.
bool WriteMidiFile(const std::string& fileName, const std::vector<std::string>& voices);

// A variable-length quantity as the file holds it: 7 bits a byte, the high
// bit set on all but the last, at most 4 bytes (values are cut to 28 bits).
void AppendVariableLength(std::string& out, long long value);
