// The matcher of the regular-expression engine: runs a compiled pattern at
// each start position in turn, backtracking on an explicit stack of choice
// points and undo records, and counts every instruction against the budget.
#include <algorithm>
#include <string_view>
#include <vector>

#include "builtins/regex_engine.h"

namespace {

// More pending choices than this is treated like a spent budget.
constexpr size_t MaxFrames = size_t(1) << 21;

// One entry of the backtracking stack: a choice to come back to (the
// instruction and position), or a capture slot or loop register to restore.
struct TFrame {
  enum Kind : uint8_t { Choice, Capture, Loop };
  Kind Type;
  int32_t Index;
  int64_t Value;
};

// The matcher's storage, kept from one search to the next: once it has
// grown, a search allocates nothing. Searches never nest, and programs are
// run on one thread, as the compiled patterns kept beside them assume. A
// backtracking stack grown past KeptFrames is let go after its search.
struct TMatcherStorage {
  std::vector<int64_t> Captures;
  std::vector<int64_t> Loops;
  std::vector<TFrame> Stack;
};
constexpr size_t KeptFrames = size_t(1) << 16;

TMatcherStorage& MatcherStorage() {
  static TMatcherStorage storage;
  return storage;
}

class TMatcher {
 public:
  TMatcher(const TRegexProgram& program, std::string_view text, TRegexBudget& budget)
      : p_(program),
        text_(text),
        budget_(budget),
        captures_(MatcherStorage().Captures),
        loops_(MatcherStorage().Loops),
        stack_(MatcherStorage().Stack) {
    captures_.resize(size_t(2 * (program.GroupCount + 1)));
    loops_.resize(size_t(program.LoopCount));
  }
  ~TMatcher() {
    if (stack_.capacity() > KeptFrames) std::vector<TFrame>().swap(stack_);
  }
  TMatcher(const TMatcher&) = delete;
  TMatcher& operator=(const TMatcher&) = delete;

  TRegexOutcome RunAt(size_t start);
  int64_t Capture(size_t i) const { return captures_[i]; }

 private:
  uint8_t At(int64_t pos) const { return static_cast<uint8_t>(text_[size_t(pos)]); }
  int64_t Size() const { return int64_t(text_.size()); }
  bool Holds(TRegexAssert a, int64_t pos) const;
  bool SameText(int64_t from, int64_t length, int64_t pos, bool fold) const;
  // A byte instruction that matched moves on by one byte.
  static bool Take(bool matches, int64_t& pos, int32_t& pc) {
    if (matches) {
      ++pos;
      ++pc;
    }
    return matches;
  }
  bool Push(TFrame::Kind kind, int32_t index, int64_t value) {
    if (stack_.size() >= MaxFrames) return false;
    stack_.push_back(TFrame{kind, index, value});
    return true;
  }
  // A capture slot or loop register set to the position; its old value is
  // kept for backtracking.
  bool SetCell(TFrame::Kind kind, std::vector<int64_t>& cells, int32_t index, int64_t pos) {
    if (!Push(kind, index, cells[size_t(index)])) return false;
    cells[size_t(index)] = pos;
    return true;
  }

