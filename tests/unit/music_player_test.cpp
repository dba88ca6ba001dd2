// The music-string player on a recording port with its own clock: which
// messages each command sends and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/music/music_player.h"
#include "tests/unit/midi_recorder.h"

namespace {

constexpr uint32_t On = 0x90, Cc = 0xB0;

std::vector<TRecordedEvent> Play(TMidiRecorder& port, std::vector<std::string> voices) {
  const double start = port.Clock;
  PlayVoices(port, std::move(voices), [] { return false; });
  return port.From(start);
}

std::vector<TRecordedEvent> Play(std::vector<std::string> voices) {
  TMidiRecorder port;
  return Play(port, std::move(voices));
}

// The keys of the note-ons, in order.
std::vector<uint32_t> Keys(const std::vector<TRecordedEvent>& events) {
  std::vector<uint32_t> keys;
  for (const TRecordedEvent& e : events)
    if ((e.Message & 0xF0) == On) keys.push_back((e.Message >> 8) & 0x7F);
  return keys;
}

}  // namespace

// Five quarter notes of 500 ms at tempo 120, each silenced after 7/8 of it;
// the closing rest silences the channel at the end.
TEST(MusicPlayer, QuarterNotesAtTempo120InNormalArticulation) {
  const std::vector<TRecordedEvent> expected = {
      {2, Msg(On, 48, 100)},    {437, Msg(Cc, 123, 0)},  {499, Msg(On, 50, 100)},
      {937, Msg(Cc, 123, 0)},   {999, Msg(On, 52, 100)}, {1437, Msg(Cc, 123, 0)},
      {1499, Msg(On, 53, 100)}, {1937, Msg(Cc, 123, 0)}, {1999, Msg(On, 55, 100)},
      {2437, Msg(Cc, 123, 0)},  {2499, Msg(Cc, 123, 0)}};
  EXPECT_EQ(Play({"T120 L4 CDEFG"}), expected);
}

TEST(MusicPlayer, NoteNumbers) {
  const struct {
    const char* voice;
    std::vector<uint32_t> keys;
  } cases[] = {
      {"O4 C", {48}},        {"O11 C", {120}},   {"O2 N60", {60}},      {"C# D+ E- H B", {49, 51, 51, 59, 59}},
      {"O3 C > C < < C", {36, 48, 24}},          {"N60+ N61-", {61, 60}}, {"c d x9 ?C", {48}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(Play({c.voice})), c.keys) << c.voice;
}

// Lengths: note values, dots, ticks at the resolution Q. The first note is
// due 1 ms before the start, so the second comes gap - 1 ms after it,
// however many passes the commands before the first note took.
TEST(MusicPlayer, LengthsMoveTheNextNote) {
  const struct {
    const char* voice;
    double gap;  // the first note's length in ms
  } cases[] = {
      {"C D", 500},       {"C8 D", 250},       {"C4. D", 750},       {"L2 C D", 1000},
      {"T60 C D", 1000},  {"C:500 D", 500},    {"Q480 C:480 D", 500}, {"Q480 T60 C:240 D", 500},
      {"L-250 C D", 250}, {"T0 C D", 500},     {"C1 D", 2000},
  };
  for (const auto& c : cases) {
    std::vector<double> onTimes;
    for (const TRecordedEvent& e : Play({c.voice}))
      if ((e.Message & 0xF0) == On) onTimes.push_back(e.Time);
    ASSERT_EQ(onTimes.size(), 2u) << c.voice;
    EXPECT_EQ(onTimes[1], c.gap - 1) << c.voice;
  }
}

// Length 0 starts notes together; X holds them, P silences first; the
// articulation sets when a note is silenced.
TEST(MusicPlayer, ChordsRestsAndArticulation) {
  const std::vector<TRecordedEvent> held = Play({"L0 CEG L4 X"});
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(Keys(held), (std::vector<uint32_t>{48, 52, 55}));
  EXPECT_EQ(held[3].Message, Msg(Cc, 123, 0));
  EXPECT_EQ(held[3].Time, 499);  // only the closing rest silences

  const std::vector<TRecordedEvent> cut = Play({"L0 CEG L4 P"});
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut[3].Message, Msg(Cc, 123, 0));
  EXPECT_EQ(cut[3].Time, 5);

  const struct {
    const char* voice;
    double silencedAt;  // the first all-notes-off; the first note is due at -1
  } cases[] = {{"MS C D", 249}, {"MN C D", 437}, {"ML C D", 999}, {"MX C D", 999}};
  for (const auto& c : cases) {
    const std::vector<TRecordedEvent> events = Play({c.voice});
    ASSERT_FALSE(events.empty());
    double first = -1;
    for (const TRecordedEvent& e : events)
      if (e.Message == Msg(Cc, 123, 0)) {
        first = e.Time;
        break;
      }
    EXPECT_EQ(first, c.silencedAt) << c.voice;
  }
}

