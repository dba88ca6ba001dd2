// The arguments the RES family shares: the source (a loaded module or a .RES
// image in a memory area) and resource types and names, which are numbers
// when their text reads wholly as an integer.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct TFunctionCall;

// A source argument as evaluated: the value's 64-bit form, the address of
// its 32-bit form and the area size (0 for no memory area).
struct TResSource {
  int64_t Handle = 0;
  const uint8_t* Image = nullptr;
  size_t ImageSize = 0;
  // The full module handle of a value that names a loaded module, else nullptr.
  HMODULE Module() const;
};
TResSource ReadResSource(TFunctionCall& call, char terminator);

// A type or name argument: its text form and, when that reads wholly as an
// integer, the number.
struct TResName {
  std::string Text;
  bool IsNumber = false;
  int64_t Number = 0;
  // "#" and the number for a numeric text (how searches name numbers), else
  // the text.
  std::string SearchText() const;
  // The pointer a system call takes: the number as MAKEINTRESOURCE, else the text.
  LPCSTR Pointer() const;
};
TResName ReadResName(TFunctionCall& call, char terminator);