  const TRegexProgram& p_;
  std::string_view text_;
  TRegexBudget& budget_;
  std::vector<int64_t>& captures_;
  std::vector<int64_t>& loops_;
  std::vector<TFrame>& stack_;
};

bool TMatcher::Holds(TRegexAssert a, int64_t pos) const {
  const int64_t n = Size();
  switch (a) {
    case TRegexAssert::TextStart: return pos == 0;
    case TRegexAssert::TextEnd: return pos == n;
    // A line break is LF, CR LF or a CR alone.
    case TRegexAssert::LineStart:
      return pos == 0 || At(pos - 1) == '\n' || (At(pos - 1) == '\r' && (pos == n || At(pos) != '\n'));
    case TRegexAssert::LineEnd:
      return pos == n || At(pos) == '\r' || (At(pos) == '\n' && (pos == 0 || At(pos - 1) != '\r'));
    case TRegexAssert::WordBoundary:
    case TRegexAssert::NotWordBoundary: {
      const bool before = pos > 0 && IsRegexWordByte(At(pos - 1));
      const bool after = pos < n && IsRegexWordByte(At(pos));
      return (before != after) == (a == TRegexAssert::WordBoundary);
    }
  }
  return false;
}

bool TMatcher::SameText(int64_t from, int64_t length, int64_t pos, bool fold) const {
  if (pos + length > Size()) return false;
  for (int64_t i = 0; i < length; ++i) {
    const uint8_t a = At(from + i), b = At(pos + i);
    if (a != b && (!fold || FoldRegexByte(a) != FoldRegexByte(b))) return false;
  }
  return true;
}

TRegexOutcome TMatcher::RunAt(size_t start) {
  std::fill(captures_.begin(), captures_.end(), -1);
  std::fill(loops_.begin(), loops_.end(), -1);
  stack_.clear();
  const int64_t n = Size();
  int32_t pc = 0;
  int64_t pos = int64_t(start);
  for (;;) {
    if (budget_.StepsLeft == 0) return TRegexOutcome::OutOfSteps;
    --budget_.StepsLeft;
    const TRegexInst& in = p_.Code[size_t(pc)];
    bool ok = true;
    switch (in.Op) {
      case TRegexOp::Char: ok = Take(pos < n && At(pos) == in.Byte, pos, pc); break;
      case TRegexOp::CharFold: ok = Take(pos < n && FoldRegexByte(At(pos)) == in.Byte, pos, pc); break;
      case TRegexOp::Any: ok = Take(pos < n, pos, pc); break;
      case TRegexOp::AnyButBreak:
        ok = Take(pos < n && At(pos) != '\n' && At(pos) != '\r', pos, pc);
        break;
      case TRegexOp::Set: ok = Take(pos < n && p_.Sets[size_t(in.A)][At(pos)], pos, pc); break;
      case TRegexOp::Split:
        if (!Push(TFrame::Choice, in.B, pos)) return TRegexOutcome::OutOfSteps;
        pc = in.A;
        break;
      case TRegexOp::Jump: pc = in.A; break;
      case TRegexOp::Save:
        if (!SetCell(TFrame::Capture, captures_, in.A, pos)) return TRegexOutcome::OutOfSteps;
        ++pc;
        break;
      case TRegexOp::Assert:
        ok = Holds(TRegexAssert(in.Byte), pos);
        if (ok) ++pc;
        break;
      case TRegexOp::BackRef: {
        // A group that has not matched makes the reference fail.
        const int64_t from = captures_[size_t(2 * in.A)], to = captures_[size_t(2 * in.A + 1)];
        ok = from >= 0 && to >= from && SameText(from, to - from, pos, in.Byte != 0);
        if (ok) {
          const uint64_t cost = uint64_t(to - from);
          budget_.StepsLeft -= cost < budget_.StepsLeft ? cost : budget_.StepsLeft;
          pos += to - from;
          ++pc;
        }
        break;
      }
      case TRegexOp::Mark:
        if (!SetCell(TFrame::Loop, loops_, in.A, pos)) return TRegexOutcome::OutOfSteps;
        ++pc;
        break;
      case TRegexOp::Progress:
        ok = pos != loops_[size_t(in.A)];
        if (ok) ++pc;
        break;
      case TRegexOp::Match: return TRegexOutcome::Found;
    }
    if (ok) continue;
    // Back to the newest choice, undoing what was recorded after it.
    for (;;) {
      if (stack_.empty()) return TRegexOutcome::NotFound;
      const TFrame f = stack_.back();
      stack_.pop_back();
      if (f.Type == TFrame::Choice) {
        pc = f.Index;
        pos = f.Value;
        break;
      }
      (f.Type == TFrame::Capture ? captures_ : loops_)[size_t(f.Index)] = f.Value;
    }
  }
}

}  // namespace

bool TRegex::Compile(std::string_view pattern) {
  compiled_ = CompileRegexProgram(pattern, program_);
  return compiled_;
}

TRegexOutcome TRegex::Search(std::string_view text, size_t from, TRegexMatch& match,
                             TRegexBudget& budget) const {
  if (!compiled_ || from > text.size()) return TRegexOutcome::NotFound;
  TMatcher matcher(program_, text, budget);
  // Unless the pattern can match the empty text, a match needs a byte that
  // can begin it: the other start positions are passed over at once.
  const bool anyStart = program_.FirstBytes.all();
  for (size_t start = from; start <= text.size(); ++start) {
    if (!anyStart) {
      while (start < text.size() && !program_.FirstBytes[static_cast<uint8_t>(text[start])]) ++start;
      if (start == text.size()) return TRegexOutcome::NotFound;
    }
    const TRegexOutcome outcome = matcher.RunAt(start);
    if (outcome == TRegexOutcome::Found) {
      match.Start = size_t(matcher.Capture(0));
      match.Length = size_t(matcher.Capture(1) - matcher.Capture(0));
    }
    if (outcome != TRegexOutcome::NotFound) return outcome;
  }
  return TRegexOutcome::NotFound;
}
