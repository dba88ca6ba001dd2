// The short date format of WIN.INI (section "INTL", keys "sDate" and
// "sShortDate") for tests that depend on it: kept while the object lives,
// changed with Set, and put back as it was when the object goes.
#pragma once
#include <windows.h>

#include <string>

class TIntlDateSetting {
 public:
  TIntlDateSetting() : separator_(Read("sDate")), format_(Read("sShortDate")) {}
  ~TIntlDateSetting() {
    Write("sDate", separator_);
    Write("sShortDate", format_);
  }
  TIntlDateSetting(const TIntlDateSetting&) = delete;
  TIntlDateSetting& operator=(const TIntlDateSetting&) = delete;

  // Sets both keys; null removes a key.
  static void Set(const char* separator, const char* format) {
    WriteProfileStringA("INTL", "sDate", separator);
    WriteProfileStringA("INTL", "sShortDate", format);
  }

 private:
  // "\x01" stands for a key that was missing.
  static std::string Read(const char* key) {
    char buffer[80];
    GetProfileStringA("INTL", key, "\x01", buffer, sizeof buffer);
    return buffer;
  }
  static void Write(const char* key, const std::string& value) {
    WriteProfileStringA("INTL", key, value == "\x01" ? nullptr : value.c_str());
  }

  std::string separator_, format_;
};
