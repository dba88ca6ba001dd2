// Base64 and UTF-8 coders.
#include "builtins/text_encodings.h"

#include <cstdint>

namespace {

// Turns byte strings into Base64 text and back, and UTF-16 units into UTF-8 and back. The Base64
// side works in groups of three bytes and four characters, the UTF-8 side one code point at a
// time, joining surrogate pairs on the way out and splitting them on the way in. The functions
// share no state beyond this constant table, whose index is the 6-bit value that Base64CharValue
// gives back.
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool IsLineSpace(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// The number of bytes of a UTF-8 sequence by its lead byte; 0 for a byte
// that cannot lead one.
int SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 0;
}

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string EncodeBase64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    const uint32_t b1 = static_cast<uint8_t>(bytes[i]);
    const uint32_t b2 = left > 1 ? static_cast<uint8_t>(bytes[i + 1]) : 0;
    // Missing bytes count as 0 so that the last real character can still be formed: the single
    // byte 77 gives 19 and 16, "TQ", then "==".
    const uint32_t b3 = left > 2 ? static_cast<uint8_t>(bytes[i + 2]) : 0;
    out += Alphabet[b1 >> 2];
    out += Alphabet[((b1 & 3) << 4) | (b2 >> 4)];
    out += left > 1 ? Alphabet[((b2 & 15) << 2) | (b3 >> 6)] : '=';
    out += left > 2 ? Alphabet[b3 & 63] : '=';
  }
  return out;
}

int Base64CharValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 61;
}

std::string DecodeBase64(const std::string& text) {
  std::string data;
  data.reserve(text.size() + 4);
  for (char c : text)
    if (!IsLineSpace(c)) data += c;
  while (data.size() < 4 || data.size() % 4 != 0) data += '=';
  // Counted after the filling up to a multiple of four, so supplied and added "=" are treated
  // alike.
  size_t padding = 0;
  while (padding < data.size() && data[data.size() - 1 - padding] == '=') ++padding;
  std::string out;
  out.reserve(data.size() / 4 * 3);
  for (size_t i = 0; i < data.size(); i += 4) {
    const uint32_t c1 = Base64CharValue(data[i]), c2 = Base64CharValue(data[i + 1]);
    const uint32_t c3 = Base64CharValue(data[i + 2]), c4 = Base64CharValue(data[i + 3]);
    out += static_cast<char>((c1 << 2) | (c2 >> 4));
    out += static_cast<char>((c2 << 4) | (c3 >> 2));
    out += static_cast<char>((c3 << 6) | c4);
  }
  // Each "=" was decoded as 61, so the bytes it touched are cut here: "TQ==" yields three bytes
  // and keeps only 77. Empty input became "====", padding 4 against 3 bytes, hence the minimum.
  out.resize(out.size() - std::min(padding, out.size()));
  return out;
}

std::string EncodeUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = static_cast<uint16_t>(text[i]);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
      const uint32_t low = static_cast<uint16_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(code, out);
  }
  return out;
}

std::wstring DecodeUtf8(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t lead = static_cast<uint8_t>(bytes[i]);
    const int length = SequenceLength(lead);
    // Checked before the inner loop, which can then index the continuation bytes without passing
    // the end.
    if (length == 0 || bytes.size() - i < size_t(length)) return std::wstring();
    // The mask drops the length bits of the lead and leaves 5, 4 or 3 payload bits; for a single
    // byte it would also cut bit 6, so that lead is taken whole.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(bytes[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) return std::wstring();
      code = (code << 6) | (next & 0x3F);
    }
    i += size_t(length);
    // Four bytes can hold values up to 0x1FFFFF, more than a surrogate pair can express.
    if (code >= 0x110000) return std::wstring();
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (code >> 10));
      out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<wchar_t>(code);
    }
  }
  return out;
}
