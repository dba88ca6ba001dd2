// Writing music strings as a Standard MIDI file. The writer reads each voice
// with the player's syntax and writes, instead of waiting, delta times in
// ticks of the file's division.
#include "services/music/midi_file_writer.h"

#include <windows.h>

#include <cmath>
#include <cstdint>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "services/music/music_text.h"

namespace {

// Turns each voice into one track chunk of a single growing string and then puts that string on
// disk. WriteMidiFile creates the file, BuildMidiFile writes the header and runs one TTrackWriter
// per voice, and Execute takes one command at a time, which either changes state such as octave or
// length or appends an event. The track always ends in a delta time between commands, so an event
// is written first and the delta to the next one after it.
constexpr int32_t DefaultDivision = 500;
constexpr int32_t AllNotesOff = 123;

void AppendBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The masks keep the channel in the low four bits and the data below 0x80: a note of 130 goes out
// as 2, not as a status byte.
void AppendChannelEvent(std::string& out, uint32_t kind, int32_t channel, int32_t data1) {
  out.push_back(static_cast<char>(kind | uint32_t(channel & 0x0F)));
  out.push_back(static_cast<char>(data1 & 0x7F));
}

void AppendChannelEvent(std::string& out, uint32_t kind, int32_t channel, int32_t data1,
                        int32_t data2) {
  AppendChannelEvent(out, kind, channel, data1);
  out.push_back(static_cast<char>(data2 & 0x7F));
}

// The division from a "Q" and its number at the start of voice 0.
int32_t DivisionOf(const std::vector<std::string>& voices) {
  if (voices.empty() || voices[0].empty() || voices[0][0] != 'Q') return DefaultDivision;
  size_t pos = 0;
  const int32_t q = ReadMusicNumber(voices[0], pos);
  if (q <= 0) return DefaultDivision;
  return q > 0x7FFF ? 0x7FFF : q;  // the top bit would mean SMPTE time
}

// An open repeat: Position is the index of its "[", Count the passes left, the current one
// included.
struct TWied {
  size_t Position;
  int32_t Count;
};

class TTrackWriter {
 public:
  TTrackWriter(std::string& out, int32_t division, int32_t channel)
      : out_(out), division_(division), channel_(channel) {}

  // Writes the track's events; false when the file grew too large.
  bool Write(const std::string& voice) {
    // The reader's SkipWriterPrologue compares these eleven bytes exactly, so a change here needs
    // the same change there; otherwise a file read and written again would carry them twice. The
    // last delta 0 belongs to the first event of the voice.
    AppendVariableLength(out_, 0);
    AppendChannelEvent(out_, 0xB0, channel_, 7, 100);
    AppendVariableLength(out_, 0);
    AppendChannelEvent(out_, 0xB0, channel_, 10, 63);
    AppendVariableLength(out_, 0);
    AppendChannelEvent(out_, 0xC0, channel_, 0);
    AppendVariableLength(out_, 0);
    const std::string t = voice + VoiceTail;
    size_t pos = 0;
    for (;;) {
      pos = SkipBlanks(t, pos);
      if (pos >= t.size() || t[pos] == VoiceEnd) break;
      Execute(t, pos);
      // Tested after each command, because nested repeats multiply the output while a single
      // command adds only a few bytes.
      if (out_.size() > MaxMidiFileBytes) return false;
      ++pos;
    }
    // The zero length byte is pushed on its own, since appending a literal stops at its first NUL.
    out_ += "\xFF\x2F";
    out_.push_back('\0');
    return true;
  }

 private:
  // Ticks of a note or rest.
  long long Ticks(int32_t length, bool dotted) const {
    // A positive length is a part of a whole note: at division 500, length 4 gives 500 * 4 / 4 =
    // 500 ticks, dotted 750. A negative length is the tick count itself, so -120 gives 120.
    double d = 0;
    if (length > 0) d = double(division_) * 4 / length;
    else if (length < 0) d = -double(length);
    if (dotted) d *= 1.5;
    return std::llround(d);
  }

