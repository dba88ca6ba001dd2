// DOWNLOADFILE: fetching a URL through WinINet in a background thread, into
// a file or into $DOWNLOAD, while the program goes on and follows it through
// %LOADING, &BYTESREAD and $DOWNLOAD (builtins/background_state.h).
#pragma once
#include <string>

// The user-agent text of the download's requests.
inline constexpr char DownloadUserAgent[] = "Tolmic";

// Reports on the calling (GUI) thread a failure that the download thread
// recorded, once; nothing when none is pending.
void ReportDownloadFailure();
