// The rich edit streams: EM_STREAMIN and EM_STREAMOUT with callbacks that read
// and write a file, and the entry points that native code calls with a window
// and a file name.
#include "gui/rich_edit_streams.h"

#include <richedit.h>

namespace {

constexpr int32_t ResultInvalidParameter = ERROR_INVALID_PARAMETER;

DWORD CALLBACK ReadStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* done) {
  DWORD read = 0;
  const BOOL ok = ReadFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(wanted), &read, nullptr);
  *done = static_cast<LONG>(read);
  // A non-zero answer makes the control stop the transfer. At the end of the file ReadFile
  // succeeds with 0 bytes, and a count of 0 tells the control that the stream is complete.
  return ok ? 0 : 1;
}

DWORD CALLBACK WriteStreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  DWORD written = 0;
  const BOOL ok = WriteFile(reinterpret_cast<HANDLE>(cookie), buffer, static_cast<DWORD>(count), &written, nullptr);
  *done = static_cast<LONG>(written);
  return ok ? 0 : 1;
}

// Streams between the control and the open file; 0 when more than 0
// characters passed (the modified flag is then cleared), else the last error.
int32_t RunStream(HWND window, HANDLE file, UINT message, UINT format, EDITSTREAMCALLBACK callback) {
  EDITSTREAM stream = {};
  // The cookie reaches the callback unchanged on each call, which is how the callback gets its
  // file handle.
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(file);
  stream.dwError = 0;
  stream.pfnCallback = callback;
  // SendMessageA returns only when the transfer is over, so the EDITSTREAM on the stack and the
  // open file outlast all calls of the callback.
  const LRESULT transferred = SendMessageA(window, message, format, reinterpret_cast<LPARAM>(&stream));
  // The error is fetched before CloseHandle, which could replace it.
  const DWORD error = GetLastError();
  // RunStream closes the handle on success and on failure, so its callers must not close it again.
  CloseHandle(file);
  if (transferred > 0) {
    SendMessageA(window, EM_SETMODIFY, FALSE, 0);
    return 0;
  }
  return static_cast<int32_t>(error);
}

// A null name is replaced by "" in these four entry points, because a std::string must not be
// built from a null pointer.
int32_t WINAPI StreamInRtf(HWND window, const char* fileName) {
  return StreamInRichEdit(window, fileName ? fileName : "", SF_RTF);
}
int32_t WINAPI StreamInText(HWND window, const char* fileName) {
  return StreamInRichEdit(window, fileName ? fileName : "", SF_TEXT);
}
int32_t WINAPI StreamOutRtf(HWND window, const char* fileName) {
  return StreamOutRichEdit(window, fileName ? fileName : "", SF_RTF);
}
int32_t WINAPI StreamOutText(HWND window, const char* fileName) {
  return StreamOutRichEdit(window, fileName ? fileName : "", SF_TEXT);
}

// The parameter type admits only functions with the WINAPI convention and these two arguments,
// which is what native callers of the address must use.
int64_t EntryAddress(int32_t(WINAPI* entry)(HWND, const char*)) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(entry));
}

}  // namespace

// These four are set while the program's static objects are initialised; an initialiser in another
// source file may run earlier and still find 0.
int64_t OpenRtfAddress = EntryAddress(&StreamInRtf);
int64_t OpenTextAddress = EntryAddress(&StreamInText);
int64_t SaveRtfAddress = EntryAddress(&StreamOutRtf);
int64_t SaveTextAddress = EntryAddress(&StreamOutText);

bool IsRichEdit(HWND window) {
  return IsWindow(window) && SendMessageA(window, EM_GETOPTIONS, 0, 0) != 0;
}

int32_t StreamInRichEdit(HWND window, const std::string& fileName, UINT format) {
  if (!IsRichEdit(window)) return ResultInvalidParameter;
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  return RunStream(window, file, EM_STREAMIN, format, ReadStreamCallback);
}

int32_t StreamOutRichEdit(HWND window, const std::string& fileName, UINT format) {
  // The window is checked before the file is opened, because CREATE_ALWAYS below empties an
  // existing file at once. With a wrong window the old file stays untouched.
  if (!IsRichEdit(window)) return ResultInvalidParameter;
  HANDLE file = CreateFileA(fileName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return static_cast<int32_t>(GetLastError());
  return RunStream(window, file, EM_STREAMOUT, format, WriteStreamCallback);
}
