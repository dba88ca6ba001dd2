// PLAY, MUSIC and the MIDI family on a recording port: the messages a chord
// sends and when, the voices MUSIC hands over, the background player and
// its end, and the errors and warnings.
#include <gtest/gtest.h>

#include <windows.h>

#include "builtins/background_state.h"
#include "builtins/thread_list.h"
#include "core/function_families.h"
#include "core/message_table.h"
#include "services/music/music_errors.h"
#include "services/music/music_state.h"
#include "tests/unit/midi_recorder.h"
#include "tests/unit/statement_fixture.h"

namespace {

class SoundTest : public StatementTest {
 protected:
  TMidiRecorder port_;
  TRecorderScope scope_{port_};
};

}  // namespace

TEST_F(SoundTest, PlaySoundsAChordForItsLength) {
  const struct {
    const char* args;
    std::vector<TRecordedEvent> events;
  } cases[] = {
      {"61;65;68, 4, 0",
       {{0, Msg(0x90, 60, 127)}, {0, Msg(0x91, 64, 127)}, {0, Msg(0x92, 67, 127)},
        {500, Msg(0x90, 60, 0)}, {500, Msg(0x91, 64, 0)}, {500, Msg(0x92, 67, 0)}}},
      {"61, 4, 1", {{0, Msg(0x90, 60, 127)}, {750, Msg(0x90, 60, 0)}}},
      {"1;1;1;36, 8, 0",
       {{0, Msg(0x90, 0, 127)}, {0, Msg(0x91, 0, 127)}, {0, Msg(0x92, 0, 127)},
        {0, Msg(0x99, 35, 127)}, {250, Msg(0x90, 0, 0)}, {250, Msg(0x91, 0, 0)},
        {250, Msg(0x92, 0, 0)}, {250, Msg(0x99, 35, 0)}}},
      {"61, 0, 0", {{0, Msg(0x90, 60, 127)}}},
      {"-61, 0, 0", {{0, Msg(0x90, 60, 0)}}},
      {"0;62, 4, 0", {{0, Msg(0x91, 61, 127)}, {500, Msg(0x91, 61, 0)}}},
      {"41;1, -1, 0", {{0, Msg(0xC0, 41, 0)}, {0, Msg(0xC1, 1, 0)}}},
      {"61, -2, 0", {}},
  };
  for (const auto& c : cases) {
    port_.Events.clear();
    const double start = port_.Clock;
    Stmt(StmtPlay, c.args);
    EXPECT_TRUE(StatementHandled);
    EXPECT_EQ(port_.From(start), c.events) << c.args;
  }
  EXPECT_EQ(ErrorNumber, 0);
}

TEST_F(SoundTest, PlayWithoutADeviceWarns) {
  port_.Device = false;
  Stmt(StmtPlay, "61;65;68, 4, 0");
  EXPECT_EQ(ErrorNumber, Err::SoundFailed);
  EXPECT_TRUE(port_.Events.empty());
}

// MUSIC in the program's thread plays its voices and returns at their end;
// "MF" goes, the elements of an array are upper-cased.
TEST_F(SoundTest, MusicPlaysInTheProgramsThread) {
  Stmt(StmtMusic, "\"MFC\", \"E\"");
  EXPECT_TRUE(StatementHandled);
  EXPECT_EQ(MusicVoiceCount, 2);
  EXPECT_EQ(MusicVoices[0], "C");
  EXPECT_EQ(port_.From(0, 0x90).size(), 2u);
  EXPECT_FALSE(MusicPlaying);

  Declare("v$[1]");
  SetTextElements(*Array("V$")->Storage, {"c", "n60"});
  port_.Events.clear();
  Stmt(StmtMusic, "v$[]");
  EXPECT_EQ(ErrorNumber, 0);
  EXPECT_EQ(MusicVoices[1], "N60");
  EXPECT_EQ(port_.From(0, 0x90).size(), 2u);
}

