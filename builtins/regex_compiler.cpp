// The compiler of regular expressions: syntax tree to the instructions of
// the backtracking matcher, and the bytes a match can begin with.
//
//   e{n,m}   e n times, then m - n nested optional copies of e (each tried
//            only when the one before it matched)
//   e*       L: Split body, exit; body: e; Jump L
//   a|b      Split A, B; A: a; Jump end; B: b; end:
//
// A loop whose body can match the empty text marks the position at the
// start of each pass and fails a pass that did not move on, so "(a*)*"
// cannot loop for ever.
#include <string_view>

#include "builtins/regex_engine.h"
#include "builtins/regex_syntax.h"

namespace {

// Patterns whose repetitions would unfold into more instructions than this
// are refused.
constexpr size_t MaxProgramSize = 200000;

bool CanBeEmpty(const TRegexNode& n) {
  switch (n.Type) {
    case TRegexNode::Literal:
    case TRegexNode::AnyChar:
    case TRegexNode::CharSet: return false;
    case TRegexNode::Group: return CanBeEmpty(n.Children[0]);
    case TRegexNode::Sequence:
      for (const TRegexNode& c : n.Children)
        if (!CanBeEmpty(c)) return false;
      return true;
    case TRegexNode::Alternation:
      for (const TRegexNode& c : n.Children)
        if (CanBeEmpty(c)) return true;
      return false;
    case TRegexNode::Repeat: return n.Min == 0 || CanBeEmpty(n.Children[0]);
    default: return true;  // empty, assertions, back references
  }
}

// Adds the bytes a match of n can begin with; returns whether n can match
// without taking a byte (then what follows n may begin the match too).
bool AddFirstBytes(const TRegexNode& n, const std::vector<TRegexSet>& sets, TRegexSet& first) {
  switch (n.Type) {
    case TRegexNode::Literal:
      if (!n.Fold) {
        first.set(n.Byte);
      } else {
        for (int c = 0; c < 256; ++c)
          if (FoldRegexByte(uint8_t(c)) == n.Byte) first.set(size_t(c));
      }
      return false;
    case TRegexNode::AnyChar:
      first.set();
      if (!n.DotAll) {
        first.reset('\n');
        first.reset('\r');
      }
      return false;
    case TRegexNode::CharSet: first |= sets[size_t(n.SetIndex)]; return false;
    case TRegexNode::BackReference: first.set(); return true;
    case TRegexNode::Group: return AddFirstBytes(n.Children[0], sets, first);
    case TRegexNode::Sequence:
      for (const TRegexNode& c : n.Children)
        if (!AddFirstBytes(c, sets, first)) return false;
      return true;
    case TRegexNode::Alternation: {
      bool empty = false;
      for (const TRegexNode& c : n.Children) empty = AddFirstBytes(c, sets, first) || empty;
      return empty;
    }
    case TRegexNode::Repeat: return AddFirstBytes(n.Children[0], sets, first) || n.Min == 0;
    default: return true;
  }
}

class TCodeWriter {
 public:
  explicit TCodeWriter(TRegexProgram& program) : p_(program) {}

  bool Write(const TRegexNode& n) {
    switch (n.Type) {
      case TRegexNode::Empty: return true;
      case TRegexNode::Literal: return Add({n.Fold ? TRegexOp::CharFold : TRegexOp::Char, n.Byte});
      case TRegexNode::AnyChar: return Add({n.DotAll ? TRegexOp::Any : TRegexOp::AnyButBreak});
      case TRegexNode::CharSet: return Add({TRegexOp::Set, 0, n.SetIndex});
      case TRegexNode::Assertion: return Add({TRegexOp::Assert, uint8_t(n.Assert)});
      case TRegexNode::BackReference:
        return Add({TRegexOp::BackRef, uint8_t(n.Fold ? 1 : 0), n.Capture});
      case TRegexNode::Group:
        if (n.Capture == 0) return Write(n.Children[0]);
        return Add({TRegexOp::Save, 0, 2 * n.Capture}) && Write(n.Children[0]) &&
               Add({TRegexOp::Save, 0, 2 * n.Capture + 1});
      case TRegexNode::Sequence:
        for (const TRegexNode& c : n.Children)
          if (!Write(c)) return false;
        return true;
      case TRegexNode::Alternation: return WriteAlternation(n);
      case TRegexNode::Repeat: return WriteRepeat(n);
    }
    return false;
  }

  bool Add(TRegexInst inst) {
    if (p_.Code.size() >= MaxProgramSize) return false;
    p_.Code.push_back(inst);
    return true;
  }

 private:
  int32_t Here() const { return int32_t(p_.Code.size()); }

  bool WriteAlternation(const TRegexNode& n) {
    std::vector<int32_t> jumps;
    for (size_t i = 0; i + 1 < n.Children.size(); ++i) {
      const int32_t split = Here();
      if (!Add({TRegexOp::Split, 0, split + 1}) || !Write(n.Children[i])) return false;
      jumps.push_back(Here());
      if (!Add({TRegexOp::Jump})) return false;
      p_.Code[size_t(split)].B = Here();
    }
    if (!Write(n.Children.back())) return false;
    for (int32_t j : jumps) p_.Code[size_t(j)].A = Here();
    return true;
  }

  // Points a split at the body (taken first when greedy) and at the exit.
  void AimSplit(int32_t split, int32_t body, int32_t exit, bool greedy) {
    TRegexInst& s = p_.Code[size_t(split)];
    s.A = greedy ? body : exit;
    s.B = greedy ? exit : body;
  }

  bool WriteRepeat(const TRegexNode& n) {
    const TRegexNode& body = n.Children[0];
    for (int32_t i = 0; i < n.Min; ++i)
      if (!Write(body)) return false;
    if (n.Max < 0) {
      const bool guard = CanBeEmpty(body);
      const int32_t loop = guard ? p_.LoopCount++ : 0;
      const int32_t split = Here();
      if (!Add({TRegexOp::Split})) return false;
      if (guard && !Add({TRegexOp::Mark, 0, loop})) return false;
      if (!Write(body)) return false;
      if (guard && !Add({TRegexOp::Progress, 0, loop})) return false;
      if (!Add({TRegexOp::Jump, 0, split})) return false;
      AimSplit(split, split + 1, Here(), n.Greedy);
      return true;
    }
    std::vector<int32_t> splits;
    for (int32_t i = n.Min; i < n.Max; ++i) {
      splits.push_back(Here());
      if (!Add({TRegexOp::Split}) || !Write(body)) return false;
    }
    for (int32_t s : splits) AimSplit(s, s + 1, Here(), n.Greedy);
    return true;
  }

  TRegexProgram& p_;
};

}  // namespace

bool CompileRegexProgram(std::string_view pattern, TRegexProgram& program) {
  program = TRegexProgram{};
  TRegexSyntax syntax;
  if (!ParseRegex(pattern, syntax)) return false;
  program.Sets = std::move(syntax.Sets);
  program.GroupCount = syntax.GroupCount;
  TCodeWriter writer(program);
  if (!writer.Add({TRegexOp::Save, 0, 0}) || !writer.Write(syntax.Root) ||
      !writer.Add({TRegexOp::Save, 0, 1}) || !writer.Add({TRegexOp::Match}))
    return false;
  if (AddFirstBytes(syntax.Root, program.Sets, program.FirstBytes)) program.FirstBytes.set();
  return true;
}
