// The player's loop and the commands of the music language. Times are
// milliseconds of the port's clock; each voice keeps the time its next
// command is due, which moves by whole note lengths from the time the last
// one was due, so the time the loop takes never adds up.
#include "services/music/music_player.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "services/music/music_text.h"

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr uint32_t NoteOn = 0x90, NoteOff = 0x80, Controller = 0xB0, Program = 0xC0,
                   PitchBend = 0xE0;
constexpr int32_t AllNotesOff = 123;

struct TWied {
  size_t Position;  // the last character of the count
  int32_t Count;    // passes still to play
};

// One voice's state (TMidiInfo).
struct TMidiInfo {
  std::string Text;
  int32_t Instrument = 0;
  int32_t Velocity = 100;
  int32_t Volume = 100;
  int32_t Pan = 63;
  int32_t Length = 4;
  int32_t Octave = 4;
  char Articulation = 'N';
  int32_t Channel = 0;
  std::vector<TWied> Repeats;
  int32_t LastNote = 0;
  double NoteOffTime = Never;
  double NextTime = 0;
  size_t Position = 0;
  bool Active = true;
};

class TPlayer {
 public:
  TPlayer(TMidiPort& port, std::vector<std::string> voices) : port_(port) {
    for (size_t i = 0; i < voices.size(); ++i) {
      TMidiInfo v;
      v.Text = std::move(voices[i]);
      v.Text += VoiceTail;
      v.Channel = static_cast<int32_t>(i);
      voices_.push_back(std::move(v));
    }
    // Q and its number at the start of voice 0 set the tick resolution.
    if (!voices_.empty() && !voices_[0].Text.empty() && voices_[0].Text[0] == 'Q') {
      size_t pos = 0;
      const int32_t q = ReadMusicNumber(voices_[0].Text, pos);
      if (q > 0) ticksPerQuarter_ = q;
      voices_[0].Text.erase(0, pos + 1);
    }
  }

  void Run(const std::function<bool()>& stopRequested) {
    const double start = port_.Now();
    for (TMidiInfo& v : voices_) v.NextTime = start - 1;
    for (;;) {
      bool anyActive = false;
      for (TMidiInfo& v : voices_) {
        if (!v.Active) continue;
        anyActive = true;
        Step(v, port_.Now());
      }
      if (!anyActive || stopRequested()) return;
      port_.Pause();
    }
  }

 private:
  void Send(uint32_t kind, const TMidiInfo& v, int32_t data1, int32_t data2) {
    port_.Send(ChannelMessage(kind, v.Channel, data1, data2));
  }

  // Duration of a note or rest in milliseconds.
  double Duration(int32_t length, bool dotted) const {
    double ms = 0;
    if (length > 0) ms = 240000.0 / tempo_ / length;
    else if (length < 0) ms = -double(length) * 60000.0 / (tempo_ * double(ticksPerQuarter_));
    return dotted ? ms * 1.5 : ms;
  }

  void Step(TMidiInfo& v, double now) {
    if (v.NextTime > now) {
      // Silences the channel once when the sounding part of its note is over.
      if (v.NoteOffTime <= now) {
        Send(Controller, v, AllNotesOff, 0);
        v.NoteOffTime = Never;
      }
      return;
    }
    v.Position = SkipBlanks(v.Text, v.Position);
    if (v.Position >= v.Text.size() || v.Text[v.Position] == VoiceEnd) {
      v.Active = false;
      return;
    }
    Execute(v, now);
    ++v.Position;
    if (v.Position >= v.Text.size() || v.Text[v.Position] == VoiceEnd) v.Active = false;
  }

  // A note (number >= 0 sends it) or a rest (note < 0) of the given suffix.
  void Sound(TMidiInfo& v, int32_t note, const TNoteSuffix& s) {
    const int32_t length = s.HasLength ? s.Length : v.Length;
    const double due = v.NextTime;
    const double duration = Duration(length, s.Dotted);
    if (length != 0) {
      v.NextTime = due + duration;
      v.NoteOffTime = Never;
    }
    if (note < 0) return;
    Send(s.NoteOff ? NoteOff : NoteOn, v, note, v.Velocity);
    v.LastNote = note;
    if (length == 0) return;
    switch (v.Articulation) {
      case 'L': v.NoteOffTime = due + duration; break;
      case 'N': v.NoteOffTime = due + duration * 7 / 8; break;
      case 'S': v.NoteOffTime = due + duration * 4 / 8; break;
      default: break;  // sounds until an all-notes-off reaches the channel
    }
  }

