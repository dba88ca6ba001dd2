// The mail composer: the header lines, the MIME message of SMTP.SENDFILE
// with its quoted-printable text part and Base64 attachment, the address
// parts of sender and recipient texts, and the text that goes after DATA.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The MIME boundary of SMTP.SENDFILE's message.
inline constexpr char MailBoundary[] = "22334466";

// "Tue, 15 Dec 2026 09:30:05 +0100": the date in the form of RFC 822 with
// the offset of local time from UTC in minutes.
std::string FormatMailDate(const SYSTEMTIME& local, int32_t offsetMinutes);
// The current local time in that form, the offset from the time zone in force.
std::string MailDateNow();

// The text after the first "<" (all of it without one), cut before the
// first ">", trimmed.
std::string MailAddressPart(const std::string& text);
// The recipient text cut at "," outside double quotes, each piece's address
// part, empty ones left out.
std::vector<std::string> SplitRecipients(const std::string& to);
// True when the text holds a CR or LF (refused in header fields and
// addresses: it would start a header or command of its own).
bool HasLineBreak(const std::string& text);

// From, To, Date, Subject, X-Mailer and the empty line.
std::vector<std::string> StandardMailHeaders(const std::string& from, const std::string& to,
                                             const std::string& subject);
// The whole message of SMTP.SENDFILE; base64 is the attachment's Base64
// text without line breaks.
std::vector<std::string> AttachmentMessage(const std::string& from, const std::string& to,
                                           const std::string& subject, const std::string& text,
                                           const std::string& fileName,
                                           const std::string& base64);
// The file name after the last "\" or "/".
std::string AttachmentBaseName(const std::string& fileName);
// The text in quoted-printable form (RFC 2045): line breaks become CRLF,
// lines are at most 76 characters with soft breaks.
std::string QuotedPrintable(const std::string& text);

// The message lines joined with CRLF as the whole text (its length is the
// size announced with MAIL FROM).
std::string JoinMessage(const std::vector<std::string>& lines);
// The text as it goes after DATA: every line end made CRLF, a line that
// begins with "." given a second one, ended with CRLF "." CRLF.
std::string MailDataText(const std::string& message);
