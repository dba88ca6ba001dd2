// Appending to a string variable in place: S$ = S$ + ... costs the length of
// what is appended, not the length of S$; and U$ = T$ shares T$'s text.
//
// The assignment to a simple string variable opens a TStringLend. When the
// first operand of its value (read at the value's own nesting level, nothing
// waiting on the operator stack) is a string variable whose text is long,
// the operand is not copied: the value refers to the variable's text instead
// (its Lend names the lend, and its own Text holds only what follows the
// variable's first Length bytes). Joining a string to such a value grows
// only that tail. The assignment then appends the tail to its variable when
// the lent text is its own, shares the lent text when nothing follows it,
// and otherwise writes the lent text and the tail into its variable. Any
// other use of such a value makes it whole first. A write to the lent
// variable while its text is lent, and the handing out of the address of
// its characters (after which the program may write them), keep a copy of
// the lent part, so the value stays what it was when the operand was read.
// A text whose address the program already holds is never lent.
//
// Elements of string arrays and hash values are such texts too: their
// assignments open a lend like a simple variable's, and reading one lends
// it. Since elements move (an array grows, ARRINS, ARRDEL) and go away
// (CLEAR, a whole-array assignment, the storage dropped), whatever does that
// calls KeepLentPartsIn for them first.
//
// Texts of 256 characters and more are no number, so a lent operand's number
// forms are 0 without looking at its text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/variable_text.h"

struct TRPar;

struct TStringLend {
  TVarText* Target = nullptr;     // the lent variable's text
  size_t Length = 0;              // its length when it was lent
  bool Lent = false;              // a value refers to it
  bool Armed = false;             // the value's first operand is still to come
  bool AnyTarget = false;         // lends whichever variable's text comes
  bool Snapshotted = false;       // Snapshot holds the lent part
  std::string Snapshot;
  int32_t Nesting = 0;            // EvalNesting of the value's own level
  int32_t Top = 0;                // OperatorTop when the value began
  TStringLend* Outer = nullptr;

  // The lent part: the first Length bytes of this text.
  const std::string& Source() const { return Snapshotted ? Snapshot : Target->Get(); }
  // The lent text is as it was lent: a value that is it alone may share it.
  bool Unchanged() const { return !Snapshotted && Target->size() == Length; }
};

// The innermost open lend; null when no string assignment is evaluating.
extern TStringLend* ActiveStringLend;

// Shortest variable text that is lent rather than copied.
constexpr size_t MinLentLength = 256;

// Opens a lend for an assignment to the variable text `target` for as long
// as it lives; a value still referring to it when it closes is made whole.
class TStringAppendScope {
 public:
  explicit TStringAppendScope(TVarText& target);
  ~TStringAppendScope();
  TStringAppendScope(const TStringAppendScope&) = delete;
  TStringAppendScope& operator=(const TStringAppendScope&) = delete;

  // No later operand may be lent (the value's first item was read).
  void Disarm() { lend_.Armed = false; }
  // The value goes to target, the text the assignment found anew after
  // the evaluation (an array element, which may have moved or been made
  // meanwhile; a lend of whatever lay where it lies kept its lent part
  // then).
  void Retarget(TVarText& target) { own_ = &target; }
  // Stores EvalResult in target (the variable's text as it is now) when
  // EvalResult refers to a lent text: the tail is appended when the text is
  // target's own, and a lent text that nothing follows is shared. Returns
  // false when EvalResult is an ordinary value, which the caller stores.
  bool StoreAppended(TVarText& target);

 private:
  TStringLend lend_;
  TVarText* own_;
};

// Called by the read of a simple string variable (and by $(n) for a
// parameter slot's text, which does not change while an expression of its
// activation is evaluated): when the text may be lent to EvalResult, does
// so and returns true (EvalResult.Text is then empty); otherwise returns
// false and the caller copies the text.
bool LendVariableText(TVarText& text);

// Makes a value that refers to a lent text whole: the lent part is put in
// front of its text, and its wide form is to be derived anew (wideStale).
void MakeWholeText(std::string& text, bool& wideStale, const TStringLend*& lend);
void MakeWhole(TRPar& value);

// Called before a string variable's text is changed: a lend of that text
// keeps a copy of the lent part first.
void KeepLentParts(const TVarText& text);
inline void BeforeStringVariableWrite(const TVarText& text) {
  if (ActiveStringLend) KeepLentParts(text);
}

// Called before the texts that lie in the bytes from begin to end move or go
// away (elements of a string or hash array moved by a resize, an insertion
// or a deletion, or dropped with their storage): a lend of any of them
// keeps a copy of the lent part first.
void KeepLentPartsIn(const void* begin, const void* end);
