// The FTP client over WinINet. The library is loaded on the first FTP.CONNECT
// (programs that never use FTP do not load it). WinINet keeps the last reply
// of the server per thread; after each call it is read back into the status
// variables, but only when the call reached the server: a call that failed
// before (a local file that cannot be opened, no connection) leaves them
// alone, so they never show a stale reply as a new one. The login is kept
// while connected for the directory listing, which has a connection of its
// own (ftp_listing.h).
#include "services/ftp_mail/ftp_client.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <string>

#include "builtins/system_library.h"
#include "services/ftp_mail/ftp_listing.h"
#include "services/ftp_mail/ftp_state.h"

namespace {

struct TWinInetFtp {
  decltype(&InternetOpenA) Open = nullptr;
  decltype(&InternetConnectA) Connect = nullptr;
  decltype(&InternetCloseHandle) Close = nullptr;
  decltype(&InternetSetOptionA) SetOption = nullptr;
  decltype(&InternetGetLastResponseInfoA) LastResponse = nullptr;
  decltype(&FtpCommandA) Command = nullptr;
  decltype(&FtpSetCurrentDirectoryA) SetDir = nullptr;
  decltype(&FtpCreateDirectoryA) MakeDir = nullptr;
  decltype(&FtpRemoveDirectoryA) RemoveDir = nullptr;
  decltype(&FtpDeleteFileA) Delete = nullptr;
  decltype(&FtpRenameFileA) Rename = nullptr;
  decltype(&FtpGetFileA) Get = nullptr;
  decltype(&FtpPutFileA) Put = nullptr;
  bool Loaded = false;
};

const TWinInetFtp& Net() {
  static TWinInetFtp e = [] {
    TWinInetFtp n;
    HMODULE library = LoadSystemLibrary("wininet.dll");
    if (!library) return n;
    bool all = true;
    BindLibraryEntry(library, n.Open, "InternetOpenA", all);
    BindLibraryEntry(library, n.Connect, "InternetConnectA", all);
    BindLibraryEntry(library, n.Close, "InternetCloseHandle", all);
    BindLibraryEntry(library, n.SetOption, "InternetSetOptionA", all);
    BindLibraryEntry(library, n.LastResponse, "InternetGetLastResponseInfoA", all);
    BindLibraryEntry(library, n.Command, "FtpCommandA", all);
    BindLibraryEntry(library, n.SetDir, "FtpSetCurrentDirectoryA", all);
    BindLibraryEntry(library, n.MakeDir, "FtpCreateDirectoryA", all);
    BindLibraryEntry(library, n.RemoveDir, "FtpRemoveDirectoryA", all);
    BindLibraryEntry(library, n.Delete, "FtpDeleteFileA", all);
    BindLibraryEntry(library, n.Rename, "FtpRenameFileA", all);
    BindLibraryEntry(library, n.Get, "FtpGetFileA", all);
    BindLibraryEntry(library, n.Put, "FtpPutFileA", all);
    n.Loaded = all;
    return n;
  }();
  return e;
}

HINTERNET Session = nullptr;     // the InternetOpen handle, kept for the run
HINTERNET Connection = nullptr;  // the FTP connection
TFtpLogin Login;                 // how the connection was made, for the listing

// The last line of the server's last reply into the status variables.
void TakeReply() {
  DWORD error = 0;
  char text[4096];
  DWORD length = sizeof text;
  if (!Net().LastResponse(&error, text, &length)) return;
  std::string reply(text, length < sizeof text ? length : sizeof text - 1);
  while (!reply.empty() && (reply.back() == '\r' || reply.back() == '\n')) reply.pop_back();
  const size_t lineStart = reply.find_last_of("\r\n");
  if (lineStart != std::string::npos) reply.erase(0, lineStart + 1);
  if (reply.size() < 3) return;
  int32_t code = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (reply[i] < '0' || reply[i] > '9') return;
    code = code * 10 + (reply[i] - '0');
  }
  FtpStatusCode = code;
  FtpStatusText = reply;
}

// Reads the reply after a call: a success always came from the server; a
// failure did only when WinINet names the server's answer as its reason.
bool Finish(BOOL ok) {
  const DWORD error = GetLastError();
  if (ok || error == ERROR_INTERNET_EXTENDED_ERROR) TakeReply();
  return ok != FALSE;
}

