// The sound statements: SOUND beeps, PLAYSOUND plays a wave file, PLAY
// sounds a chord of MIDI notes and MUSIC hands music strings to the player,
// in the program's thread or in the background thread "MUSIC". PLAY and
// MUSIC share the MIDI output of the music services.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "builtins/background_state.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/variables.h"
#include "services/music/midi_port.h"
#include "services/music/music_arrays.h"
#include "services/music/music_errors.h"
#include "services/music/music_state.h"

namespace {

constexpr int MaxChordNotes = 16;
// The flags PLAYSOUND passes on: SND_ASYNC, SND_NODEFAULT, SND_LOOP and
// SND_NOSTOP (never SND_MEMORY, which would take the name as an address).
constexpr UINT PlaySoundFlags = 27;

// The MIDI channel of the chord's note i: the fourth note goes to the
// percussion channel 9 and the tenth to channel 3.
int32_t ChordChannel(int i) { return i == 3 ? 9 : i == 9 ? 3 : i; }

// The output for PLAY: false (with warning 234) when there is no device or
// it cannot be opened.
bool OpenForPlay(TMidiPort& port) {
  if (port.HasDevice() && port.Open()) return true;
  RaiseWarning(Err::SoundFailed, "");
  return false;
}

}  // namespace

// SOUND frequency, duration: the duration in units of 1/380 second.
void StmtSound(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t frequency = EvalResult.IntValue;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const double duration = EvalResult.FloatValue * 2.6316;
  Beep(DWORD(frequency), duration > 0 ? DWORD(duration) : 0);
}

// PLAYSOUND file, flags.
void StmtPlaySound(TInterpretState& state) {
  StatementHandled = true;
  EvalParam(state.Params, ',', EvalMode::RawString);
  const std::string file = EvalResult.Text;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  sndPlaySoundA(file.c_str(), UINT(EvalResult.IntValue) & PlaySoundFlags);
}

// PLAY note;note;...;note, length, dots: notes above 0 start key n - 1,
// below 0 stop key -n - 1. Length above 0 holds the chord for 2000 div
// length ms (each dot adds half of that) and then ends it; 0 leaves it
// sounding; -1 sends the notes as program changes.
void StmtPlay(TInterpretState& state) {
  StatementHandled = true;
  std::vector<int8_t> notes;
  while (PosTopLevel(';', StatementArgs) > 0 && notes.size() < MaxChordNotes - 1) {
    EvalParam(state.Params, ';', EvalMode::Any);
    notes.push_back(static_cast<int8_t>(EvalResult.IntValue));
  }
  EvalParam(state.Params, ',', EvalMode::Any);
  notes.push_back(static_cast<int8_t>(EvalResult.IntValue));
  EvalParam(state.Params, ',', EvalMode::Any);
  const int32_t length = EvalResult.IntValue;
  EvalParam(state.Params, TermRest, EvalMode::Any);
  const int32_t dots = EvalResult.IntValue & 0xFF;
  TMidiPort& port = MidiPort();
  if (!OpenForPlay(port)) return;
  if (length == -1) {
    for (size_t i = 0; i < notes.size(); ++i)
      port.Send(ChannelMessage(0xC0, ChordChannel(int(i)), notes[i], 0));
    return;
  }
  if (length < 0) return;
  const double start = port.Now();
  for (size_t i = 0; i < notes.size(); ++i) {
    const int32_t n = notes[i];
    if (n > 0) port.Send(ChannelMessage(0x90, ChordChannel(int(i)), n - 1, 127));
    else if (n < 0) port.Send(ChannelMessage(0x90, ChordChannel(int(i)), -n - 1, 0));
  }
  if (length == 0) return;
  const int32_t d = 2000 / length;
  const double end = start + d + dots * (d / 2);
  // No window messages are handled while the chord sounds.
  while (port.Now() < end) port.Pause();
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i] > 0) port.Send(ChannelMessage(0x90, ChordChannel(int(i)), notes[i] - 1, 0));
}

// MUSIC string, string, ... | MUSIC array[] | MUSIC "OFF". A first voice
// that begins with "*" (or "MB") plays in the background.
void StmtMusic(TInterpretState& state) {
  StatementHandled = true;
  LastItemFlag = Trim(StatementArgs).empty() ? 1 : 0;
  EvalParam(state.Params, TermListItem, EvalMode::Any);
  std::vector<std::string> voices;
  if (EvalResult.ValueType == VT_WHOLEARRAY) {
    if (!TakeMusicArray(EvalResult.IntValue, voices)) {
      RaiseError(Err::InvalidMusicArray, "");
      return;
    }
  } else if (EvalResult.ValueType != VT_STRING && EvalResult.ValueType != VT_WIDESTRING) {
    RaiseError(Err::MusicStringExpected, "");
    return;
  } else {
    for (;;) {
      const std::string text = EvalResult.Text;
      if (text == "OFF") CloseMusicOutput();
      else if (voices.size() < MaxMusicVoices) voices.push_back(text);
      if (LastItemFlag || StatementArgs.empty()) break;
      EvalParam(state.Params, TermListItem, EvalMode::String);
    }
  }
  if (voices.empty()) return;
  for (std::string& voice : voices) {
    voice = ReplaceAll(voice, "MF", "");
    voice = ReplaceAll(voice, "MB", "*");
  }
  // Without a device nothing plays, and MUSIC gives no warning.
  TMidiPort& port = MidiPort();
  if (port.HasDevice()) port.Open();
  MusicVoiceCount = int32_t(voices.size());
  for (size_t i = 0; i < voices.size(); ++i) MusicVoices[i] = voices[i];
  if (MusicPlaying) {
    RaiseError(Err::StaticHashArray, "");
    return;
  }
  if (!MusicVoices[0].empty() && MusicVoices[0][0] == '*') {
    MusicVoices[0].erase(0, 1);
    StartMusicThread();
  } else {
    PlayMusicStrings();
  }
}