TEST_F(SoundTest, MusicErrors) {
  Declare("ok$[31], big$[32], flat$[3,1], n%[2]");
  const struct {
    const char* args;
    int error;
  } cases[] = {
      {"ok$[]", 0}, {"big$[]", Err::InvalidMusicArray}, {"flat$[]", Err::InvalidMusicArray},
      {"n%[]", Err::InvalidMusicArray}, {"5", Err::MusicStringExpected},
  };
  for (const auto& c : cases) {
    ErrorNumber = 0;
    Stmt(StmtMusic, c.args);
    EXPECT_EQ(ErrorNumber, c.error) << c.args;
  }
}

// A first voice beginning with "*" (or "MB") plays in the background: the
// thread is &HMUSIC and %PLAYING is 1 while it plays; a second MUSIC then is
// error 162; MUSIC "OFF" ends it and closes the output.
TEST_F(SoundTest, BackgroundPlayerAndItsEnd) {
  Stmt(StmtMusic, "\"MBL0 [2000000000 C ]\"");
  EXPECT_TRUE(MusicPlaying);
  EXPECT_NE(MusicThreadHandle.load(), 0u);
  EXPECT_EQ(MusicVoices[0], "L0 [2000000000 C ]");
  while (port_.Pauses < 10) Sleep(1);
  Stmt(StmtMusic, "\"C\"");
  EXPECT_EQ(ErrorNumber, Err::StaticHashArray);
  Stmt(StmtMusic, "\"OFF\"");
  EXPECT_FALSE(MusicPlaying);
  EXPECT_FALSE(port_.Opened);
  EXPECT_EQ(port_.Begins, 1);
  EXPECT_EQ(port_.Ends, 1);  // ended by itself, not by force
}

// The background player ends by itself at the end of its music.
TEST_F(SoundTest, BackgroundPlayerEndsWithItsMusic) {
  Stmt(StmtMusic, "\"*CDE\"");
  for (int i = 0; i < 5000 && MusicPlaying; ++i) Sleep(1);
  EXPECT_FALSE(MusicPlaying);
  EXPECT_EQ(port_.Ends, 1);
  EXPECT_TRUE(port_.Opened);  // the output stays open
}

TEST_F(SoundTest, MidiOutputMembers) {
  EXPECT_EQ(Fn(FnMidiOpen, "").IntValue, 1);
  EXPECT_EQ(Fn(FnMidiOutShort, "448, 297, 300").IntValue, 0);
  EXPECT_EQ(port_.Events.back().Message, 0xC0u | (0x29u << 8) | (44u << 16));
  EXPECT_EQ(Fn(FnMidiClose, "").IntValue, 1);
  EXPECT_EQ(Fn(FnMidiClose, "").IntValue, 0);
  port_.Device = false;
  EXPECT_EQ(Fn(FnMidiOpen, "").IntValue, 0);
  EXPECT_EQ(Fn(FnMidiOutShort, "144, 60, 100").IntValue, 0);
  EXPECT_EQ(ErrorNumber, Err::SoundFailed);
}

// PROCESS.KILL finds the player in the thread list under &HMUSIC and ends
// it the same way: it stops at its next pass and gives its timer period back.
TEST_F(SoundTest, ProcessKillEndsTheBackgroundPlayer) {
  ZThreadList threads;
  ZThreadList* saved = ThreadTable;
  ThreadTable = &threads;
  Stmt(StmtMusic, "\"*L0 [2000000000 C ]\"");
  const uint32_t id = static_cast<uint32_t>(MusicThreadHandle.load());
  EXPECT_EQ(threads.GetName(id), "MUSIC");
  while (port_.Pauses < 10) Sleep(1);
  EXPECT_EQ(Fn(FnProcessKill, std::to_string(id) + ", 0").IntValue, 0);
  EXPECT_FALSE(MusicPlaying);
  EXPECT_EQ(port_.Ends, 1);
  ThreadTable = saved;
}
