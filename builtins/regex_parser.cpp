// The parser of regular expressions: pattern text to syntax tree.
//
//   alternation  sequence ("|" sequence)*
//   sequence     (atom quantifier?)*
//   atom         "(" alternation ")" | "(?:" alternation ")" | "(?imsgx-imsgx)"
//                | "[" set "]" | "." | "^" | "$" | "~" escape | any other byte
//   quantifier   ("*" | "+" | "?" | "{n}" | "{n,}" | "{n,m}") "?"?
//
// Escapes: ~d ~w ~s and their complements ~D ~W ~S; ~b and ~B (word
// boundary or none); ~t ~n ~r ~f ~a ~e (tab, LF, CR, form feed, bell,
// escape); ~xHH and ~x{HH}; ~1 to ~9 (the text of that group again); "~"
// before any other byte that is no letter or digit stands for that byte.
// A "{" that does not begin a quantifier is an ordinary byte.
#include <cctype>
#include <string_view>
#include <utility>

#include "builtins/regex_syntax.h"

namespace {

// Limits that keep the parser's recursion and the compiled program small.
constexpr int MaxGroupDepth = 200;
constexpr int32_t MaxGroups = 999;
constexpr int32_t MaxRepeatCount = 65535;

struct TFlags {
  bool IgnoreCase = false;
  bool DotAll = true;
  bool MultiLine = false;
  bool Greedy = true;
  bool Extended = false;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ~d, ~w, ~s and their complements.
bool ClassEscapeSet(char e, TRegexSet& set) {
  TRegexSet s;
  switch (e) {
    case 'd':
    case 'D':
      for (int c = '0'; c <= '9'; ++c) s.set(size_t(c));
      break;
    case 'w':
    case 'W':
      for (int c = 0; c < 256; ++c)
        if (IsRegexWordByte(uint8_t(c))) s.set(size_t(c));
      break;
    case 's':
    case 'S':
      for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) s.set(static_cast<unsigned char>(c));
      break;
    default: return false;
  }
  if (std::isupper(static_cast<unsigned char>(e))) s.flip();
  set |= s;
  return true;
}

// Every byte of the set in both cases.
void AddOtherCases(TRegexSet& set) {
  TRegexSet folded;
  for (int c = 0; c < 256; ++c)
    if (set[size_t(c)]) folded.set(FoldRegexByte(uint8_t(c)));
  for (int c = 0; c < 256; ++c)
    if (folded[FoldRegexByte(uint8_t(c))]) set.set(size_t(c));
}

class TParser {
 public:
  TParser(std::string_view pattern, TRegexSyntax& syntax) : p_(pattern), s_(syntax) {}

  bool Run() {
    TFlags flags;
    if (!ParseAlternation(flags, s_.Root, 0)) return false;
    // A ")" that no "(" opened stops the top level early.
    return pos_ == p_.size() && maxBackRef_ <= s_.GroupCount;
  }

 private:
  bool AtEnd() const { return pos_ >= p_.size(); }
  char Peek() const { return p_[pos_]; }

