// A MIDI port for tests: records every short message with the time of its
// clock, which moves only by the player's pauses (1 ms each), so timings
// are exact and a test takes no real time.
#pragma once
#include <atomic>
#include <cstdint>
#include <ostream>
#include <vector>

#include "services/music/midi_port.h"

struct TRecordedEvent {
  double Time;
  uint32_t Message;
  bool operator==(const TRecordedEvent& o) const { return Time == o.Time && Message == o.Message; }
};

inline void PrintTo(const TRecordedEvent& e, std::ostream* os) {
  *os << "{" << e.Time << ", 0x" << std::hex << e.Message << std::dec << "}";
}

class TMidiRecorder : public TMidiPort {
 public:
  bool Device = true;
  bool Opened = false;
  double Clock = 1000;
  int Begins = 0, Ends = 0;
  std::atomic<int> Pauses{0};
  std::vector<TRecordedEvent> Events;

  bool HasDevice() override { return Device; }
  bool IsOpen() override { return Opened; }
  bool Open() override { return Opened = Opened || Device; }
  void Close() override { Opened = false; }
  uint32_t Send(uint32_t message) override {
    Events.push_back({Clock, message});
    return 0;
  }
  double Now() override { return Clock; }
  void Pause() override {
    Clock += 1;
    ++Pauses;
  }
  void BeginTiming() override { ++Begins; }
  void EndTiming() override { ++Ends; }

  // The events relative to the clock's start, and only those of a kind
  // (status high nibble) when kind is not 0.
  std::vector<TRecordedEvent> From(double start, uint32_t kind = 0) const {
    std::vector<TRecordedEvent> out;
    for (const TRecordedEvent& e : Events)
      if (kind == 0 || (e.Message & 0xF0) == kind) out.push_back({e.Time - start, e.Message});
    return out;
  }
};

// Puts a recorder in place of the program's port for one test.
class TRecorderScope {
 public:
  explicit TRecorderScope(TMidiRecorder& recorder) : old_(ReplaceMidiPort(&recorder)) {}
  ~TRecorderScope() { ReplaceMidiPort(old_); }

 private:
  TMidiPort* old_;
};

inline uint32_t Msg(uint32_t status, uint32_t data1, uint32_t data2) {
  return status | (data1 << 8) | (data2 << 16);
}
