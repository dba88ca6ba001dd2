// Start values of the FTP state.
#include "services/ftp_mail/ftp_state.h"

#include <windows.h>

// Holds the FTP login, settings and last reply as globals.
bool FtpConnected = false;
std::string FtpUser = "anonymous";
std::string FtpPassword = FtpDefaultPassword;
std::string FtpProxyServer;
std::string FtpProxyPort;
std::string FtpPort;
bool FtpPassive = false;
bool FtpBinary = true;
int32_t FtpTimeout = 15;
int32_t FtpStatusCode = 0;
std::string FtpStatusText;

void ForgetFtpPassword() {
  // Wiped before the assignment, because that may write over only part of the old password.
  if (!FtpPassword.empty()) SecureZeroMemory(FtpPassword.data(), FtpPassword.size());
  FtpPassword = FtpDefaultPassword;
}
