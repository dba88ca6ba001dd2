// The state of the FTP connection that programs read (%FTPSTATUS,
// $FTPSTATUS, %FTPCONNECTED).
#pragma once
#include <cstdint>
#include <string>

extern int32_t FtpStatusCode;
extern std::string FtpStatusText;
extern bool FtpConnected;
