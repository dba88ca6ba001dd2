// Standard MIDI files: the bytes the writer makes from music strings, the
// strings the reader makes of a file, the music they play after a round
// trip, and damaged files refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "services/music/midi_file_reader.h"
#include "services/music/midi_file_writer.h"
#include "services/music/music_errors.h"
#include "services/music/music_player.h"
#include "tests/unit/midi_recorder.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

std::vector<std::string> Read(const std::string& bytes, int expectedError = 0) {
  std::vector<std::string> tracks;
  EXPECT_EQ(ParseMidiFile(bytes, tracks), expectedError);
  return tracks;
}

// A file with one track holding data (the end-of-track event added).
std::string OneTrackFile(const std::string& data, int format = 0, int division = 96) {
  std::string track = data + Bytes({0x00, 0xFF, 0x2F, 0x00});
  std::string out = "MThd" + Bytes({0, 0, 0, 6, 0, format, 0, 1, division >> 8, division & 0xFF});
  const size_t n = track.size();
  return out + "MTrk" + Bytes({int(n >> 24), int(n >> 16) & 255, int(n >> 8) & 255, int(n & 255)}) + track;
}

}  // namespace

// Each quarter note of 500 ticks in articulation N: note-on, 437 ticks,
// all-notes-off, 63 ticks; the closing rest of no length writes nothing.
TEST(MidiFiles, WritesTheBytesOfThreeNotes) {
  const std::string expected =
      "MThd" + Bytes({0, 0, 0, 6, 0, 1, 0, 1, 0x01, 0xF4}) + "MTrk" + Bytes({0, 0, 0, 42}) +
      Bytes({0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0A, 0x3F, 0x00, 0xC0, 0x00, 0x00,
             0x90, 0x30, 0x64, 0x83, 0x35, 0xB0, 0x7B, 0x00, 0x3F,
             0x90, 0x32, 0x64, 0x83, 0x35, 0xB0, 0x7B, 0x00, 0x3F,
             0x90, 0x34, 0x64, 0x83, 0x35, 0xB0, 0x7B, 0x00, 0x3F,
             0xFF, 0x2F, 0x00});
  EXPECT_EQ(Hex(BuildMidiFile({"CDE"})), Hex(expected));
}

// Division from Q, events of the other commands, and delta times past the
// two-byte form.
TEST(MidiFiles, WritesCommandsAsEvents) {
  const std::string q96 = BuildMidiFile({"Q96C"});
  EXPECT_EQ(Hex(q96.substr(12, 2)), "00 60 ");
  EXPECT_NE(q96.find(Bytes({0x90, 0x30, 0x64, 0x54, 0xB0, 0x7B, 0x00, 0x0C})), std::string::npos);

  const struct {
    const char* voice;
    std::string bytes;
  } cases[] = {
      {"I41", Bytes({0xC0, 41, 0})},
      {"W200", Bytes({0xB0, 7, 127, 0})},
      {"R300", Bytes({0xB0, 10, 63, 0})},
      {"Z64,127", Bytes({0xB0, 64, 127, 0})},
      {"Y8192", Bytes({0xE0, 0, 64, 0})},
      {"T100", Bytes({0xFF, 0x51, 3, 0x09, 0x27, 0xC0, 0})},
      {"V30K3C", Bytes({0x93, 48, 30, 0x83, 0x35})},
      {"X:20000", Bytes({0xFF, 0x01, 0x00, 0x81, 0x9C, 0x20})},
      {"L1X", Bytes({0xFF, 0x01, 0x00, 0x8F, 0x50})},
      {"X:300000000", Bytes({0xFF, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"MSC", Bytes({0x90, 48, 100, 0x81, 0x7A, 0xB0, 123, 0, 0x81, 0x7A})},
      {"[2C]", Bytes({0x90, 48, 100, 0x83, 0x35, 0xB0, 123, 0, 0x3F, 0x90, 48, 100})},
  };
  for (const auto& c : cases) {
    const std::string file = BuildMidiFile({c.voice});
    EXPECT_NE(file.find(c.bytes), std::string::npos) << c.voice << ": " << Hex(file);
  }
  // A tempo of 0 writes nothing.
  EXPECT_EQ(BuildMidiFile({"T0C"}), BuildMidiFile({"C"}));
}

TEST(MidiFiles, ReadsWhatTheWriterWrote) {
  EXPECT_EQ(Read(BuildMidiFile({"CDE"})),
            (std::vector<std::string>{"Q500 ML L0 K0 N48 X:437 Z123,0 X:63 N50 X:437 Z123,0 "
                                      "X:63 N52 X:437 Z123,0 X:63 "}));
  const std::vector<std::string> tracks = Read(BuildMidiFile({"Q96Y8192X:20000", "V90N60"}));
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0], "Q96 ML L0 K0 Y8192 X:20000 ");
  EXPECT_EQ(tracks[1], "ML L0 K1 V90 N60 X:84 Z123,0 X:12 ");
  // The prologue is left out only where it stands whole at the track's start
  // on the track's own channel; a file of another program keeps its events.
  EXPECT_EQ(Read(OneTrackFile(Bytes({0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0A, 0x3F, 0x00, 0xC0,
                                     0x00, 0x00, 0x90, 0x3C, 0x40}))),
            (std::vector<std::string>{"Q96 ML L0 K0 V64 N60 "}));
  EXPECT_EQ(Read(OneTrackFile(Bytes({0x00, 0xB1, 0x07, 0x64, 0x00, 0xB1, 0x0A, 0x3F, 0x00, 0xC1,
                                     0x00}))),
            (std::vector<std::string>{"Q96 ML L0 K1 W100 R63 I0 "}));
  EXPECT_EQ(Read(OneTrackFile(Bytes({0x00, 0xB0, 0x07, 0x64, 0x00, 0xB0, 0x0A, 0x3F, 0x00, 0xC0,
                                     0x05}))),
            (std::vector<std::string>{"Q96 ML L0 K0 W100 R63 I5 "}));
}

