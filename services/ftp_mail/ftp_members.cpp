// The members of the FTP family. They work on the one FTP client
// (ftp_client.h); the members that talk to the server do nothing while no
// connection is open and then leave the status variables as they are.
// Passwords are never written anywhere: not into error texts, not into logs.
#include <windows.h>

#include <cstdint>
#include <string>

#include "core/activation.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/text_helpers.h"
#include "services/ftp_mail/ftp_client.h"
#include "services/ftp_mail/ftp_members.h"
#include "services/ftp_mail/ftp_state.h"

namespace {

// The next text argument, ended by "," when more follow, else by ")".
std::string NextText(TFunctionCall& call) { return ReadStringArg(call, NextTerminator()); }

// A port text as a port number; 0 when it is none.
uint16_t PortNumber(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return 21;
  int32_t value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 65535) return 0;
  }
  return static_cast<uint16_t>(value);
}

// Runs one server operation while connected; 1 or 0.
template <typename Op>
void ServerOp(TFunctionCall& call, Op op) {
  call.FunctionFound = true;
  SetIntResult(FtpConnected && op() ? 1 : 0);
}

}  // namespace

void FnFtpConnect(TFunctionCall& call) {
  call.FunctionFound = true;
  FtpUser = ReadStringArg(call, ',');
  ForgetFtpPassword();
  FtpPassword = ReadStringArg(call, ',');
  const std::string host = ReadStringArg(call, ',');
  FtpPort = ReadStringArg(call, ')');
  if (FtpConnected) FtpClientQuit();
  FtpClientClose();
  FtpConnected = false;

  TFtpLogin login;
  login.Passive = FtpPassive;
  login.TimeoutSeconds = FtpTimeout;
  login.User = FtpUser;
  login.Password = FtpPassword;
  if (!FtpProxyPort.empty()) {
    // A proxy in the usual FTP manner: log in at the proxy as user@host
    // (with ":port" for another port than 21); the proxy connects onwards.
    login.Host = Trim(FtpProxyServer);
    login.Port = PortNumber(FtpProxyPort);
    login.User = FtpUser + "@" + Trim(host);
    if (!Trim(FtpPort).empty() && PortNumber(FtpPort) != 21)
      login.User += ":" + Trim(FtpPort);
  } else {
    login.Host = Trim(host);
    login.Port = PortNumber(FtpPort);
  }
  if (login.Port != 0) FtpConnected = FtpClientConnect(login);
  if (!login.Password.empty()) SecureZeroMemory(login.Password.data(), login.Password.size());
  SetIntResult(FtpConnected ? 1 : 0);
}

void FnFtpDisconnect(TFunctionCall& call) {
  call.FunctionFound = true;
  int32_t result = 0;
  if (FtpConnected) {
    result = FtpClientQuit() ? 1 : 0;
    FtpConnected = result == 0;
  }
  ForgetFtpPassword();
  SetIntResult(result);
}

void FnFtpSetPassive(TFunctionCall& call) {
  call.FunctionFound = true;
  const bool previous = FtpPassive;
  FtpPassive = ReadIntArg(call, ')') != 0;
  SetIntResult(previous ? 1 : 0);
}

void FnFtpSetBinary(TFunctionCall& call) {
  call.FunctionFound = true;
  const bool previous = FtpBinary;
  FtpBinary = ReadIntArg(call, ')') != 0;
  SetIntResult(previous ? 1 : 0);
}

void FnFtpSetProxy(TFunctionCall& call) {
  call.FunctionFound = true;
  FtpProxyServer = ReadStringArg(call, ',');
  FtpProxyPort = ReadStringArg(call, ')');
  SetIntResult(1);
}

void FnFtpSetDir(TFunctionCall& call) {
  const std::string dir = NextText(call);
  ServerOp(call, [&] { return FtpClientSetDir(dir); });
}

void FnFtpGetDir(TFunctionCall& call) {
  call.FunctionFound = true;
  std::string reply;
  if (FtpConnected && FtpClientCommand("PWD")) reply = FtpStatusText;
  SetTextResult(reply);
}

void FnFtpMakeDir(TFunctionCall& call) {
  const std::string dir = NextText(call);
  ServerOp(call, [&] { return FtpClientMakeDir(dir); });
}

void FnFtpDeleteDir(TFunctionCall& call) {
  const std::string dir = NextText(call);
  ServerOp(call, [&] { return FtpClientRemoveDir(dir); });
}

void FnFtpDeleteFile(TFunctionCall& call) {
  const std::string file = NextText(call);
  ServerOp(call, [&] { return FtpClientDelete(file); });
}

void FnFtpRename(TFunctionCall& call) {
  const std::string from = ReadStringArg(call, ',');
  const std::string to = ReadStringArg(call, ')');
  ServerOp(call, [&] { return FtpClientRename(from, to); });
}

// GETFILESIZE: the number after the code of the SIZE reply; -1 when not
// connected, when SIZE failed or when the reply holds no number. The size
// is asked for in the image type, which is what servers count in bytes.
void FnFtpGetFileSize(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string file = NextText(call);
  int64_t size = -1;
  if (FtpConnected && FtpClientCommand("TYPE I") && FtpClientCommand("SIZE " + file)) {
    const std::string number = Trim(FtpStatusText.substr(3));
    if (!number.empty() && number.size() <= 18 &&
        number.find_first_not_of("0123456789") == std::string::npos)
      size = std::stoll(number);
  }
  SetByteCountResult(size);
}

void FnFtpUpload(TFunctionCall& call) {
  const std::string local = ReadStringArg(call, ',');
  const std::string remote = ReadStringArg(call, ')');
  ServerOp(call, [&] { return FtpClientUpload(local, remote, FtpBinary); });
}

void FnFtpDownload(TFunctionCall& call) {
  const std::string remote = ReadStringArg(call, ',');
  const std::string local = ReadStringArg(call, ')');
  ServerOp(call, [&] { return FtpClientDownload(remote, local, FtpBinary); });
}

void FnFtpListDir(TFunctionCall& call) {
  const std::string local = NextText(call);
  ServerOp(call, [&] { return !local.empty() && FtpClientList(local, FtpBinary); });
}

void QuitFtpAtProgramEnd() {
  if (FtpConnected) FtpClientQuit();
  FtpClientClose();
  FtpConnected = false;
  ForgetFtpPassword();
}
