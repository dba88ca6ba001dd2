// Reading the music language: the numbers after a command letter and the
// suffixes of a note or rest. The player and the MIDI-file writer share
// them, so both read a voice string the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The byte that ends a voice string (two are appended after its last "P0").
constexpr char VoiceEnd = '\xFF';
// What every voice gets appended before it is played or written.
extern const char* const VoiceTail;

// The number after the command letter at pos: the character right after the
// letter is always taken (so a sign is allowed), then every digit directly
// after it; 0 when that text is no decimal integer. pos is left on the last
// character taken (on the letter when the text ends there).
int32_t ReadMusicNumber(const std::string& text, size_t& pos);

// The suffixes of a note or rest, read from the character after pos (the
// letter, or the last digit of N's number): "#" or "+" a semitone up, "-"
// down; "!" a note-off; a length (digits, optionally "." for dotted) or ":"
// and a count of ticks. pos is left on the last suffix character.
struct TNoteSuffix {
  int32_t Accidental = 0;
  bool NoteOff = false;
  bool HasLength = false;
  int32_t Length = 0;     // note value, negative for ticks
  bool Dotted = false;
};
TNoteSuffix ReadNoteSuffix(const std::string& text, size_t& pos);

// The semitone of a note letter C..H within its octave; -1 for other bytes.
int32_t NoteSemitone(char letter);

// The note number of a letter's note in an octave (octaves above 10 count
// as 10).
int32_t NoteInOctave(int32_t semitone, int32_t octave);

// The position after the blanks from pos on.
size_t SkipBlanks(const std::string& text, size_t pos);
