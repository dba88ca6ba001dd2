// The name of the operand an evaluation read last, which error messages
// show (OperandName): written as a text by the evaluators' reading of
// operands, or named by a prepared form as a text kept for the whole run,
// whose copy is made only when something reads the name.
#pragma once
#include <string>

class TOperandName {
 public:
  TOperandName& operator=(const std::string& text) {
    Waiting_ = nullptr;
    Text_ = text;
    return *this;
  }
  void clear() {
    Waiting_ = nullptr;
    Text_.clear();
  }
  // The text, to be written in place.
  std::string& Written() {
    Waiting_ = nullptr;
    return Text_;
  }
  // The name becomes the kept text (see KeptName).
  void Keep(const std::string* kept) { Waiting_ = kept; }
  // The name as a text, made now when it waits.
  operator const std::string&() const {
    if (Waiting_) {
      Text_ = *Waiting_;
      Waiting_ = nullptr;
    }
    return Text_;
  }

 private:
  mutable std::string Text_;
  mutable const std::string* Waiting_ = nullptr;
};

// A copy of the text that lasts the whole run: the same one for the same
// text.
const std::string* KeptName(const std::string& text);
