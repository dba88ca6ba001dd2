// The FTP client under the FTP family: one control connection at a time,
// made and driven through WinINet (the directory listing alone is read on
// a short connection of its own, ftp_listing.h). Every call blocks until
// the server has answered (or the time-out has passed) and records the
// server's last reply in FtpStatusCode and FtpStatusText when the call
// reached the server.
#pragma once
#include <cstdint>
#include <string>

struct TFtpLogin {
  std::string Host;
  uint16_t Port = 21;
  std::string User;
  std::string Password;
  bool Passive = false;
  int32_t TimeoutSeconds = 15;
};

// Opens the control connection and logs in; false when that failed (the
// connection is then closed again). The status is 0 and empty when no
// server answered at all.
bool FtpClientConnect(const TFtpLogin& login);
bool FtpClientIsOpen();
// Sends QUIT; true when the server answered it with success. On success
// the connection is closed; on failure it is kept.
bool FtpClientQuit();
// Closes the connection without a word to the server.
void FtpClientClose();

// A command without a data connection (PWD, SIZE, TYPE ...).
bool FtpClientCommand(const std::string& command);
bool FtpClientSetDir(const std::string& dir);
bool FtpClientMakeDir(const std::string& dir);
bool FtpClientRemoveDir(const std::string& dir);
bool FtpClientDelete(const std::string& file);
bool FtpClientRename(const std::string& from, const std::string& to);
bool FtpClientUpload(const std::string& local, const std::string& remote, bool binary);
bool FtpClientDownload(const std::string& remote, const std::string& local, bool binary);
// Writes the working directory's listing (LIST) into the local file: the
// bytes the server sent, read on a connection of their own
// (ftp_listing.h) in the type by `binary`. The status is the listing's
// last reply; the file is written only when the server confirmed it.
bool FtpClientList(const std::string& localFile, bool binary);
