// DOWNLOADFILE and its thread. The thread owns its copies of the URL and the
// target, its WinINet handles and its file, which it opens with a mode of its
// own (the FILEMODE setting stays as it is). It publishes only through the
// atomics and the locked texts of background_state.h, reports no error
// itself (a failure is recorded for the GUI thread), and ends early when
// asked to stop (PROCESS.KILL), closing what it holds.
#include "builtins/download.h"

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <memory>
#include <string>

#include "builtins/background_state.h"
#include "builtins/background_threads.h"
#include "builtins/system_library.h"
#include "builtins/thread_list.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"

namespace {

constexpr DWORD BlockSize = 32768;

// The WinINet entries the thread uses, looked up once on the GUI thread.
struct TWinInet {
  decltype(&InternetOpenA) Open = nullptr;
  decltype(&InternetOpenUrlA) OpenUrl = nullptr;
  decltype(&InternetReadFile) Read = nullptr;
  decltype(&InternetCloseHandle) Close = nullptr;
  decltype(&HttpQueryInfoA) QueryInfo = nullptr;
  decltype(&InternetQueryDataAvailable) Available = nullptr;
  bool Loaded() const { return Open && OpenUrl && Read && Close && QueryInfo && Available; }
};

const TWinInet& WinInet() {
  static TWinInet entries = [] {
    TWinInet e;
    if (HMODULE library = LoadSystemLibrary("wininet.dll")) {
      e.Open = reinterpret_cast<decltype(e.Open)>(GetProcAddress(library, "InternetOpenA"));
      e.OpenUrl = reinterpret_cast<decltype(e.OpenUrl)>(GetProcAddress(library, "InternetOpenUrlA"));
      e.Read = reinterpret_cast<decltype(e.Read)>(GetProcAddress(library, "InternetReadFile"));
      e.Close = reinterpret_cast<decltype(e.Close)>(GetProcAddress(library, "InternetCloseHandle"));
      e.QueryInfo = reinterpret_cast<decltype(e.QueryInfo)>(GetProcAddress(library, "HttpQueryInfoA"));
      e.Available = reinterpret_cast<decltype(e.Available)>(
          GetProcAddress(library, "InternetQueryDataAvailable"));
    }
    return e;
  }();
  return entries;
}

// What the thread is handed; it owns and frees it.
struct TDownloadJob {
  std::string Url;
  std::string Target;  // empty: into $DOWNLOAD
  TWinInet Net;
};

// An HTTP answer with a status of 400 or more (a missing page, a server
// error) counts as a URL that could not be opened; other schemes have no
// status.
bool IsFailureStatus(const TWinInet& net, HINTERNET url) {
  DWORD status = 0, size = sizeof status, index = 0;
  if (!net.QueryInfo(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index))
    return false;
  return status >= 400;
}

void RecordFailure(int32_t number, const std::string& detail) {
  DownloadFailureDetail.Set(detail);
  DownloadFailureNumber.store(number);
}

// Reads blocks until the data end or a stop request, into the file or onto
// text (each block up to its first zero byte). False when a write failed.
// Each read asks for no more than has arrived (at most a block), so it
// returns as soon as data is there and a stop request is seen between two
// arrivals, not only after a whole block.
bool Transfer(const TWinInet& net, HINTERNET url, HANDLE file, std::string& text) {
  std::unique_ptr<char[]> block(new char[BlockSize]);
  int32_t total = 0;
  while (!DownloadWorker.StopRequested()) {
    DWORD available = 0, got = 0;
    // A failed query or read counts as the end of the data.
    if (!net.Available(url, &available, 0, 0) || available == 0) break;
    if (DownloadWorker.StopRequested()) break;
    if (!net.Read(url, block.get(), available < BlockSize ? available : BlockSize, &got) || got == 0)
      break;
    total += static_cast<int32_t>(got);
    DownloadBytesRead.store(total);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      if (!WriteFile(file, block.get(), got, &written, nullptr) || written != got) return false;
    } else {
      const void* zero = std::memchr(block.get(), 0, got);
      text.append(block.get(), zero ? static_cast<const char*>(zero) - block.get() : got);
    }
  }
  return true;
}

DWORD WINAPI DownloadThread(void* parameter) {
  std::unique_ptr<TDownloadJob> job(static_cast<TDownloadJob*>(parameter));
  const TWinInet& net = job->Net;
  DownloadBytesRead.store(0);
  std::string result;
  HINTERNET root = net.Loaded()
                       ? net.Open(DownloadUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)
                       : nullptr;
  HINTERNET url = root ? net.OpenUrl(root, job->Url.c_str(), nullptr, 0,
                                     INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, 0)
                       : nullptr;
  if (url && IsFailureStatus(net, url)) {
    net.Close(url);
    url = nullptr;
  }
  if (!url) {
    DownloadBytesRead.store(-1);
  } else {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool ready = true;
    if (!job->Target.empty()) {
      file = CreateFileA(job->Target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        RecordFailure(Err::FileNotCreatable, job->Target);
        DownloadBytesRead.store(-1);
        ready = false;
      }
    }
    if (ready && !Transfer(net, url, file, result)) DownloadBytesRead.store(-1);
    if (file != INVALID_HANDLE_VALUE) {
      // $DOWNLOAD of a file download: the result of closing the file.
      result = CloseHandle(file) ? "0" : std::to_string(GetLastError() & 0xFFFF);
    }
    net.Close(url);
  }
  if (root) net.Close(root);
  // A stopped download leaves $DOWNLOAD as it was; PROCESS.KILL clears %LOADING.
  if (DownloadWorker.StopRequested()) return 1;
  DownloadText.Set(std::move(result));
  DownloadLoading.store(0);
  return 1;
}

}  // namespace

void ReportDownloadFailure() {
  const int32_t number = DownloadFailureNumber.exchange(0);
  if (number != 0) RaiseError(number, DownloadFailureDetail.Get());
}

// DOWNLOADFILE(url$ [, file$]): the id of the download thread; 0 when it
// could not be started (then &BYTESREAD is -1).
void FnDownloadFile(TFunctionCall& call) {
  call.FunctionFound = true;
  auto job = std::make_unique<TDownloadJob>();
  const bool toFile = MoreArguments();
  job->Url = ReadStringArg(call, toFile ? ',' : ')');
  if (toFile) job->Target = ReadStringArg(call, ')', true);
  ReportDownloadFailure();
  if (DownloadLoading.load() == 1) {
    RaiseError(Err::DownloadActive, "");
    SetIntResult(0);
    return;
  }
  DownloadLoading.store(1);
  DownloadText.Set(std::string());
  DownloadBytesRead.store(0);
  job->Net = WinInet();
  const uint32_t id = DownloadWorker.Start(DownloadThread, job.get());
  if (id == 0) {
    DownloadLoading.store(0);
    DownloadBytesRead.store(-1);
    SetIntResult(0);
    return;
  }
  job.release();  // the thread owns it now
  if (ThreadTable) ThreadTable->SetValueAndName(id, id, "DOWNLOADFILE");
  SetIntResult(static_cast<int32_t>(id));
}
