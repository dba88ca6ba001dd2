// The music-string player: plays up to 32 voice strings together, one
// command per voice and pass of its loop, sending short MIDI messages at the
// times the tempo and the note lengths give.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "services/music/midi_port.h"

constexpr int MaxMusicVoices = 32;

// Plays the voices on port to their end, or until stopRequested (tested once
// a pass) is true. Opens the port when needed and returns at once when it
// cannot be opened. The timer period the player asks for is always given
// back.
void PlayVoices(TMidiPort& port, std::vector<std::string> voices,
                const std::function<bool()>& stopRequested);
