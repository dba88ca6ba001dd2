// 32-bit resource files (.RES): walking the entries of an image held in
// memory, finding one entry, and writing every entry of a .RES file into an
// executable or DLL with the system's resource update.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "builtins/resource_update.h"

// A resource type or name as an entry stores it: a number, or a name.
struct TResId {
  bool IsNumber = false;
  uint16_t Number = 0;
  std::wstring WideName;  // the name as stored (UTF-16)
  std::string Name;       // the name as ANSI text
};

// One entry of a .RES image (the empty first entry is not one of them).
struct TResEntry {
  size_t Offset = 0;        // of the entry's header from the image start
  uint32_t DataSize = 0;
  uint32_t HeaderSize = 0;  // the data start at Offset + HeaderSize
  TResId Type;
  TResId Name;
  uint16_t Language = 0;    // 0 = language neutral
};

// True when the image begins with the empty entry (DataSize 0, HeaderSize 32)
// that marks a 32-bit .RES file.
bool HasEmptyFirstEntry(const uint8_t* image, size_t size);

// The entries after the empty first one, in file order; none without it. The
// walk ends at the end of the image, and at an entry whose header or data
// would reach past the end, or whose HeaderSize is shorter than its fields:
// nothing outside the image is ever read.
std::vector<TResEntry> ReadResEntries(const uint8_t* image, size_t size);

// "#" and the number in decimal, or the name.
std::string ResIdText(const TResId& id);

// The name of a predefined type number: "RT_ICON" for 3, "UNKNOWN" for every
// number without one.
std::string ResourceTypeName(int number);

// The header address of the first entry whose type text equals type and
// whose name text equals name (both upper-cased first; the entry's texts are
// compared as stored) and whose language equals language, any language when
// that is 0. nullptr when none matches or the image has no empty first entry.
const uint8_t* FindResourceInRes(const uint8_t* image, size_t size, const std::string& type,
                                 const std::string& name, uint16_t language);

// Writes every entry of the .RES file into exe, keeping exe's other
// resources. The update is committed only after every entry was written; on
// a failure it is discarded, exe stays unchanged, and failure names the
// error. Reports nothing itself.
bool ImportResFile(const std::string& exe, const std::string& res, TResImportFailure& failure);

// ImportResFile, with a failure reported through RaiseError: error 300 or 302
// for a .RES file that cannot be read, 658 for one without the empty first
// entry, 313 when exe cannot be opened for the update, 650 naming the entry
// that could not be written, 651 when the update could not be committed.
bool AddResFileToExe(const std::string& exe, const std::string& res);