  // A note (note >= 0), a rest that silences (P) or one that does not (X).
  void Sound(int32_t note, char rest, const TNoteSuffix& s) {
    // A length at the note goes before the L setting. With length 0 a note is switched on with
    // delta 0 and not silenced here, so it sounds together with the next one.
    const int32_t length = s.HasLength ? s.Length : length_;
    const long long d = length == 0 ? 0 : Ticks(length, s.Dotted);
    if (rest == 'X') {
      // Time can pass only in front of an event, so an empty text event carries the delta and
      // leaves sounding notes alone.
      out_ += "\xFF\x01";
      out_.push_back('\0');
      AppendVariableLength(out_, d);
      return;
    }
    long long sounding = 0;
    if (rest == 0) {
      AppendChannelEvent(out_, 0x90, channel_, note, velocity_);
      // With d = 500, N sounds for 437 ticks and is silent for 63, S splits 250 and 250. The
      // silence is d minus the sounding part, so rounding never shifts the notes that follow.
      switch (articulation_) {
        case 'N': sounding = d * 7 / 8; break;
        case 'S': sounding = d * 4 / 8; break;
        default: sounding = d; break;
      }
      AppendVariableLength(out_, sounding);
    }
    // Only a note or rest that takes time is followed by the silencing; a
    // rest P of no length (the closing P0 among them) writes nothing.
    if (d <= 0) return;
    AppendChannelEvent(out_, 0xB0, channel_, AllNotesOff, 0);
    AppendVariableLength(out_, d - sounding);
  }

  // Leaves pos on the last character used; the loop in Write then steps to the next command.
  void Execute(const std::string& t, size_t& pos) {
    const char c = t[pos];
    if (const int32_t semitone = NoteSemitone(c); semitone >= 0) {
      const TNoteSuffix s = ReadNoteSuffix(t, pos);
      Sound(NoteInOctave(semitone, octave_) + s.Accidental, 0, s);
      return;
    }
    switch (c) {
      case 'N': {
        const int32_t note = ReadMusicNumber(t, pos);
        const TNoteSuffix s = ReadNoteSuffix(t, pos);
        Sound(note + s.Accidental, 0, s);
        break;
      }
      case 'P':
      case 'X': Sound(-1, c, ReadNoteSuffix(t, pos)); break;
      case 'T': {
        const int32_t tempo = ReadMusicNumber(t, pos);
        if (tempo <= 0) break;  // a tempo of 0 has no microseconds per quarter
        // Tempo 120 gives 500000 microseconds per quarter. The event has three bytes for it, so
        // tempos 1 to 3 are cut to 0xFFFFFF.
        uint32_t micro = uint32_t(60000000 / tempo);
        if (micro > 0xFFFFFF) micro = 0xFFFFFF;
        out_ += "\xFF\x51\x03";
        AppendBigEndian(out_, micro, 3);
        AppendVariableLength(out_, 0);
        break;
      }
      // The division stands once in the file header, taken from voice 0, so the number is only
      // read past here.
      case 'Q': ReadMusicNumber(t, pos); break;
      case 'O': octave_ = ReadMusicNumber(t, pos); break;
      case '>': ++octave_; break;
      case '<': --octave_; break;
      case 'L': length_ = ReadMusicNumber(t, pos); break;
      case 'M':
        if (pos + 1 < t.size()) articulation_ = t[++pos];
        break;
      case 'I':
        AppendChannelEvent(out_, 0xC0, channel_, ReadMusicNumber(t, pos));
        AppendVariableLength(out_, 0);
        break;
      case 'V': {
        const int32_t n = ReadMusicNumber(t, pos);
        velocity_ = n > 127 ? 127 : n;
        break;
      }
      case 'W': {
        const int32_t n = ReadMusicNumber(t, pos);
        AppendChannelEvent(out_, 0xB0, channel_, 7, n > 127 ? 127 : n);
        AppendVariableLength(out_, 0);
        break;
      }
      case 'R': {
        const int32_t n = ReadMusicNumber(t, pos);
        // A pan out of range falls back to the 63 of the prologue instead of the nearer end.
        AppendChannelEvent(out_, 0xB0, channel_, 10, n < 0 || n > 127 ? 63 : n);
        AppendVariableLength(out_, 0);
        break;
      }
      case 'K': {
        const int32_t n = ReadMusicNumber(t, pos);
        channel_ = n < 0 || n > 15 ? 0 : n;
        break;
      }
      case 'Y': {
        const int32_t n = ReadMusicNumber(t, pos);
        // The low seven bits go first: 8192 becomes 0 and 64, which the reader joins again as 64 *
        // 128 + 0.
        AppendChannelEvent(out_, 0xE0, channel_, n % 128, n / 128);
        AppendVariableLength(out_, 0);
        break;
      }
      case 'Z': {
        int32_t controller = ReadMusicNumber(t, pos);
        // Steps from the controller number to the separator, from which the value is read as other
        // numbers are from their command letter.
        pos = SkipBlanks(t, pos + 1);
        int32_t value = pos < t.size() ? ReadMusicNumber(t, pos) : 0;
        if (pos >= t.size()) pos = t.size() - 1;
        AppendChannelEvent(out_, 0xB0, channel_, controller > 127 ? 127 : controller,
                           value > 127 ? 127 : value);
        AppendVariableLength(out_, 0);
        break;
      }
      // The braces evaluate left to right, so Position is taken before the count is read. After a
      // jump back the loop lands on the count's digits, which do nothing, and the repeat is not
      // opened again.
      case '[': repeats_.push_back(TWied{pos, ReadMusicNumber(t, pos)}); break;
      case ']':
        if (repeats_.empty()) break;
        // "[3C]" meets "]" with Count 3, 2 and 1: two jumps back, then the entry is dropped, three
        // passes in all.
        if (repeats_.back().Count > 1) {
          --repeats_.back().Count;
          pos = repeats_.back().Position;
        } else {
          repeats_.pop_back();
        }
        break;
      default: break;  // "!" after a note and every other character
    }
  }

