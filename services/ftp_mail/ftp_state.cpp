// Start values of the FTP state.
#include "services/ftp_mail/ftp_state.h"

int32_t FtpStatusCode = 0;
std::string FtpStatusText;
bool FtpConnected = false;
