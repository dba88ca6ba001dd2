// The MIDI family: OPEN, CLOSE and OUTSHORT on the MIDI output, PLAY of a
// media file through MCI, and WRITE and READ of Standard MIDI files.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "core/activation.h"
#include "core/arrays.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "services/music/midi_file_reader.h"
#include "services/music/midi_file_writer.h"
#include "services/music/midi_port.h"
#include "services/music/music_arrays.h"
#include "services/music/music_errors.h"
#include "services/music/music_state.h"
#include "services/music/music_text.h"

namespace {

// A voice as MIDI.WRITE stores it: no blanks, upper case, without "MF",
// "MB" and "*".
std::string WriteVoice(std::string text) {
  std::string out;
  for (char c : LocaleUpperCase(std::move(text)))
    if (c != ' ') out.push_back(c);
  out = ReplaceAll(ReplaceAll(out, "MF", ""), "MB", "");
  std::string result;
  for (char c : out)
    if (c != '*') result.push_back(c);
  return result;
}

}  // namespace

// OPEN(): 0 without a MIDI device; otherwise 1 when the output is open
// (opening it when needed), 0 when it cannot be opened.
void FnMidiOpen(TFunctionCall& call) {
  call.FunctionFound = true;
  TMidiPort& port = MidiPort();
  SetIntResult(port.HasDevice() && port.Open() ? 1 : 0);
}

// CLOSE(): 1 when the output was open (the background player, if one runs,
// is ended first); 0 when it was not.
void FnMidiClose(TFunctionCall& call) {
  call.FunctionFound = true;
  SetIntResult(CloseMusicOutput() ? 1 : 0);
}

// OUTSHORT(status, data1, data2): the result code of sending the message,
// 0 when the output cannot be opened; without a MIDI device warning 234.
void FnMidiOutShort(TFunctionCall& call) {
  call.FunctionFound = true;
  const uint32_t status = uint32_t(ReadIntArg(call, ',')) & 0xFF;
  const uint32_t data1 = uint32_t(ReadIntArg(call, ',')) & 0xFF;
  const uint32_t data2 = uint32_t(ReadIntArg(call, ')')) & 0xFF;
  TMidiPort& port = MidiPort();
  if (!port.HasDevice()) {
    RaiseWarning(Err::SoundFailed, "");
    SetIntResult(0);
    return;
  }
  if (!port.Open()) {
    SetIntResult(0);
    return;
  }
  SetIntResult(int32_t(port.Send(status | (data1 << 8) | (data2 << 16))));
}

// PLAY(file, mode): plays a media file through MCI, waiting for its end
// when mode is 0; the MCI result code.
void FnMidiPlay(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ',', true);
  const int32_t mode = ReadIntArg(call, ')');
  char shortName[MAX_PATH] = "";
  const DWORD length = GetShortPathNameA(file.c_str(), shortName, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) shortName[0] = '\0';
  std::string command = "PLAY \"" + std::string(shortName) + "\"";
  if (mode == 0) command += " WAIT";
  SetIntResult(int32_t(mciSendStringA(command.c_str(), nullptr, 0, nullptr)));
}

// WRITE(file, music): music is one string or a whole string array (one
// voice per element); the voices are written as a MIDI file. The number of
// voices.
void FnMidiWrite(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ',', true);
  EvalParam(call.Params, ')', EvalMode::Any);
  std::vector<std::string> voices;
  if (EvalResult.ValueType == VT_WHOLEARRAY) {
    if (!TakeMusicArray(EvalResult.IntValue, voices)) {
      RaiseError(Err::InvalidMusicArray, "");
      SetIntResult(0);
      return;
    }
  } else if (EvalResult.ValueType == VT_STRING || EvalResult.ValueType == VT_WIDESTRING) {
    voices.push_back(EvalResult.Text);
  } else {
    RaiseError(Err::MusicStringExpected, "");
    SetIntResult(0);
    return;
  }
  for (std::string& voice : voices) voice = WriteVoice(std::move(voice));
  MusicVoiceCount = int32_t(voices.size());
  for (size_t i = 0; i < voices.size(); ++i) MusicVoices[i] = voices[i];
  WriteMidiFile(file, voices);
  SetIntResult(int32_t(voices.size()));
}

// READ(file): a new string array (named "*"), one music string per track.
void FnMidiRead(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = ReadStringArg(call, ')', true);
  std::vector<std::string> tracks;
  ReadMidiFile(file, tracks);
  const int32_t index = AddArray("*", TypeChar::String, true);
  SetTextElements(*ArrayTable[size_t(index)].Storage, std::move(tracks));
  ArrayTable[size_t(index)].Count = GetArrayLength(ArrayTable[size_t(index)]);
  SetArrayResult(index);
}
