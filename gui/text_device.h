// The text device: the standard text output and input of the program bound to
// the main text window. A write draws its bytes at the text cursor (each
// output operation is flushed at once); a read takes one line typed into the
// window. PRINT, INPUT and the compiler's messages use this path.
#pragma once
#include <istream>
#include <ostream>
#include <streambuf>

// The stream buffer of the device: 256 bytes per stream.
class TTextDevice : public std::streambuf {
 public:
  static constexpr int BufferSize = 256;
  explicit TTextDevice(bool forInput);

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  int_type underflow() override;

 private:
  char buffer_[BufferSize];
};

// Standard text output and input of the program.
extern std::ostream Output;
extern std::istream Input;

// Binds a stream to the device (an output stream is flushed after every
// output operation) and opens it for reading or writing.
void AssignTextDevice(std::ostream& stream);
void AssignTextDevice(std::istream& stream);

// Writes the buffered bytes with TextAttr and TextFontIndex and empties the
// buffer; then pumps messages unless FASTMODE is on or a SUBCLASSPROC runs.
void TextDeviceWrite(const char* bytes, int count);
// Fills the buffer with one line (ReadTextLine); returns its length.
int TextDeviceRead(char* buffer, int size);