  // In free-spacing mode blanks and "#" comments up to the line end are no
  // part of the pattern.
  void SkipFreeSpace(const TFlags& flags) {
    if (!flags.Extended) return;
    while (!AtEnd()) {
      if (IsBlank(Peek())) {
        ++pos_;
      } else if (Peek() == '#') {
        while (!AtEnd() && Peek() != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Reads "{n}", "{n,}" or "{n,m}" at the position without taking it;
  // length 0 when the text there is no such quantifier.
  size_t BraceQuantifier(int64_t& min, int64_t& max) const {
    size_t i = pos_;
    if (i >= p_.size() || p_[i] != '{') return 0;
    ++i;
    auto number = [&](int64_t& value) {
      const size_t start = i;
      value = 0;
      while (i < p_.size() && p_[i] >= '0' && p_[i] <= '9') {
        if (value <= MaxRepeatCount) value = value * 10 + (p_[i] - '0');
        ++i;
      }
      return i > start;
    };
    if (!number(min)) return 0;
    max = min;
    if (i < p_.size() && p_[i] == ',') {
      ++i;
      if (!number(max)) max = -1;
    }
    if (i >= p_.size() || p_[i] != '}') return 0;
    return i + 1 - pos_;
  }

  bool AtQuantifier() const {
    if (AtEnd()) return false;
    const char c = Peek();
    int64_t min, max;
    return c == '*' || c == '+' || c == '?' || BraceQuantifier(min, max) > 0;
  }

  bool ParseAlternation(TFlags& flags, TRegexNode& out, int depth) {
    std::vector<TRegexNode> branches;
    for (;;) {
      branches.emplace_back();
      if (!ParseSequence(flags, branches.back(), depth)) return false;
      if (AtEnd() || Peek() != '|') break;
      ++pos_;
    }
    if (branches.size() == 1) {
      out = std::move(branches[0]);
    } else {
      out.Type = TRegexNode::Alternation;
      out.Children = std::move(branches);
    }
    return true;
  }

  bool ParseSequence(TFlags& flags, TRegexNode& out, int depth) {
    out.Type = TRegexNode::Sequence;
    for (;;) {
      SkipFreeSpace(flags);
      if (AtEnd() || Peek() == '|' || Peek() == ')') return true;
      TRegexNode atom;
      bool produced = true, repeatable = true;
      if (!ParseAtom(flags, atom, depth, produced, repeatable)) return false;
      if (!produced) continue;  // a modifier switch
      SkipFreeSpace(flags);
      if (AtQuantifier()) {
        if (!repeatable || !ParseQuantifier(flags, atom)) return false;
        SkipFreeSpace(flags);
        if (AtQuantifier()) return false;  // a quantifier of a quantifier
      }
      out.Children.push_back(std::move(atom));
    }
  }

  bool ParseQuantifier(const TFlags& flags, TRegexNode& atom) {
    int64_t min = 0, max = -1;
    const char c = p_[pos_];
    if (c == '*' || c == '+' || c == '?') {
      ++pos_;
      min = c == '+' ? 1 : 0;
      max = c == '?' ? 1 : -1;
    } else {
      pos_ += BraceQuantifier(min, max);
      if (min > MaxRepeatCount || max > MaxRepeatCount || (max >= 0 && max < min)) return false;
    }
    bool lazy = false;
    if (!AtEnd() && Peek() == '?') {
      ++pos_;
      lazy = true;
    }
    TRegexNode repeat;
    repeat.Type = TRegexNode::Repeat;
    repeat.Min = int32_t(min);
    repeat.Max = int32_t(max);
    repeat.Greedy = flags.Greedy != lazy;
    repeat.Children.push_back(std::move(atom));
    atom = std::move(repeat);
    return true;
  }

  void SetLiteral(const TFlags& flags, uint8_t c, TRegexNode& out) {
    out.Type = TRegexNode::Literal;
    out.Fold = flags.IgnoreCase;
    out.Byte = out.Fold ? FoldRegexByte(c) : c;
  }

  bool ParseAtom(TFlags& flags, TRegexNode& out, int depth, bool& produced, bool& repeatable) {
    const char c = p_[pos_++];
    switch (c) {
      case '(': return ParseGroup(flags, out, depth, produced);
      case '[': return ParseSet(flags, out);
      case '.':
        out.Type = TRegexNode::AnyChar;
        out.DotAll = flags.DotAll;
        return true;
      case '^':
      case '$':
        out.Type = TRegexNode::Assertion;
        if (c == '^') out.Assert = flags.MultiLine ? TRegexAssert::LineStart : TRegexAssert::TextStart;
        else out.Assert = flags.MultiLine ? TRegexAssert::LineEnd : TRegexAssert::TextEnd;
        repeatable = false;
        return true;
      case '~': return ParseEscape(flags, out, repeatable);
      case '*':
      case '+':
      case '?': return false;  // nothing to repeat
      case '{': {
        --pos_;
        const bool quantifier = AtQuantifier();
        ++pos_;
        if (quantifier) return false;
        SetLiteral(flags, '{', out);
        return true;
      }
      default: SetLiteral(flags, uint8_t(c), out); return true;
    }
  }

  // After "(": a group, a non-capturing group or a modifier switch.
  bool ParseGroup(TFlags& flags, TRegexNode& out, int depth, bool& produced) {
    if (depth + 1 > MaxGroupDepth) return false;
    out.Type = TRegexNode::Group;
    if (!AtEnd() && Peek() == '?') {
      ++pos_;
      if (AtEnd()) return false;
      if (Peek() == ':') {
        ++pos_;
      } else {
        produced = false;
        return ParseModifiers(flags);
      }
    } else {
      if (s_.GroupCount >= MaxGroups) return false;
      out.Capture = ++s_.GroupCount;
    }
    TFlags inner = flags;
    out.Children.emplace_back();
    if (!ParseAlternation(inner, out.Children[0], depth + 1)) return false;
    if (AtEnd() || Peek() != ')') return false;
    ++pos_;
    return true;
  }

  // "(?imsgx-imsgx)": switches the modifiers for the rest of the group.
  bool ParseModifiers(TFlags& flags) {
    TFlags changed = flags;
    bool on = true, any = false;
    while (!AtEnd() && Peek() != ')') {
      const char m = p_[pos_++];
      if (m == '-' && on) {
        on = false;
        continue;
      }
      switch (m) {
        case 'i': changed.IgnoreCase = on; break;
        case 's': changed.DotAll = on; break;
        case 'm': changed.MultiLine = on; break;
        case 'g': changed.Greedy = on; break;
        case 'x': changed.Extended = on; break;
        default: return false;
      }
      any = true;
    }
    if (AtEnd() || !any) return false;
    ++pos_;
    flags = changed;
    return true;
  }

  // The byte of ~t, ~n, ~r, ~f, ~a, ~e and ~x; false for other letters.
  bool EscapedByte(char e, uint8_t& byte) {
    switch (e) {
      case 't': byte = 9; return true;
      case 'n': byte = 10; return true;
      case 'r': byte = 13; return true;
      case 'f': byte = 12; return true;
      case 'a': byte = 7; return true;
      case 'e': byte = 27; return true;
      case 'x': return HexEscape(byte);
      default: return false;
    }
  }

  // After "~x": one or two hexadecimal digits, or up to four in braces
  // naming a byte value.
  bool HexEscape(uint8_t& byte) {
    int value = 0, digits = 0;
    if (!AtEnd() && Peek() == '{') {
      ++pos_;
      while (!AtEnd() && Peek() != '}' && digits < 4) {
        const int h = HexValue(p_[pos_++]);
        if (h < 0) return false;
        value = value * 16 + h;
        ++digits;
      }
      if (AtEnd() || Peek() != '}' || digits == 0 || value > 255) return false;
      ++pos_;
    } else {
      while (!AtEnd() && digits < 2 && HexValue(Peek()) >= 0) {
        value = value * 16 + HexValue(p_[pos_++]);
        ++digits;
      }
      if (digits == 0) return false;
    }
    byte = uint8_t(value);
    return true;
  }

  bool ParseEscape(const TFlags& flags, TRegexNode& out, bool& repeatable) {
    if (AtEnd()) return false;
    const char e = p_[pos_++];
    TRegexSet set;
    uint8_t byte = 0;
    if (ClassEscapeSet(e, set)) {
      out.Type = TRegexNode::CharSet;
      out.SetIndex = int32_t(s_.Sets.size());
      s_.Sets.push_back(set);
    } else if (e == 'b' || e == 'B') {
      out.Type = TRegexNode::Assertion;
      out.Assert = e == 'b' ? TRegexAssert::WordBoundary : TRegexAssert::NotWordBoundary;
      repeatable = false;
    } else if (e >= '1' && e <= '9') {
      out.Type = TRegexNode::BackReference;
      out.Capture = e - '0';
      out.Fold = flags.IgnoreCase;
      if (out.Capture > maxBackRef_) maxBackRef_ = out.Capture;
    } else if (EscapedByte(e, byte)) {
      SetLiteral(flags, byte, out);
    } else if (IsAlnum(e)) {
      return false;  // no such escape
    } else {
      SetLiteral(flags, uint8_t(e), out);
    }
    return true;
  }

  // One item of a set: a byte, or a class escape added to the set.
  bool SetItem(TRegexSet& set, uint8_t& byte, bool& isClass) {
    isClass = false;
    const char c = p_[pos_++];
    if (c != '~') {
      byte = uint8_t(c);
      return true;
    }
    if (AtEnd()) return false;
    const char e = p_[pos_++];
    if (ClassEscapeSet(e, set)) {
      isClass = true;
      return true;
    }
    if (EscapedByte(e, byte)) return true;
    if (IsAlnum(e)) return false;
    byte = uint8_t(e);
    return true;
  }

  // After "[": bytes, ranges a-z and class escapes up to "]"; "^" first
  // negates, "]" first and "-" first or last are ordinary bytes.
  bool ParseSet(const TFlags& flags, TRegexNode& out) {
    TRegexSet set;
    bool negate = false;
    if (!AtEnd() && Peek() == '^') {
      negate = true;
      ++pos_;
    }
    bool first = true;
    for (;;) {
      if (AtEnd()) return false;
      if (Peek() == ']' && !first) {
        ++pos_;
        break;
      }
      first = false;
      uint8_t low = 0;
      bool isClass = false;
      if (!SetItem(set, low, isClass)) return false;
      if (isClass) continue;
      if (pos_ + 1 < p_.size() && Peek() == '-' && p_[pos_ + 1] != ']') {
        ++pos_;
        uint8_t high = 0;
        if (!SetItem(set, high, isClass) || isClass || high < low) return false;
        for (int c = low; c <= high; ++c) set.set(size_t(c));
      } else {
        set.set(low);
      }
    }
    if (flags.IgnoreCase) AddOtherCases(set);
    if (negate) set.flip();
    out.Type = TRegexNode::CharSet;
    out.SetIndex = int32_t(s_.Sets.size());
    s_.Sets.push_back(set);
    return true;
  }

  std::string_view p_;
  TRegexSyntax& s_;
  size_t pos_ = 0;
  int32_t maxBackRef_ = 0;
};

}  // namespace

bool ParseRegex(std::string_view pattern, TRegexSyntax& syntax) {
  syntax = TRegexSyntax{};
  return TParser(pattern, syntax).Run();
}