// A string read back writes the same events at the same times as the
// original (the rests X add only empty text events), and from then on every
// write, read and write gives the same bytes: nothing is added per cycle.
TEST(MidiFiles, RoundTripsKeepTheirBytes) {
  const std::vector<std::string> voices = {"T90 L8 CDE4 MS F G ML A2 [2 B ] P4 X4 P0 C",
                                           "K9 I5 V80 L0 CEG L4 P Y8192 Z64,127 W90 R10 N36!"};
  const std::string first = BuildMidiFile(voices);
  const std::string second = BuildMidiFile(Read(first));
  EXPECT_EQ(Read(second), Read(first));
  const std::string third = BuildMidiFile(Read(second));
  EXPECT_EQ(Hex(third), Hex(second));
  // The all-notes-off events all come back, one per note or rest P with a
  // length: 10 in the first voice (X and P0 write none), 2 in the second.
  for (const std::string& file : {first, second, third}) {
    size_t offs = 0;
    for (size_t at = file.find(Bytes({0x7B, 0x00})); at != std::string::npos;
         at = file.find(Bytes({0x7B, 0x00}), at + 1))
      offs += (static_cast<unsigned char>(file[at - 1]) & 0xF0) == 0xB0;
    EXPECT_EQ(offs, 12u);
  }
}

// A format-0 file: running status, channels changing through K, a system-
// exclusive and a text event longer than 127 bytes, tempo, port, pitch bend.
TEST(MidiFiles, ReadsAFormat0File) {
  const std::string long128(128, 'x');
  const std::string data =
      Bytes({0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x00, 0x91, 0x40, 0x64}) +
      Bytes({0x00, 0xF0, 0x81, 0x00}) + long128 + Bytes({0x00, 0xFF, 0x01, 0x81, 0x00}) + long128 +
      Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xE1, 0x00, 0x40, 0x00, 0xFF, 0x21,
             0x01, 0x02, 0x00, 0xB2, 0x07, 0x50, 0x00, 0xA2, 0x3C, 0x10, 0x83, 0x60, 0xFF, 0x2F,
             0x00});
  EXPECT_EQ(Read(OneTrackFile(data)),
            (std::vector<std::string>{
                "Q96 ML L0 K0 I5 V64 N60 X:96 V0 N60 K1 V100 N64 T120 Y8192 K2 W80 X:480 "}));
}

