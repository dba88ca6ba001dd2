// The text device: stream buffers that draw on and read from the main text
// window, and the program's standard text streams bound to them.
#include "gui/text_device.h"

#include <vector>

#include "core/settings.h"
#include "gui/subclass_state.h"
#include "gui/key_events.h"
#include "gui/message_pump.h"
#include "gui/text_screen.h"

namespace {
// Connects C++ streams to the text window through two shared buffers, one per direction. Output
// collects until overflow or sync passes it to TextDeviceWrite, and underflow has TextDeviceRead
// fetch a line once the last is used up. The devices stand before the streams because objects in
// one file are constructed in order.
TTextDevice OutputDevice(false);
TTextDevice InputDevice(true);
}  // namespace

std::ostream Output(&OutputDevice);
std::istream Input(&InputDevice);

TTextDevice::TTextDevice(bool forInput) {
  if (forInput) {
    // An empty read area makes the first read call underflow.
    setg(buffer_, buffer_, buffer_);
  } else {
    setp(buffer_, buffer_ + BufferSize);
  }
}

TTextDevice::int_type TTextDevice::overflow(int_type c) {
  sync();
  // A call with eof only flushes; not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int TTextDevice::sync() {
  const int n = static_cast<int>(pptr() - pbase());
  // Reset before the write, since the message pump may run code that prints again.
  setp(buffer_, buffer_ + BufferSize);
  TextDeviceWrite(buffer_, n);
  return 0;
}

TTextDevice::int_type TTextDevice::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const int n = TextDeviceRead(buffer_, BufferSize);
  setg(buffer_, buffer_, buffer_ + n);
  // An empty read ends the stream with eof.
  return n > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

void AssignTextDevice(std::ostream& stream) {
  stream.rdbuf(&OutputDevice);
  stream.setf(std::ios::unitbuf);
}

void AssignTextDevice(std::istream& stream) { stream.rdbuf(&InputDevice); }

void TextDeviceWrite(const char* bytes, int count) {
  if (count > 0) {
    const std::vector<uint8_t> attrs(count, TextAttr), fonts(count, TextFontIndex);
    WriteTextChars(fonts.data(), attrs.data(), bytes, count);
  }
  // Also reached with a count of 0, so an empty flush still pumps messages.
  if (!Settings.FastMode && SubclassDepth == 0) PumpMessages();
}

int TextDeviceRead(char* buffer, int size) { return ReadTextLine(buffer, size); }
