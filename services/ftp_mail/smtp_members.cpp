// The members of the SMTP family: SENDMAIL, SENDLIST, SENDRAW and SENDFILE
// build the message lines and hand them to SendMailMessage. A header field
// (sender, recipients, subject) with a line break in it is refused: nothing
// is sent and the result is 0.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builtins/text_encodings.h"
#include "core/error_reporting.h"
#include "core/activation.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/whole_file.h"
#include "gui/string_list.h"
#include "services/ftp_mail/mail_message.h"
#include "services/ftp_mail/smtp_send.h"

namespace {

// Reads the arguments of a call into TMailArgs, builds the message lines from them or from the
// string list, and sends them, with 1 or 0 as the result. The arguments are read in full before
// anything is checked. Each member ends with Forget on its sending and its refusing path alike, so
// that its copy of the password is overwritten.
struct TMailArgs {
  std::string From, To, Subject, Host, User, Password;
};

// The password is ended by "," when the member has more arguments, as in SENDMAIL, and by ")" when
// it is the last one.
void ReadAddressing(TFunctionCall& call, TMailArgs& a, char last) {
  a.From = ReadStringArg(call, ',');
  a.To = ReadStringArg(call, ',');
  a.Subject = ReadStringArg(call, ',');
  a.Host = ReadStringArg(call, ',');
  a.User = ReadStringArg(call, ',');
  a.Password = ReadStringArg(call, last);
}

// Covers just the values that become header lines; a body may contain line breaks.
bool HeadersAcceptable(const TMailArgs& a) {
  return !HasLineBreak(a.From) && !HasLineBreak(a.To) && !HasLineBreak(a.Subject);
}

void Send(const TMailArgs& a, const std::vector<std::string>& message) {
  SetIntResult(SendMailMessage(a.From, a.To, a.Host, message, a.User, a.Password) ? 1 : 0);
}

void Forget(TMailArgs& a) {
  if (!a.Password.empty()) SecureZeroMemory(a.Password.data(), a.Password.size());
}

// The whole file as bytes; error 300 or 302 (and false) when it cannot be read.
bool ReadAttachment(const std::string& name, std::string& bytes) {
  switch (ReadWholeFile(name, bytes)) {
    case TWholeFileRead::Ok:
      return true;
    case TWholeFileRead::OpenFailed:
      RaiseError(Err::FileNotReadable, name);
      return false;
    // Any result other than Ok and OpenFailed counts as a failed read.
    default:
      RaiseError(Err::ReadFailed, name);
      return false;
  }
}

}  // namespace

void FnSmtpSendMail(TFunctionCall& call) {
  call.FunctionFound = true;
  TMailArgs a;
  ReadAddressing(call, a, ',');
  const std::string body = ReadStringArg(call, ')');
  if (!HeadersAcceptable(a)) {
    SetIntResult(0);
  } else {
    std::vector<std::string> message = StandardMailHeaders(a.From, a.To, a.Subject);
    // Comes right after the empty line that ends the standard headers, which makes it the body.
    message.push_back(body);
    Send(a, message);
  }
  Forget(a);
}

void FnSmtpSendList(TFunctionCall& call) {
  call.FunctionFound = true;
  TMailArgs a;
  ReadAddressing(call, a, ')');
  if (!HeadersAcceptable(a)) {
    SetIntResult(0);
  } else {
    std::vector<std::string> message = StandardMailHeaders(a.From, a.To, a.Subject);
    // ListTop is the last index, not the count: 2 means three lines.
    for (int32_t i = 0; i <= ListTop; ++i) message.push_back(GetListItem(i));
    Send(a, message);
  }
  Forget(a);
}

void FnSmtpSendRaw(TFunctionCall& call) {
  call.FunctionFound = true;
  TMailArgs a;
  a.Host = ReadStringArg(call, ',');
  a.User = ReadStringArg(call, ',');
  a.Password = ReadStringArg(call, ')');
  // Items 0 and 1 serve only as sender and recipients; the message starts at item 2 and has to
  // bring its own headers. SendMailMessage checks both addresses for line breaks.
  a.From = GetListItem(0);
  a.To = GetListItem(1);
  std::vector<std::string> message;
  for (int32_t i = 2; i <= ListTop; ++i) message.push_back(GetListItem(i));
  Send(a, message);
  Forget(a);
}

void FnSmtpSendFile(TFunctionCall& call) {
  call.FunctionFound = true;
  TMailArgs a;
  ReadAddressing(call, a, ',');
  const std::string text = ReadStringArg(call, ',');
  const std::string fileName = ReadStringArg(call, ')');
  std::string bytes;
  // The file name is checked as well because it is written into two header lines of the
  // attachment; the file is read only after this test.
  if (!HeadersAcceptable(a) || HasLineBreak(fileName)) {
    SetIntResult(0);
  } else if (!ReadAttachment(fileName, bytes)) {
    SetIntResult(0);
  } else {
    Send(a, AttachmentMessage(a.From, a.To, a.Subject, text, fileName, EncodeBase64(bytes)));
  }
  Forget(a);
}
