// The MIDI output and the clock the music code works with. The player, the
// sound statements and the MIDI family reach the device only through
// MidiPort(): the program's port drives winmm (the MIDI mapper, opened on
// first need and kept open), and tests put a recorder with a clock of its
// own in its place.
#pragma once
#include <cstdint>

class TMidiPort {
 public:
  virtual ~TMidiPort() = default;
  // Whether the system has any MIDI output device.
  virtual bool HasDevice() = 0;
  virtual bool IsOpen() = 0;
  // Opens the output when it is not open; true when it is open afterwards.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Sends one short message (status + data1 * 256 + data2 * 65536); the
  // device's result code, 0 for success.
  virtual uint32_t Send(uint32_t message) = 0;
  // The clock in milliseconds and one pause of the player's loop (1 ms).
  virtual double Now() = 0;
  virtual void Pause() = 0;
  // The 1 ms timer resolution the player asks for while it plays.
  virtual void BeginTiming() = 0;
  virtual void EndTiming() = 0;
};

// The port in use.
TMidiPort& MidiPort();
// Puts port in use (nullptr: the program's own winmm port) and returns the
// one used before.
TMidiPort* ReplaceMidiPort(TMidiPort* port);

// A short message from a status and two data bytes; the data are cut to 7
// bits, so that no value of the program can turn into a status byte.
uint32_t ShortMessage(uint32_t status, int32_t data1, int32_t data2);
// A channel message: the channel is cut to 0..15.
uint32_t ChannelMessage(uint32_t kind, int32_t channel, int32_t data1, int32_t data2);
