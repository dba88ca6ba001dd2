// A value's text read without a copy, and the one store of a value's text.
//
// Some readers of a value take a long text as it stands: an assignment to a
// string variable, element or hash value, a procedure's argument, RETURN,
// LEN and the string functions that read a text argument in place. While
// one of them evaluates its value (a TSharedReadScope is open), the first
// operand of that value at the value's own level, when it is a long string
// variable's text (or an element's, a hash value's, a parameter slot's by
// $(n), the last INPUT line's by $INPUT), is not copied: the value holds a
// counted share of its characters (TRPar::Head) and its own Text holds only
// what follows them. Joining a
// string to such a value grows only that tail; any other use of the value
// makes it whole first; a comparison reads the operands' pieces where they
// stand, so a comparison's long operands are read shared too. Since a
// share is counted, a variable that is
// written, moved or dropped meanwhile makes its own copy or lets go of its
// reference, and the value keeps what it read: no writer needs to know.
//
// StoreValueText stores such a value, or any other, into a holder: the tail
// is appended in place when the holder's own text is the head (S$ = S$ +
// ...: the value lets go of its reference first, so the holder is the only
// one and appends without a copy), the head is shared when nothing follows
// it, a long result is taken over with its storage.
//
// A text whose address the program holds (pinned) is shared only with a
// reader that uses it before any code could write it: LEN, a string
// function whose later arguments run no code (QuietArguments), PRINT #,
// a comparison's operand marked PinnedInPlace (nothing after it up to the
// comparison's end runs code).
// A pinned head that would wait while another operand is evaluated is made
// whole first (HoldAside); PRINT # leaves its share in the result record, which the
// pinned variable's own changes do not reach (they leave the share a copy)
// and a function's end makes whole.
//
// Every other reader gets a value whole: an evaluation hands its value on
// through HandValueToReader, which makes a head whole unless the reader
// opened a shared read for that value.
//
// Texts of 256 characters and more are no number, so a head's number forms
// are 0 without looking at its text.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"
#include "core/variable_text.h"

// The open reader that takes a shared text.
struct TSharedRead {
  bool Armed = false;      // the value's first operand is still to come
  bool PinnedToo = false;  // the value is used before any code runs
  int32_t Nesting = 0;     // EvalNesting of the value's own level
  int32_t Top = 0;         // OperatorTop when the value began
  TSharedRead* Outer = nullptr;
};

// The innermost open reader; null when none evaluates.
extern TSharedRead* ActiveSharedRead;

// A reader that takes a shared text, for as long as the scope lives; none
// when open is false. pinnedToo: the reader uses the value before any code
// runs, so a pinned text may be read in place. The value is the one an
// evaluation one level deeper makes (EvalParam's), or with thisLevel the
// next operand read at the level evaluating now (an operand of a
// comparison, which reads texts where they stand).
class TSharedReadScope {
 public:
  explicit TSharedReadScope(bool open = true, bool pinnedToo = false, bool thisLevel = false);
  ~TSharedReadScope();
  TSharedReadScope(const TSharedReadScope&) = delete;
  TSharedReadScope& operator=(const TSharedReadScope&) = delete;
  // No later operand may be shared (the value's first item was read).
  void Disarm() { read_.Armed = false; }
  // The reader has used the value and nothing reads it before the next
  // evaluation replaces it (a function ending here makes it whole for its
  // caller at once): a pinned text it holds is left where it lies rather
  // than copied.
  void PinnedTextUsed() { pinnedDone_ = true; }

 private:
  TSharedRead read_;
  bool open_;
  bool pinnedDone_ = false;
};

// Called by the read of a string variable, element, hash value, $(n) or
// $INPUT: when the open reader takes the text shared, EvalResult holds a
// share of it (its Text empty) and the result is true; otherwise false, and
// the caller copies the text.
bool ShareVariableText(TVarText& text);

// EvalResult as an evaluation hands it to its reader: a value holding a
// head that the reader did not open a shared read for (one a function
// handed back, say) is made whole, so that whoever reads a value's Text
// reads all of it. Every evaluation's entry ends with it.
void MakeWholeUnlessSharedRead();
inline void HandValueToReader() {
  if (EvalResult.Head) MakeWholeUnlessSharedRead();
}

// Makes a value whose text begins with a head whole: the head's text is put
// in front of its text (taken over when the value was its only holder), and
// its wide form is to be derived anew (wideStale).
void MakeWholeText(std::string& text, bool& wideStale, TTextShare& head);
void MakeWhole(TRPar& value);

// The rule for a pinned text that waits: an operand's value held aside
// while the operands after it are read (pushed on the operator stack with
// its operator, or kept as a piece of a join) is made whole first when it
// holds a pinned text, since code they run may change that text through its
// address; pinnedInPlace (TOperandMarks::PinnedInPlace: nothing after it up
// to its reader runs code) leaves it where it lies. Every place that holds
// an operand aside calls it.
inline void HoldAside(TRPar& value, bool pinnedInPlace) {
  if (value.Head.Pinned() && !pinnedInPlace) MakeWhole(value);
}

// Stores value's text into holder (a variable's, element's, hash value's or
// slot's text): appended in place, shared, or taken over, as above. The
// value's text stays readable afterwards (a long one as a share of the
// holder's), as the text form of the latest evaluation.
void StoreValueText(TVarText& holder, TRPar& value);

// The text form of the latest evaluation, as error details name it:
// EvalResult's text, made whole and with a number's texts written.
const std::string& LatestEvaluationText();