TEST(MusicPlayer, RepeatsPlayTheirPartCountTimes) {
  EXPECT_EQ(Keys(Play({"[3 CD ]"})), (std::vector<uint32_t>{48, 50, 48, 50, 48, 50}));
  EXPECT_EQ(Keys(Play({"[2 C [2 D ] ] E"})), (std::vector<uint32_t>{48, 50, 50, 48, 50, 50, 52}));
  // A "]" without its "[" only silences the channel.
  EXPECT_EQ(Keys(Play({"C ] D"})), (std::vector<uint32_t>{48, 50}));
}

// Controllers, programs, pitch bend, velocity and their clamping.
TEST(MusicPlayer, ControlCommands) {
  const struct {
    const char* voice;
    uint32_t message;
  } cases[] = {
      {"I41", Msg(0xC0, 41, 0)},   {"W90", Msg(Cc, 7, 90)},     {"W200", Msg(Cc, 7, 127)},
      {"R20", Msg(Cc, 10, 20)},    {"R200", Msg(Cc, 10, 63)},   {"Z7,50", Msg(Cc, 7, 50)},
      {"Z64  ,127", Msg(Cc, 64, 127)}, {"Z300,300", Msg(Cc, 127, 127)},
      {"Y8192", Msg(0xE0, 0, 64)}, {"V30 C", Msg(On, 48, 30)},  {"V300 C", Msg(On, 48, 127)},
      {"K5 C", Msg(0x95, 48, 100)}, {"K16 C", Msg(On, 48, 100)},
  };
  for (const auto& c : cases) {
    const std::vector<TRecordedEvent> events = Play({c.voice});
    ASSERT_FALSE(events.empty()) << c.voice;
    EXPECT_EQ(events[0].Message, c.message) << c.voice;
  }
}

// Voices play together, each on its own channel; voice 9 is the percussion
// channel without a K.
TEST(MusicPlayer, VoicesPlayTogetherOnTheirChannels) {
  std::vector<std::string> voices(10, "");
  voices[0] = "C";
  voices[9] = "N36";
  const std::vector<TRecordedEvent> events = Play(voices);
  std::vector<TRecordedEvent> ons;
  for (const TRecordedEvent& e : events)
    if ((e.Message & 0xE0) == 0x80) ons.push_back(e);
  ASSERT_EQ(ons.size(), 2u);
  EXPECT_EQ(ons[0].Message, Msg(0x90, 48, 100));
  EXPECT_EQ(ons[1].Message, Msg(0x99, 36, 100));
  EXPECT_EQ(ons[0].Time, ons[1].Time);
}

// A tempo change rescales what the other voices still wait for.
TEST(MusicPlayer, TempoChangeRescalesPendingTimes) {
  const std::vector<TRecordedEvent> events = Play({"L2 C D", "L4 X T60"});
  std::vector<double> onTimes;
  for (const TRecordedEvent& e : events)
    if ((e.Message & 0xF0) == On) onTimes.push_back(e.Time);
  ASSERT_EQ(onTimes.size(), 2u);
  // The half note of voice 0 is half over when voice 1 halves the tempo.
  EXPECT_EQ(onTimes[1], 1499);
}

TEST(MusicPlayer, NoteOffSuffixSendsANoteOff) {
  EXPECT_EQ(Play({"L0 C C!"})[1].Message, Msg(0x80, 48, 100));
}

// Without a device nothing is sent and no timer period is taken; with one
// the period is given back, also when the player is stopped.
TEST(MusicPlayer, TimerPeriodAndStop) {
  TMidiRecorder none;
  none.Device = false;
  EXPECT_TRUE(Play(none, {"CDE"}).empty());
  EXPECT_EQ(none.Begins, 0);

  TMidiRecorder port;
  int passes = 0;
  PlayVoices(port, {"T1 C"}, [&] { return ++passes == 50; });
  EXPECT_EQ(passes, 50);
  EXPECT_EQ(port.Begins, 1);
  EXPECT_EQ(port.Ends, 1);
}