  std::string& out_;
  int32_t division_;
  int32_t channel_;
  int32_t velocity_ = 100;
  int32_t length_ = 4;
  int32_t octave_ = 4;
  char articulation_ = 'N';
  std::vector<TWied> repeats_;
};

}  // namespace

void AppendVariableLength(std::string& out, long long value) {
  if (value < 0) value = 0;
  if (value > 0x0FFFFFFF) value = 0x0FFFFFFF;
  const uint32_t v = uint32_t(value);
  // Testing v >> shift rather than the one group keeps zero groups inside the number: 500 becomes
  // 83 74, 16384 becomes 81 80 00.
  for (int shift = 21; shift > 0; shift -= 7)
    if (v >> shift) out.push_back(static_cast<char>(0x80 | ((v >> shift) & 0x7F)));
  out.push_back(static_cast<char>(v & 0x7F));
}

std::string BuildMidiFile(const std::vector<std::string>& voices) {
  const int32_t division = DivisionOf(voices);
  std::string out = "MThd";
  AppendBigEndian(out, 6, 4);
  AppendBigEndian(out, 1, 2);
  AppendBigEndian(out, uint32_t(voices.size()), 2);
  AppendBigEndian(out, uint32_t(division), 2);
  for (size_t i = 0; i < voices.size(); ++i) {
    out += "MTrk";
    const size_t lengthAt = out.size();
    // Holds the place of the track length, which is known only after writing and is then patched
    // in, high byte first, without counting "MTrk" and these four bytes.
    AppendBigEndian(out, 0, 4);
    TTrackWriter track(out, division, static_cast<int32_t>(i));
    if (!track.Write(voices[i])) return std::string();
    const uint32_t length = uint32_t(out.size() - lengthAt - 4);
    for (int b = 0; b < 4; ++b) out[lengthAt + b] = static_cast<char>((length >> (8 * (3 - b))) & 0xFF);
  }
  return out;
}

bool WriteMidiFile(const std::string& fileName, const std::vector<std::string>& voices) {
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotCreatable, fileName);
    return false;
  }
  const std::string bytes = BuildMidiFile(voices);
  DWORD written = 0;
  // Even without voices the header has 14 bytes, so an empty string can only mean the size limit;
  // it is reported as a failed write.
  const bool ok = !bytes.empty() &&
                  WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  const bool closed = CloseHandle(file);
  if (!ok || !closed) {
    RaiseError(Err::CannotWrite, "Midi-Datei");
    return false;
  }
  return true;
}
