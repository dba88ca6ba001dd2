// The .RES reader: the entry walk, the finder and the import into an
// executable through the system's resource update.
#include "builtins/res_files.h"

#include <windows.h>

#include <cstdio>

#include "core/error_reporting.h"
#include "core/message_table.h"

namespace {

// Turns the bytes of a .RES image into entry records, and uses these to look up one resource or to
// copy them all into an executable. ReadResEntries steps from header to header while ReadEntry
// checks each against the image size, so the finder and the import see only entries that lie whole
// in the image. The records hold offsets, not data, so the image must outlive their use. The
// import loads and checks the file before it opens the executable; AddResFileToExe adds the error
// report.
constexpr size_t EmptyEntrySize = 32;
// DataVersion, MemoryFlags, LanguageId, Version and Characteristics.
constexpr size_t FixedHeaderTail = 16;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Dword(const uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
  // 24 would not fit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string AnsiText(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  // The first call only measures. The explicit length keeps a terminator out of the count.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        nullptr, nullptr);
  return text;
}

// Reads a type or name at pos: 0xFFFF and a number, or UTF-16 units up to
// and past the zero unit. False when it runs past end.
bool ReadId(const uint8_t* image, size_t end, size_t& pos, TResId& id) {
  if (pos + 2 > end) return false;
  if (Word(image + pos) == 0xFFFF) {
    if (pos + 4 > end) return false;
    id.IsNumber = true;
    id.Number = Word(image + pos + 2);
    pos += 4;
    return true;
  }
  id.IsNumber = false;
  id.WideName.clear();
  for (;;) {
    if (pos + 2 > end) return false;
    const uint16_t unit = Word(image + pos);
    pos += 2;
    if (unit == 0) break;
    id.WideName.push_back(static_cast<wchar_t>(unit));
  }
  id.Name = AnsiText(id.WideName);
  return true;
}

// Reads the entry at offset; false when it does not lie whole in the image.
bool ReadEntry(const uint8_t* image, size_t size, size_t offset, TResEntry& entry) {
  if (offset + 8 > size) return false;
  entry.Offset = offset;
  entry.DataSize = Dword(image + offset);
  entry.HeaderSize = Dword(image + offset + 4);
  size_t pos = offset + 8;
  if (!ReadId(image, size, pos, entry.Type) || !ReadId(image, size, pos, entry.Name))
    return false;
  // The fixed fields start on a 4-byte boundary counted from the entry's start. With a numeric
  // type (4 bytes) and the name "AB" (6 bytes), the position is 8 + 4 + 6 = 18 and moves to 20.
  pos = offset + ((pos - offset + 3) & ~size_t{3});
  if (pos + FixedHeaderTail > size) return false;
  entry.Language = Word(image + pos + 6);
  const size_t fieldsEnd = pos + FixedHeaderTail - offset;
  // The sum is made in 64 bits, since two 32-bit sizes could wrap a 32-bit size_t and pass the
  // test.
  return entry.HeaderSize >= fieldsEnd &&
         static_cast<uint64_t>(offset) + entry.HeaderSize + entry.DataSize <= size;
}

std::string UpperAnsi(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// The type or name argument of UpdateResourceW.
const wchar_t* ResourcePointer(const TResId& id) {
  // The pointer for a name borrows from id, which must stay alive during the call that uses it.
  return id.IsNumber ? MAKEINTRESOURCEW(id.Number) : id.WideName.c_str();
}

}  // namespace

bool HasEmptyFirstEntry(const uint8_t* image, size_t size) {
  // The null and size tests must come first, as they guard the two reads.
  return image != nullptr && size >= EmptyEntrySize && Dword(image) == 0 &&
         Dword(image + 4) == EmptyEntrySize;
}

std::vector<TResEntry> ReadResEntries(const uint8_t* image, size_t size) {
  std::vector<TResEntry> entries;
  if (!HasEmptyFirstEntry(image, size)) return entries;
  size_t offset = EmptyEntrySize;
  while (offset < size) {
    TResEntry entry;
    if (!ReadEntry(image, size, offset, entry)) break;
    entries.push_back(entry);
    // Data is padded to a multiple of 4: 5 bytes add 3, 8 bytes add 0. ReadEntry accepts no
    // HeaderSize below 28, so the offset moves on even when DataSize is 0.
    offset += entry.HeaderSize + static_cast<size_t>(entry.DataSize) + (4 - entry.DataSize % 4) % 4;
  }
  return entries;
}

std::string ResIdText(const TResId& id) {
  if (!id.IsNumber) return id.Name;
  // The longest text, "#65535", takes 7 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "#%d", static_cast<int>(id.Number));
  return text;
}

std::string ResourceTypeName(int number) {
  // Indexed by type number, so the nullptr gaps at 0, 13, 15 and 18 must stay to keep later names
  // in place.
  static const char* const names[] = {
      nullptr,          "RT_CURSOR",      "RT_BITMAP",      "RT_ICON",         "RT_MENU",
      "RT_DIALOG",      "RT_STRING",      "RT_FONTDIR",     "RT_FONT",         "RT_ACCELERATOR",
      "RT_RCDATA",      "RT_MESSAGETABLE", "RT_GROUP_CURSOR", nullptr,         "RT_GROUP_ICON",
      nullptr,          "RT_VERSION",     "RT_DLGINCLUDE",  nullptr,           "RT_PLUGPLAY",
      "RT_VXD",         "RT_ANICURSOR",   "RT_ANIICON",     "RT_HTML",         "RT_MANIFEST"};
  constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
  if (number < 0 || number >= count || names[number] == nullptr) return "UNKNOWN";
  return names[number];
}

const uint8_t* FindResourceInRes(const uint8_t* image, size_t size, const std::string& type,
                                 const std::string& name, uint16_t language) {
  // A numeric type or name is sought by its text, such as "#6", because ResIdText gives that form
  // for the comparison.
  const std::string wantedType = UpperAnsi(type);
  const std::string wantedName = UpperAnsi(name);
  for (const TResEntry& entry : ReadResEntries(image, size)) {
    if (ResIdText(entry.Type) == wantedType && ResIdText(entry.Name) == wantedName &&
        (language == 0 || entry.Language == language))
      return image + entry.Offset;
  }
  return nullptr;
}

bool ImportResFile(const std::string& exe, const std::string& res, TResImportFailure& failure) {
  std::string bytes;
  if (!ReadResourceSource(res, bytes, failure)) return false;
  const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
  // Without this test such a file would yield no entries, and the callback would return true
  // having written nothing.
  if (!HasEmptyFirstEntry(image, bytes.size())) {
    failure = {Err::NotAResFile, res};
    return false;
  }
  // The callback can return only a bool, so the name of the entry that failed travels out through
  // this captured string.
  std::string failedEntry;
  const TResUpdate outcome = UpdateExeResources(exe, [&](void* update) {
    for (const TResEntry& entry : ReadResEntries(image, bytes.size())) {
      // Never a null data pointer: with size 0 that would delete the resource.
      void* data = const_cast<uint8_t*>(image + entry.Offset + entry.HeaderSize);
      if (!UpdateResourceW(update, ResourcePointer(entry.Type), ResourcePointer(entry.Name),
                           entry.Language, data, entry.DataSize)) {
        // The whole update is discarded: nothing of the file reaches the executable.
        failedEntry = ResIdText(entry.Name);
        return false;
      }
    }
    return true;
  });
  // The detail differs by stage: the executable when it did not open, the entry when a write
  // failed, the .RES file when the commit failed.
  switch (outcome) {
    case TResUpdate::NotOpened: failure = {Err::CannotOpenForChange, exe}; return false;
    case TResUpdate::NotWritten: failure = {Err::ResourceNotChanged, failedEntry}; return false;
    case TResUpdate::NotCommitted: failure = {Err::ResourceUpdateFailed, res}; return false;
    case TResUpdate::Done: break;
  }
  return true;
}

bool AddResFileToExe(const std::string& exe, const std::string& res) {
  TResImportFailure failure;
  if (ImportResFile(exe, res, failure)) return true;
  RaiseError(failure.Number, failure.Detail);
  return false;
}
