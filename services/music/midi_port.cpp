// The program's MIDI port on winmm: the output is opened on the MIDI mapper
// without a callback and stays open until it is closed.
#include "services/music/midi_port.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

// Keeps one winmm output handle and its open flag for the process and gives the music code its
// port through an atomic pointer. That pointer starts at the winmm port, ReplaceMidiPort swaps it,
// and MidiPort reads it anew on each call. Open has to succeed before Send reaches the device.
HMIDIOUT MidiOutHandle = nullptr;
bool MidiOutOpen = false;

namespace {

class TWinmmPort final : public TMidiPort {
 public:
  bool HasDevice() override { return midiOutGetNumDevs() > 0; }
  bool IsOpen() override { return MidiOutOpen; }
  bool Open() override {
    if (MidiOutOpen) return true;
    // A local handle keeps the shared one unchanged when opening fails.
    HMIDIOUT handle = nullptr;
    if (midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    MidiOutHandle = handle;
    MidiOutOpen = true;
    return true;
  }
  void Close() override {
    if (!MidiOutOpen) return;
    midiOutClose(MidiOutHandle);
    MidiOutHandle = nullptr;
    MidiOutOpen = false;
  }
  uint32_t Send(uint32_t message) override {
    if (!MidiOutOpen) return MMSYSERR_INVALHANDLE;
    return midiOutShortMsg(MidiOutHandle, message);
  }
  double Now() override { return static_cast<double>(timeGetTime()); }
  void Pause() override { Sleep(1); }
  void BeginTiming() override { timeBeginPeriod(1); }
  void EndTiming() override { timeEndPeriod(1); }
};

TWinmmPort WinmmPort;
std::atomic<TMidiPort*> CurrentPort{&WinmmPort};

}  // namespace

TMidiPort& MidiPort() { return *CurrentPort.load(); }

TMidiPort* ReplaceMidiPort(TMidiPort* port) {
  // The port is not owned: it must live as long as it is in use.
  return CurrentPort.exchange(port ? port : &WinmmPort);
}

uint32_t ShortMessage(uint32_t status, int32_t data1, int32_t data2) {
  // Status 0x90 with data 60 and 100 gives 0x643C90.
  return (status & 0xFF) | (uint32_t(data1 & 0x7F) << 8) | (uint32_t(data2 & 0x7F) << 16);
}

uint32_t ChannelMessage(uint32_t kind, int32_t channel, int32_t data1, int32_t data2) {
  return ShortMessage(kind | uint32_t(channel & 0x0F), data1, data2);
}