  void SetTempo(int32_t tempo, double now) {
    if (tempo <= 0) return;  // a tempo of 0 (or below) would stop time
    const double ratio = tempo_ / tempo;
    for (TMidiInfo& v : voices_) {
      if (!v.Active) continue;
      if (v.NextTime > now) v.NextTime = now + (v.NextTime - now) * ratio;
      if (v.NoteOffTime > now && v.NoteOffTime != Never)
        v.NoteOffTime = now + (v.NoteOffTime - now) * ratio;
    }
    tempo_ = tempo;
  }

  void Execute(TMidiInfo& v, double now) {
    const std::string& t = v.Text;
    size_t& pos = v.Position;
    const char c = t[pos];
    if (const int32_t semitone = NoteSemitone(c); semitone >= 0) {
      const TNoteSuffix s = ReadNoteSuffix(t, pos);
      Sound(v, NoteInOctave(semitone, v.Octave) + s.Accidental, s);
      return;
    }
    switch (c) {
      case 'N': {
        const int32_t note = ReadMusicNumber(t, pos);
        const TNoteSuffix s = ReadNoteSuffix(t, pos);
        Sound(v, note + s.Accidental, s);
        break;
      }
      case 'P': {
        const TNoteSuffix s = ReadNoteSuffix(t, pos);
        Send(Controller, v, AllNotesOff, 0);
        Sound(v, -1, s);
        break;
      }
      case 'X': Sound(v, -1, ReadNoteSuffix(t, pos)); break;
      case 'T': SetTempo(ReadMusicNumber(t, pos), now); break;
      case 'O': v.Octave = ReadMusicNumber(t, pos); break;
      case '>': ++v.Octave; break;
      case '<': --v.Octave; break;
      case 'L': v.Length = ReadMusicNumber(t, pos); break;
      case 'M':
        if (pos + 1 < t.size()) v.Articulation = t[++pos];
        break;
      case 'I':
        v.Instrument = ReadMusicNumber(t, pos);
        Send(Program, v, v.Instrument, 0);
        break;
      case 'V': {
        const int32_t n = ReadMusicNumber(t, pos);
        v.Velocity = n > 127 ? 127 : n;
        break;
      }
      case 'W': {
        const int32_t n = ReadMusicNumber(t, pos);
        v.Volume = n > 127 ? 127 : n;
        Send(Controller, v, 7, v.Volume);
        break;
      }
      case 'R': {
        const int32_t n = ReadMusicNumber(t, pos);
        v.Pan = n < 0 || n > 127 ? 63 : n;
        Send(Controller, v, 10, v.Pan);
        break;
      }
      case 'K': {
        const int32_t n = ReadMusicNumber(t, pos);
        v.Channel = n < 0 || n > 15 ? 0 : n;
        break;
      }
      case 'Y': {
        const int32_t n = ReadMusicNumber(t, pos);
        Send(PitchBend, v, n % 128, n / 128);
        break;
      }
      case 'Z': {
        int32_t controller = ReadMusicNumber(t, pos);
        pos = SkipBlanks(t, pos + 1);  // now on the separator
        int32_t value = pos < t.size() ? ReadMusicNumber(t, pos) : 0;
        if (pos >= t.size()) pos = t.size() - 1;
        if (controller > 127) controller = 127;
        if (value > 127) value = 127;
        Send(Controller, v, controller, value);
        break;
      }
      case '[': {
        Send(Controller, v, AllNotesOff, 0);
        const int32_t count = ReadMusicNumber(t, pos);
        v.Repeats.push_back(TWied{pos, count});
        break;
      }
      case ']':
        Send(Controller, v, AllNotesOff, 0);
        if (v.Repeats.empty()) break;
        if (v.Repeats.back().Count > 1) {
          --v.Repeats.back().Count;
          pos = v.Repeats.back().Position;
        } else {
          v.Repeats.pop_back();
        }
        break;
      default: break;  // every other character is skipped
    }
  }

  TMidiPort& port_;
  std::vector<TMidiInfo> voices_;
  double tempo_ = 120;
  int32_t ticksPerQuarter_ = 500;
};

}  // namespace

void PlayVoices(TMidiPort& port, std::vector<std::string> voices,
                const std::function<bool()>& stopRequested) {
  if (!port.Open()) return;
  // The period is given back however the loop ends.
  struct TTimingScope {
    TMidiPort& Port;
    explicit TTimingScope(TMidiPort& port) : Port(port) { Port.BeginTiming(); }
    ~TTimingScope() { Port.EndTiming(); }
  } timing(port);
  TPlayer player(port, std::move(voices));
  player.Run(stopRequested);
}