void SetTimeouts(HINTERNET handle, int32_t seconds) {
  DWORD ms = seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : 0;
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT,
                       INTERNET_OPTION_DATA_RECEIVE_TIMEOUT})
    Net().SetOption(handle, option, &ms, sizeof ms);
}

DWORD TransferType(bool binary) {
  return (binary ? FTP_TRANSFER_TYPE_BINARY : FTP_TRANSFER_TYPE_ASCII) | INTERNET_FLAG_RELOAD;
}

}  // namespace

bool FtpClientConnect(const TFtpLogin& login) {
  FtpClientClose();
  const TWinInetFtp& net = Net();
  if (!net.Loaded) return false;
  if (!Session) Session = net.Open("Tolmic", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  if (!Session) return false;
  SetTimeouts(Session, login.TimeoutSeconds);
  // WinINet opens the control connection and logs in (USER, PASS) here.
  Connection = net.Connect(Session, login.Host.c_str(), login.Port, login.User.c_str(),
                           login.Password.c_str(), INTERNET_SERVICE_FTP,
                           login.Passive ? INTERNET_FLAG_PASSIVE : 0, 0);
  if (Connection) {
    Login = login;
    TakeReply();
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_INTERNET_EXTENDED_ERROR || error == ERROR_INTERNET_LOGIN_FAILURE) {
    TakeReply();
  } else {
    FtpStatusCode = 0;
    FtpStatusText.clear();
  }
  return false;
}

bool FtpClientIsOpen() { return Connection != nullptr; }

bool FtpClientQuit() {
  if (!Connection) return false;
  if (!Finish(Net().Command(Connection, FALSE, FTP_TRANSFER_TYPE_ASCII, "QUIT", 0, nullptr)))
    return false;
  FtpClientClose();
  return true;
}

void FtpClientClose() {
  if (Connection) Net().Close(Connection);
  Connection = nullptr;
  if (!Login.Password.empty()) SecureZeroMemory(Login.Password.data(), Login.Password.size());
  Login = TFtpLogin();
}

bool FtpClientCommand(const std::string& command) {
  return Connection &&
         Finish(Net().Command(Connection, FALSE, FTP_TRANSFER_TYPE_ASCII, command.c_str(), 0,
                              nullptr));
}

bool FtpClientSetDir(const std::string& dir) {
  return Connection && Finish(Net().SetDir(Connection, dir.c_str()));
}

bool FtpClientMakeDir(const std::string& dir) {
  return Connection && Finish(Net().MakeDir(Connection, dir.c_str()));
}

bool FtpClientRemoveDir(const std::string& dir) {
  return Connection && Finish(Net().RemoveDir(Connection, dir.c_str()));
}

bool FtpClientDelete(const std::string& file) {
  return Connection && Finish(Net().Delete(Connection, file.c_str()));
}

bool FtpClientRename(const std::string& from, const std::string& to) {
  return Connection && Finish(Net().Rename(Connection, from.c_str(), to.c_str()));
}

bool FtpClientUpload(const std::string& local, const std::string& remote, bool binary) {
  return Connection &&
         Finish(Net().Put(Connection, local.c_str(), remote.c_str(), TransferType(binary), 0));
}

bool FtpClientDownload(const std::string& remote, const std::string& local, bool binary) {
  return Connection && Finish(Net().Get(Connection, remote.c_str(), local.c_str(), FALSE,
                                        FILE_ATTRIBUTE_NORMAL, TransferType(binary), 0));
}

bool FtpClientList(const std::string& localFile, bool binary) {
  // The listing connection enters the directory the session is in.
  std::string dir;
  if (!FtpClientCommand("PWD") || !PathOfPwdReply(FtpStatusText, dir)) return false;
  std::string listing;
  TFtpReply last;
  const bool listed = ReadFtpListing(Login, dir, binary, listing, last);
  if (last.Code != 0) {
    FtpStatusCode = last.Code;
    FtpStatusText = last.Line;
  }
  if (!listed) return false;
  HANDLE file = CreateFileA(localFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, listing.data(), static_cast<DWORD>(listing.size()), &written,
                            nullptr) &&
                  written == listing.size();
  CloseHandle(file);
  return ok != FALSE;
}
