// The process-wide state of the FTP family: the login and connection
// settings that the members keep between calls, and the last server reply
// that programs read (%FTPSTATUS, $FTPSTATUS, %FTPCONNECTED).
#pragma once
#include <cstdint>
#include <string>

// The password FTP.CONNECT starts with and FTP.DISCONNECT goes back to.
inline constexpr char FtpDefaultPassword[] = "tolmic@localhost";

extern bool FtpConnected;
extern std::string FtpUser;
extern std::string FtpPassword;
extern std::string FtpProxyServer;
extern std::string FtpProxyPort;
extern std::string FtpPort;
extern bool FtpPassive;
extern bool FtpBinary;
extern int32_t FtpTimeout;  // seconds
extern int32_t FtpStatusCode;
extern std::string FtpStatusText;

// Overwrites the kept password and puts the default one back.
void ForgetFtpPassword();
