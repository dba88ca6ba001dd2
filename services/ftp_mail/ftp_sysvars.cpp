// System variables of the FTP connection.
#include "core/codes/handlers.h"
#include "core/system_vars.h"
#include "services/ftp_mail/ftp_state.h"

void SvFtpStatusInt() { SetSysVarInt(FtpStatusCode); }
void SvFtpStatusText() { SetSysVarText(FtpStatusText); }
void SvFtpConnected() { SetSysVarInt(FtpConnected ? 1 : 0); }
