// System variables that the built-in functions and the download thread set:
// the download, the last regular-expression match and the last MCISEND$.
#include <cstdint>
#include <string>

#include "builtins/background_state.h"
#include "builtins/download.h"
#include "builtins/mci_state.h"
#include "builtins/regex_match.h"
#include "core/codes/handlers.h"
#include "core/system_vars.h"

// Each value is read before a failure of the download is reported, so that
// a program that sees the download ended also sees its failure.
void SvDownload() {
  std::string text = DownloadText.Get();
  ReportDownloadFailure();
  SetSysVarText(text);
}
void SvLoading() {
  const int32_t loading = DownloadLoading.load();
  ReportDownloadFailure();
  SetSysVarInt(loading);
}
void SvBytesRead() {
  const int32_t bytes = DownloadBytesRead.load();
  ReportDownloadFailure();
  SetSysVarLong(bytes);
}

void SvMatch() { SetSysVarText(MatchText); }
void SvMatchPos() { SetSysVarInt(MatchPos); }
void SvMatchLen() { SetSysVarInt(MatchLen); }
void SvMciError() { SetSysVarInt(MciErrorCode); }
