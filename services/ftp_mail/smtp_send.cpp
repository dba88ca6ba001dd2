// The SMTP dialogue of one message: greeting, EHLO (or HELO), the TLS
// switch, authentication, MAIL FROM, RCPT TO, DATA and QUIT, each reply
// checked. Every call opens its own connection and closes it again.
#include "services/ftp_mail/smtp_send.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtins/text_encodings.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "services/ftp_mail/mail_message.h"
#include "services/ftp_mail/mail_socket.h"

bool MailTlsReady = false;

namespace {

constexpr uint16_t DefaultSmtpPort = 25;
constexpr int32_t MailTimeoutSeconds = 20;

class TSmtpDialogue {
 public:
  explicit TSmtpDialogue(TMailSocket& socket) : Socket(socket) {}

  // Reads a whole reply (its continuation lines too); the code, 0 when the
  // connection broke. Lines after the first are kept for EHLO.
  int32_t Reply() {
    Lines.clear();
    std::string line;
    for (;;) {
      if (!Socket.ReadLine(line) || line.size() < 3) return 0;
      Lines.push_back(line);
      if (line.size() == 3 || line[3] != '-') break;
    }
    int32_t code = 0;
    for (size_t i = 0; i < 3; ++i) {
      if (line[i] < '0' || line[i] > '9') return 0;
      code = code * 10 + (line[i] - '0');
    }
    return code;
  }

  int32_t Command(const std::string& line) {
    if (!Socket.Send(line + "\r\n")) return 0;
    return Reply();
  }

  // Whether the last EHLO reply named the extension (first word of a line).
  bool Offers(const std::string& word) const {
    for (size_t i = 1; i < Lines.size(); ++i) {
      const std::string ext = UpperCaseAscii(Lines[i].substr(4));
      if (ext == word || ext.rfind(word + " ", 0) == 0) return true;
    }
    return false;
  }

  // The mechanisms after "AUTH" in the EHLO reply.
  bool OffersAuth(const std::string& mechanism) const {
    for (size_t i = 1; i < Lines.size(); ++i) {
      const std::string ext = " " + UpperCaseAscii(Lines[i].substr(4)) + " ";
      if (ext.rfind(" AUTH ", 0) == 0 && ext.find(" " + mechanism + " ") != std::string::npos)
        return true;
    }
    return false;
  }

  bool Hello(const std::string& name) {
    if (Command("EHLO " + name) == 250) {
      Extended = true;
      return true;
    }
    Extended = false;
    return Command("HELO " + name) == 250;
  }

  TMailSocket& Socket;
  std::vector<std::string> Lines;
  bool Extended = false;
};

std::string LocalName() {
  char name[256];
  DWORD size = sizeof name;
  if (GetComputerNameExA(ComputerNameDnsHostname, name, &size) && size > 0)
    return std::string(name, size);
  return "localhost";
}

// Logs in with AUTH PLAIN or AUTH LOGIN, whichever the server offers first.
bool Authenticate(TSmtpDialogue& smtp, const std::string& user, const std::string& password) {
  if (smtp.OffersAuth("PLAIN")) {
    std::string token = std::string(1, '\0') + user + std::string(1, '\0') + password;
    const int32_t code = smtp.Command("AUTH PLAIN " + EncodeBase64(token));
    SecureZeroMemory(token.data(), token.size());
    return code == 235;
  }
  if (smtp.OffersAuth("LOGIN")) {
    return smtp.Command("AUTH LOGIN") == 334 && smtp.Command(EncodeBase64(user)) == 334 &&
           smtp.Command(EncodeBase64(password)) == 235;
  }
  return false;
}

bool SplitHost(const std::string& text, std::string& host, uint16_t& port) {
  const size_t colon = text.find(':');
  host = Trim(text.substr(0, colon));
  port = DefaultSmtpPort;
  if (colon == std::string::npos) return true;
  const std::string portText = Trim(text.substr(colon + 1));
  if (portText.empty()) return true;
  int32_t value = 0;
  for (char c : portText) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 65535) return false;
  }
  port = static_cast<uint16_t>(value);
  return value > 0;
}

bool Converse(TSmtpDialogue& smtp, const std::string& from, const std::string& to,
              const std::string& message, const std::string& user, const std::string& password,
              int32_t tlsMode) {
  if (smtp.Reply() != 220) return false;
  const std::string name = LocalName();
  if (!smtp.Hello(name)) return false;
  if (tlsMode == 1) {
    // Without STARTTLS the login and the mail would go out in clear.
    if (!smtp.Offers("STARTTLS") || smtp.Command("STARTTLS") != 220) return false;
    if (!smtp.Socket.StartTls() || !smtp.Hello(name)) return false;
  }
  if (!user.empty() && !Authenticate(smtp, user, password)) return false;
  std::string mailFrom = "MAIL FROM:<" + MailAddressPart(from) + ">";
  if (smtp.Extended && smtp.Offers("SIZE")) mailFrom += " SIZE=" + std::to_string(message.size());
  if (smtp.Command(mailFrom) != 250) return false;
  const std::vector<std::string> recipients = SplitRecipients(to);
  if (recipients.empty()) return false;
  for (const std::string& address : recipients) {
    const int32_t code = smtp.Command("RCPT TO:<" + address + ">");
    if (code != 250 && code != 251) return false;
  }
  if (smtp.Command("DATA") != 354) return false;
  if (!smtp.Socket.Send(MailDataText(message))) return false;
  return smtp.Reply() == 250;
}

}  // namespace

bool SendMailMessage(const std::string& from, const std::string& to, const std::string& host,
                     const std::vector<std::string>& message, const std::string& user,
                     const std::string& password) {
  // A line break in an address would smuggle in a command of its own.
  if (HasLineBreak(from) || HasLineBreak(to)) return false;
  const int32_t ssl = Settings.SmtpSsl;
  if (ssl > 0 && !MailTlsReady) {
    MailTlsReady = SetUpMailTls();
    if (!MailTlsReady) {
      RaiseError(Err::TlsUnavailable, "");
      return false;
    }
  }
  const int32_t tlsMode = ssl == 1 || ssl == 2 ? ssl : 0;
  std::string hostName;
  uint16_t port = DefaultSmtpPort;
  if (!SplitHost(host, hostName, port) || hostName.empty()) return false;
  TMailSocket socket;
  if (!socket.Connect(hostName, port, MailTimeoutSeconds)) return false;
  if (tlsMode == 2 && !socket.StartTls()) return false;
  TSmtpDialogue smtp(socket);
  const bool sent = Converse(smtp, from, to, JoinMessage(message), user, password, tlsMode);
  smtp.Command("QUIT");
  socket.Close();
  return sent;
}
