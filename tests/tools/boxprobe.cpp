// Test-only Windows program for the program-test runner's own tests. It acts
// out its command line step by step, so a test can make it show message boxes,
// write debug output, files and log entries, create a window of a given
// class, crash, wait, or exit with any code:
//
//   boxprobe STEP...
//     box CAPTION TEXT [TYPE]  MessageBoxA (TYPE a number, default MB_OK); then
//                              writes the debug line "box returned N"
//     debug TEXT               OutputDebugStringA
//     long N                   a debug line of N characters "0123456789012..."
//     file NAME TEXT           writes TEXT into the file NAME (replacing it)
//     log KEY VALUE            key in section DEBUG of "TOLMIC.LOG" in the
//                              Windows directory
//     window CLASS             registers CLASS, creates a top-level window of
//                              it and destroys it at once
//     env NAME                 writes the debug line "NAME=value" (value of the
//                              environment variable, "(unset)" when missing)
//     sleep MS                 waits
//     crash                    writes through a null pointer
//     exit CODE                ends the process with CODE (decimal, may be
//                              negative); without it the exit code is 0
// TEXT, CAPTION and VALUE take the escapes \\ \t \r \n and \xHH.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Unescape(const char* s) {
  std::string out;
  for (; *s; ++s) {
    if (*s != '\\' || !s[1]) { out += *s; continue; }
    char c = *++s;
    switch (c) {
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 'x':
        if (s[1] && s[2]) {
          char hex[3] = {s[1], s[2], 0};
          out += static_cast<char>(strtol(hex, nullptr, 16));
          s += 2;
        }
        break;
      default: out += c;
    }
  }
  return out;
}

LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

void MakeWindow(const std::string& cls) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbeWndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = cls.c_str();
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
  if (hwnd) DestroyWindow(hwnd);
}

bool WriteTextFile(const std::string& name, const std::string& text) {
  FILE* f = fopen(name.c_str(), "wb");
  if (!f) return false;
  fwrite(text.data(), 1, text.size(), f);
  return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string step = argv[i];
    auto arg = [&](int k) -> std::string { return i + k < argc ? Unescape(argv[i + k]) : ""; };
    if (step == "box") {
      std::string caption = arg(1), text = arg(2);
      UINT type = MB_OK;
      i += 2;
      if (i + 1 < argc && isdigit(static_cast<unsigned char>(argv[i + 1][0]))) type = atoi(argv[++i]);
      int r = MessageBoxA(nullptr, text.c_str(), caption.c_str(), type);
      OutputDebugStringA(("box returned " + std::to_string(r)).c_str());
    } else if (step == "debug") {
      OutputDebugStringA(arg(1).c_str());
      i += 1;
    } else if (step == "long") {
      std::string s;
      for (int n = atoi(arg(1).c_str()), k = 0; k < n; ++k) s += static_cast<char>('0' + k % 10);
      OutputDebugStringA(s.c_str());
      i += 1;
    } else if (step == "file") {
      if (!WriteTextFile(arg(1), arg(2))) return 3;
      i += 2;
    } else if (step == "log") {
      WritePrivateProfileStringA("DEBUG", arg(1).c_str(), arg(2).c_str(), "TOLMIC.LOG");
      i += 2;
    } else if (step == "window") {
      MakeWindow(arg(1));
      i += 1;
    } else if (step == "env") {
      const char* value = getenv(arg(1).c_str());
      OutputDebugStringA((arg(1) + "=" + (value ? value : "(unset)")).c_str());
      i += 1;
    } else if (step == "sleep") {
      Sleep(atoi(arg(1).c_str()));
      i += 1;
    } else if (step == "crash") {
      *static_cast<volatile int*>(nullptr) = 1;
    } else if (step == "exit") {
      ExitProcess(static_cast<UINT>(strtol(arg(1).c_str(), nullptr, 10)));
    } else {
      fprintf(stderr, "boxprobe: unknown step %s\n", step.c_str());
      return 125;
    }
  }
  return 0;
}
