// System variables that the built-in functions and the download thread set:
// the download, the last regular-expression match and the last MCISEND$.
#include "builtins/background_state.h"
#include "builtins/mci_state.h"
#include "builtins/regex_match.h"
#include "core/codes/handlers.h"
#include "core/system_vars.h"

void SvDownload() { SetSysVarText(DownloadText.Get()); }
void SvLoading() { SetSysVarInt(DownloadLoading.load()); }
void SvBytesRead() { SetSysVarLong(DownloadBytesRead.load()); }

void SvMatch() { SetSysVarText(MatchText); }
void SvMatchPos() { SetSysVarInt(MatchPos); }
void SvMatchLen() { SetSysVarInt(MatchLen); }
void SvMciError() { SetSysVarInt(MciErrorCode); }