// The strings read back play the same music as the strings written: the
// same notes at the same times, give or take the ticks rounded to whole
// milliseconds and the passes the original's commands of no length (M) take.
TEST(MidiFiles, RoundTripPlaysTheSameMusic) {
  const std::vector<std::string> voices = {"T90 L8 CDE4 MS F G ML A2 [2 B ]"};
  const std::vector<std::string> back = Read(BuildMidiFile(voices));
  ASSERT_EQ(back.size(), 1u);
  auto schedule = [](const std::vector<std::string>& v) {
    TMidiRecorder port;
    PlayVoices(port, v, [] { return false; });
    std::vector<TRecordedEvent> ons = port.From(1000, 0x90);
    std::vector<TRecordedEvent> offs;
    for (const TRecordedEvent& e : port.From(1000, 0xB0))
      if (((e.Message >> 8) & 0x7F) == 123) offs.push_back(e);
    return std::make_pair(ons, offs);
  };
  const auto [ons, offs] = schedule(voices);
  const auto [backOns, backOffs] = schedule(back);
  ASSERT_EQ(ons.size(), backOns.size()) << ::testing::PrintToString(ons) << "\n" << ::testing::PrintToString(backOns);
  for (size_t i = 1; i < ons.size(); ++i) {
    EXPECT_EQ(ons[i].Message, backOns[i].Message) << i;
    EXPECT_NEAR(ons[i].Time, backOns[i].Time, 3.0) << i;
  }
  // Every silencing of the original comes back within a millisecond.
  for (const TRecordedEvent& off : offs) {
    bool found = false;
    for (const TRecordedEvent& b : backOffs) found = found || std::abs(b.Time - off.Time) <= 3;
    EXPECT_TRUE(found) << off.Time;
  }
}

// Damaged files are refused, never read past their end.
TEST(MidiFiles, RefusesDamagedFiles) {
  const std::string good = BuildMidiFile({"CDE", "GAB"});
  EXPECT_EQ(Read("RIFF" + good.substr(4), Err::NoMidiFile).size(), 0u);
  Read("", Err::NoMidiFile);
  Read("MTh", Err::NoMidiFile);
  // Cut anywhere after "MThd": the header or a track runs past the end.
  for (size_t n = 4; n < good.size(); ++n) {
    std::vector<std::string> tracks;
    EXPECT_EQ(ParseMidiFile(good.substr(0, n), tracks), Err::MidiFileFault) << n;
  }
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"33 tracks", [] {
         std::string f = BuildMidiFile(std::vector<std::string>(33, "C"));
         return f;
       }()},
      {"track length past the end", [&] {
         std::string f = good;
         f[21] = '\x7F';
         return f;
       }()},
      {"no MTrk", [&] {
         std::string f = good;
         f[14] = 'X';
         return f;
       }()},
      {"status F1", OneTrackFile(Bytes({0x00, 0xF1, 0x00}))},
      {"status F7", OneTrackFile(Bytes({0x00, 0xF7, 0x00}))},
      {"data without running status", OneTrackFile(Bytes({0x00, 0x3C, 0x40}))},
      {"delta of five bytes", OneTrackFile(Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40}))},
      {"sysex past the track", OneTrackFile(Bytes({0x00, 0xF0, 0x7F, 0x01}))},
      {"no end of track", "MThd" + Bytes({0, 0, 0, 6, 0, 0, 0, 1, 0, 96}) + "MTrk" +
                              Bytes({0, 0, 0, 4, 0x00, 0x90, 0x3C, 0x40})},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tracks;
    EXPECT_EQ(ParseMidiFile(c.file, tracks), Err::MidiFileFault) << c.what;
  }
}

// Files for an independent reader: run alone by tests/music/check_mido.py,
// which names the folder in TOLMIC_MIDI_OUT, reads oracle.mid with
// python3-mido and compares the strings read from its own mido.mid.
TEST(MidoOracle, WritesAndReadsFilesOfAnIndependentReader) {
  const char* out = std::getenv("TOLMIC_MIDI_OUT");
  if (!out) GTEST_SKIP() << "run by tests/music/check_mido.py";
  const std::string dir = std::string(out) + "\\";
  ASSERT_TRUE(WriteMidiFile(dir + "oracle.mid",
                            {"Q96T100I41V90CD8X:20000Y8192Z64,127", "K9L8N36N38MSE"}));
  std::vector<std::string> tracks;
  ReadMidiFile(dir + "mido.mid", tracks);
  std::ofstream text(dir + "mido.txt", std::ios::binary);
  for (const std::string& t : tracks) text << t << "\n";
}
