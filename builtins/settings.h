// The GET./SET. settings store: every setting with its start value. The
// settings family functions read and write these fields; SET returns the
// previous value.
#pragma once
#include <cstdint>
#include <string>

struct TSettings {
  int32_t ErrorLevel = 0;     // 0 while the source is read, 1 when the program starts
  int32_t DebugMode = 0;
  std::string LogFile;        // file name of the program's log; empty = none
  bool FastMode = false;
  bool OnError = false;
  int32_t SubclassMode = 0;
  std::string CallConv = "STDCALL";
  int32_t Escape = 1;         // 0 off, 1 on, 2 or more on and strict
  int32_t NumWidth = 0;       // minimum width of numbers turned into text
  int32_t StrWidth = 0;       // field width of printed texts
  int32_t Decimals = 6;       // digits after the point of floats turned into text
  std::string HashDel = "|";
  std::string HashListDel = "\xFE";
  int32_t HashMode = 0;
  int32_t TrueColor = 1;
  int32_t PrintRes = 10;
};

extern TSettings Settings;
