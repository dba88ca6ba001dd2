// The voice block, the foreground and background runs of the player, and
// closing the MIDI output.
#include "services/music/music_state.h"

#include <windows.h>

#include <memory>
#include <vector>

#include "builtins/background_state.h"
#include "builtins/background_threads.h"
#include "builtins/thread_list.h"

std::string MusicVoices[MaxMusicVoices];
int32_t MusicVoiceCount = 0;

namespace {

std::vector<std::string> VoiceCopy() {
  const int32_t count = MusicVoiceCount < 0 ? 0
                        : MusicVoiceCount > MaxMusicVoices ? MaxMusicVoices
                                                           : MusicVoiceCount;
  return std::vector<std::string>(MusicVoices, MusicVoices + count);
}

DWORD WINAPI MusicThreadBody(void* parameter) {
  std::unique_ptr<std::vector<std::string>> voices(static_cast<std::vector<std::string>*>(parameter));
  PlayVoices(MidiPort(), std::move(*voices), [] { return MusicThread.StopRequested(); });
  MusicPlaying = false;
  return 0;
}

}  // namespace

void PlayMusicStrings() {
  PlayVoices(MidiPort(), VoiceCopy(), [] { return false; });
  MusicPlaying = false;
}

bool StartMusicThread() {
  auto voices = std::make_unique<std::vector<std::string>>(VoiceCopy());
  MusicPlaying = true;
  const uint32_t id = MusicThread.Start(MusicThreadBody, voices.get());
  if (id == 0) {
    MusicPlaying = false;
    return false;
  }
  voices.release();  // the thread owns it now
  // Listed under its handle, as &HMUSIC shows it, so that PROCESS.KILL with
  // &HMUSIC finds it. Thread handles are small numbers that fit the list's
  // 32-bit keys.
  const uint64_t handle = reinterpret_cast<uintptr_t>(MusicThread.Handle());
  MusicThreadHandle = handle;
  if (ThreadTable)
    ThreadTable->SetValueAndName(static_cast<uint32_t>(handle), static_cast<uint32_t>(handle),
                                 "MUSIC");
  return true;
}

void StopMusicThread() {
  if (MusicPlaying) MusicThread.Stop(BackgroundStopTimeoutMs, 0);
  MusicPlaying = false;
}

bool CloseMusicOutput() {
  StopMusicThread();
  TMidiPort& port = MidiPort();
  if (!port.IsOpen()) return false;
  port.Close();
  return true;
}
