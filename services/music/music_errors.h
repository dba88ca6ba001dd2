// The numbers of the errors and warnings that the music player, the sound
// statements and the MIDI files raise.
#pragma once

namespace Err {
constexpr int SoundFailed = 234;          // "Fehler bei der Tonerzeugung!"
constexpr int NoMidiFile = 316;           // "Keine gültige MIDI-Datei: "
constexpr int MidiFileFault = 317;        // "Fehler in MIDI-Datei: "
constexpr int InvalidMusicArray = 2001;   // "Kein gültiges Musik-Array!"
constexpr int MusicStringExpected = 2005; // "Musik-String oder -Array erwartet!"
}  // namespace Err
