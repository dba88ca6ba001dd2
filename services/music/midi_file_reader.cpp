// The MIDI file reader. Every length in the file is checked against the
// bytes that are there, so a damaged or truncated file is refused with an
// error and never read past its end. A file that MIDI.WRITE made reads back
// into strings that write the same events again: the prologue the writer
// puts at the start of each track is left out (the writer adds it anew), and
// an all-notes-off is read as the controller command "Z123,0", since a "P"
// of no length writes nothing and the note's end would be lost.
#include "services/music/midi_file_reader.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "services/music/music_errors.h"

namespace {

// Files above this size are not read into memory.
constexpr LONGLONG MaxReadBytes = 0x7FFFFFFF;

uint32_t BigEndian(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// A track's data between pos and end, read into its music string.
class TTrackReader {
 public:
  TTrackReader(const std::string& b, size_t pos, size_t end) : b_(b), pos_(pos), end_(end) {}

  // Steps over the writer's prologue on channel (volume 100, pan 63,
  // program 0, each after a delta time 0) when the track begins with it.
  void SkipWriterPrologue(int channel) {
    const char c = static_cast<char>(channel & 0x0F);
    const std::string prologue = {'\x00', static_cast<char>('\xB0' | c), '\x07', '\x64',
                                  '\x00', static_cast<char>('\xB0' | c), '\x0A', '\x3F',
                                  '\x00', static_cast<char>('\xC0' | c), '\x00'};
    if (end_ - pos_ < prologue.size() || b_.compare(pos_, prologue.size(), prologue) != 0) return;
    pos_ += prologue.size();
    runningStatus_ = static_cast<uint8_t>(0xC0 | (channel & 0x0F));
  }

  // False when the track is damaged: an event or length that runs past the
  // track's end, no end-of-track event, a status byte F1..FE, a data byte
  // without a running status.
  bool Read(std::string& out) {
    for (;;) {
      uint32_t delta = 0;
      if (!ReadVariableLength(delta)) return false;
      if (delta > 0) out += "X:" + std::to_string(delta) + " ";
      bool ended = false;
      if (!ReadEvent(out, ended)) return false;
      if (ended) return true;
    }
  }

 private:
  bool ReadByte(uint8_t& v) {
    if (pos_ >= end_) return false;
    v = static_cast<uint8_t>(b_[pos_++]);
    return true;
  }

  // A standard variable-length quantity of at most 4 bytes.
  bool ReadVariableLength(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      if (!ReadByte(byte)) return false;
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  // Skips a length and that many bytes; data (when asked) gets them.
  bool ReadBlock(std::string* data) {
    uint32_t length = 0;
    if (!ReadVariableLength(length) || length > end_ - pos_) return false;
    if (data) *data = b_.substr(pos_, length);
    pos_ += length;
    return true;
  }

  void Token(std::string& out, int channel, const std::string& token) {
    if (channel >= 0 && channel != lastChannel_) {
      out += "K" + std::to_string(channel) + " ";
      lastChannel_ = channel;
    }
    out += token + " ";
  }

  std::string Velocity(int velocity) {
    if (velocity == lastVelocity_) return std::string();
    lastVelocity_ = velocity;
    return "V" + std::to_string(velocity) + " ";
  }

  bool ReadMeta(std::string& out, bool& ended) {
    uint8_t type = 0;
    std::string data;
    if (!ReadByte(type) || !ReadBlock(&data)) return false;
    if (type == 0x2F) {
      ended = true;
    } else if (type == 0x51 && data.size() >= 3) {
      const uint32_t micro = BigEndian(data, 0, 3);
      if (micro > 0) Token(out, -1, "T" + std::to_string(std::lround(60000000.0 / micro)));
    } else if (type == 0x21 && !data.empty()) {
      const int port = static_cast<uint8_t>(data[0]);
      out += "K" + std::to_string(port) + " ";
      lastChannel_ = port;
    }
    return true;
  }

  bool ReadEvent(std::string& out, bool& ended) {
    uint8_t status = 0;
    if (!ReadByte(status)) return false;
    if (status == 0xFF) return ReadMeta(out, ended);
    if (status == 0xF0) return ReadBlock(nullptr);
    if (status > 0xF0) return false;
    uint8_t data1 = 0;
    if (status < 0x80) {
      if (runningStatus_ == 0) return false;
      data1 = status;
      status = runningStatus_;
    } else {
      runningStatus_ = status;
      if (!ReadByte(data1)) return false;
    }
    const uint8_t kind = status & 0xF0;
    const int channel = status & 0x0F;
    uint8_t data2 = 0;
    if (kind != 0xC0 && kind != 0xD0 && !ReadByte(data2)) return false;
    if (data1 > 0x7F || data2 > 0x7F) return false;
    switch (kind) {
      case 0x90:
        Token(out, channel, Velocity(data2) + "N" + std::to_string(data1));
        break;
      case 0x80:
        Token(out, channel, Velocity(data2) + "N" + std::to_string(data1) + "!");
        break;
      case 0xB0:
        if (data1 == 7) Token(out, channel, "W" + std::to_string(data2));
        else if (data1 == 10) Token(out, channel, "R" + std::to_string(data2));
        else if (data1 == 123) Token(out, channel, "Z123,0");
        else Token(out, channel, "Z" + std::to_string(data1) + "," + std::to_string(data2));
        break;
      case 0xC0: Token(out, channel, "I" + std::to_string(data1)); break;
      case 0xE0: Token(out, channel, "Y" + std::to_string(data2 * 128 + data1)); break;
      default: break;  // polyphonic and channel pressure
    }
    return true;
  }

  const std::string& b_;
  size_t pos_;
  const size_t end_;
  uint8_t runningStatus_ = 0;
  int lastChannel_ = -1;
  int lastVelocity_ = 100;
};

}  // namespace

int ParseMidiFile(const std::string& bytes, std::vector<std::string>& tracks) {
  if (bytes.size() < 4 || bytes.compare(0, 4, "MThd") != 0) return Err::NoMidiFile;
  if (bytes.size() < 14) return Err::MidiFileFault;
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength < 6 || headerLength > bytes.size() - 8) return Err::MidiFileFault;
  const uint32_t trackCount = BigEndian(bytes, 10, 2);
  const uint32_t division = BigEndian(bytes, 12, 2);
  if (trackCount > MaxMidiTracks) return Err::MidiFileFault;
  size_t pos = 8 + size_t(headerLength);
  for (uint32_t i = 0; i < trackCount; ++i) {
    if (bytes.size() - pos < 8 || bytes.compare(pos, 4, "MTrk") != 0) return Err::MidiFileFault;
    const uint32_t length = BigEndian(bytes, pos + 4, 4);
    if (length > bytes.size() - pos - 8) return Err::MidiFileFault;
    std::string text = i == 0 ? "Q" + std::to_string(division) + " ML L0 " : "ML L0 ";
    TTrackReader track(bytes, pos + 8, pos + 8 + length);
    track.SkipWriterPrologue(static_cast<int>(i));
    if (!track.Read(text)) return Err::MidiFileFault;
    tracks.push_back(std::move(text));
    pos += 8 + size_t(length);
  }
  return 0;
}

void ReadMidiFile(const std::string& fileName, std::vector<std::string>& tracks) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    RaiseError(Err::FileNotFound, fileName);
    return;
  }
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotReadable, fileName);
    return;
  }
  LARGE_INTEGER size{};
  std::string bytes;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= MaxReadBytes;
  if (ok) {
    bytes.resize(size_t(size.QuadPart));
    DWORD got = 0;
    ok = bytes.empty() || (ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr) &&
                           got == bytes.size());
  }
  CloseHandle(file);
  if (!ok) {
    RaiseError(Err::ReadFailed, fileName);
    return;
  }
  if (const int error = ParseMidiFile(bytes, tracks)) RaiseError(error, fileName);
}
