// The voice block of the MUSIC statement and MIDI.WRITE, and the background
// player: started by MUSIC for a first voice that begins with "*", ended by
// itself at the end of the music, by MUSIC "OFF", MIDI.CLOSE, PROCESS.KILL
// and the program's end. Stopping it is cooperative: the player looks at the
// stop request once a pass (every millisecond), so the MIDI output is never
// closed under a running player.
#pragma once
#include <cstdint>
#include <string>

#include "services/music/music_player.h"

extern std::string MusicVoices[MaxMusicVoices];
extern int32_t MusicVoiceCount;

// Plays MusicVoices[0 .. MusicVoiceCount - 1] (copied first) in the calling
// thread and returns when they have played.
void PlayMusicStrings();

// Starts the background player on a copy of the voice block: %PLAYING is 1,
// &HMUSIC and the thread list ("MUSIC") name its thread. False (and
// %PLAYING 0) when the thread cannot be created.
bool StartMusicThread();

// Ends a running background player and clears %PLAYING.
void StopMusicThread();

// Ends the background player and closes the MIDI output; true when the
// output was open.
bool CloseMusicOutput();
