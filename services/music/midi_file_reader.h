// Reading Standard MIDI files into music strings: one string per track.
#pragma once
#include <string>
#include <vector>

// The most tracks a file may announce: one per voice of the player.
constexpr int MaxMidiTracks = 32;

// Turns the file's bytes into one music string per track, appended to
// tracks as each track is read. Returns 0, or the error: 316 when the file
// does not begin with "MThd", 317 for a file that is damaged, truncated or
// announces more than MaxMidiTracks tracks.
int ParseMidiFile(const std::string& bytes, std::vector<std::string>& tracks);

// Reads the file; raises 306, 300, 302 for a missing or unreadable file and
// the errors of ParseMidiFile with the file's name. The strings read up to
// an error stay in tracks.
void ReadMidiFile(const std::string& fileName, std::vector<std::string>& tracks);
