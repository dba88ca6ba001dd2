// The mail composer: header lines, the MIME layout of SMTP.SENDFILE and the
// DATA text with its line ends and dot-stuffing.
#include "services/ftp_mail/mail_message.h"

#include <cstdio>

#include "core/text_helpers.h"

// Turns sender, recipients, subject, text and attachment into the mail that goes out, in stages.
// StandardMailHeaders and AttachmentMessage give a list of lines, JoinMessage makes one text of
// it, and MailDataText prepares that text for the connection. The functions share no state; only
// the date depends on the system's clock and time zone. Header values are put in as given, so line
// breaks in them have to be ruled out beforehand with HasLineBreak.
std::string FormatMailDate(const SYSTEMTIME& t, int32_t offsetMinutes) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The sign is printed separately, so hours and minutes come from the absolute value: -210 gives
  // -0330.
  const int32_t offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  // wMonth counts from 1, so December gives (12 + 11) % 12 = 11; the modulo also keeps the index
  // inside the table.
  std::snprintf(text, sizeof text, "%s, %u %s %04u %02u:%02u:%02u %c%02d%02d",
                days[t.wDayOfWeek % 7], t.wDay, months[(t.wMonth + 11) % 12], t.wYear, t.wHour,
                t.wMinute, t.wSecond, offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string MailDateNow() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  TIME_ZONE_INFORMATION zone;
  const DWORD which = GetTimeZoneInformation(&zone);
  LONG bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  else if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  else if (which == TIME_ZONE_ID_INVALID) bias = 0;
  // Windows counts the bias from local time to UTC, so its sign is turned: -60 with a daylight
  // bias of -60 is -120 and gives +0200.
  return FormatMailDate(local, -bias);
}

std::string MailAddressPart(const std::string& text) {
  std::string address = text;
  const size_t open = address.find('<');
  if (open != std::string::npos) address.erase(0, open + 1);
  // Searched after the front is cut off, so a ">" ahead of the "<" does not count.
  const size_t close = address.find('>');
  if (close != std::string::npos) address.erase(close);
  return Trim(address);
}

std::vector<std::string> SplitRecipients(const std::string& to) {
  std::vector<std::string> result;
  std::string piece;
  bool quoted = false;
  auto take = [&] {
    std::string address = MailAddressPart(Trim(piece));
    if (!address.empty()) result.push_back(address);
    piece.clear();
  };
  for (char c : to) {
    // The quote mark stays in the piece; the toggle keeps the comma of "Sales, North" <x> from
    // splitting it, and MailAddressPart then leaves x.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) take();
    else piece += c;
  }
  // The last piece has no comma behind it.
  take();
  return result;
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

std::vector<std::string> StandardMailHeaders(const std::string& from, const std::string& to,
                                             const std::string& subject) {
  return {"From: " + from, "To: " + to, "Date: " + MailDateNow(), "Subject: " + subject,
          "X-Mailer: Tolmic", ""};
}

std::string AttachmentBaseName(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("\\/");
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string QuotedPrintable(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out, line;
  // Blanks and tabs at the end of a line would be lost on the way: the last
  // one is written as its code.
  auto protectEnd = [&] {
    if (line.empty() || (line.back() != ' ' && line.back() != '\t')) return;
    const unsigned char c = static_cast<unsigned char>(line.back());
    line.pop_back();
    // A full line of 75 that ends in a blank has 74 characters left; 74 + 3 exceeds 75, so the
    // code moves to a new line.
    if (line.size() + 3 > 75) {
      out += line + "=\r\n";
      line.clear();
    }
    line += '=';
    line += hex[c >> 4];
    line += hex[c & 15];
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      protectEnd();
      out += line + "\r\n";
      line.clear();
      continue;
    }
    std::string piece;
    if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
      piece = static_cast<char>(c);
    } else {
      piece = {'=', hex[c >> 4], hex[c & 15]};
    }
    // Stopping at 75 leaves room for the "=" of the soft break; a piece is added whole, so a code
    // such as =E9 is never split.
    if (line.size() + piece.size() > 75) {
      out += line + "=\r\n";  // a soft line break
      line.clear();
    }
    line += piece;
  }
  protectEnd();
  out += line;
  return out;
}

std::vector<std::string> AttachmentMessage(const std::string& from, const std::string& to,
                                           const std::string& subject, const std::string& text,
                                           const std::string& fileName,
                                           const std::string& base64) {
  // Each part starts with "--" before the boundary, while the Content-Type header names it
  // without; the last one also has "--" behind it.
  const std::string boundary = std::string("--") + MailBoundary;
  const std::string name = AttachmentBaseName(fileName);
  std::vector<std::string> lines = {
      "From: " + from,
      "To: " + to,
      "Date: " + MailDateNow(),
      "Subject: " + subject,
      "Mime-Version: 1.0",
      "Content-Type: multipart/mixed; boundary=\"" + std::string(MailBoundary) + "\"",
      "",
      boundary,
      "Content-Type: text/plain; charset=\"iso-8859-1\"",
      "Content-Transfer-Encoding: quoted-printable",
      "",
      QuotedPrintable(text),
      "",
      boundary,
      "Content-Type: application/octet-stream; name=\"" + name + "\"",
      "Content-Transfer-Encoding: base64",
      "Content-Disposition: attachment; filename=\"" + name + "\"",
      ""};
  // 72 is a multiple of 4, so a full line holds 18 whole Base64 groups, or 54 bytes; an empty file
  // adds no line.
  for (size_t i = 0; i < base64.size(); i += 72) lines.push_back(base64.substr(i, 72));
  lines.push_back("");
  lines.push_back(boundary + "--");
  return lines;
}

std::string JoinMessage(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string MailDataText(const std::string& message) {
  std::string out;
  out.reserve(message.size() + message.size() / 32 + 8);
  bool lineStart = true;
  for (size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, while a lone CR or LF counts as one by itself.
      if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      out += "\r\n";
      lineStart = true;
      continue;
    }
    // A line of just "." would end the mail early; the server takes the added dot off again.
    if (lineStart && c == '.') out += '.';
    out += c;
    lineStart = false;
  }
  // A message that already ends with a line break gets no extra empty line.
  if (!lineStart) out += "\r\n";
  out += ".\r\n";
  return out;
}
