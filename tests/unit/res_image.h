// Test helper: .RES images built entry by entry, and files and folders the
// resource tests share (a scratch folder, the build tree's programs, reading
// a resource back from a file on disk).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace restest {

// A type or name: a number (name empty) or a UTF-16 name.
struct Id {
  uint16_t Number = 0;
  std::wstring Name;
};
inline Id Num(uint16_t n) { return Id{n, {}}; }
inline Id Named(const wchar_t* name) { return Id{0, name}; }

inline void PutWord(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
inline void PutDword(std::string& out, uint32_t v) {
  PutWord(out, static_cast<uint16_t>(v & 0xFFFF));
  PutWord(out, static_cast<uint16_t>(v >> 16));
}

// A .RES image: the empty first entry, then the entries added.
class Image {
 public:
  Image() {
    PutDword(bytes_, 0);
    PutDword(bytes_, 32);
    PutWord(bytes_, 0xFFFF);
    PutWord(bytes_, 0);
    PutWord(bytes_, 0xFFFF);
    PutWord(bytes_, 0);
    bytes_.append(16, '\0');
  }
  // Appends one entry and returns its offset.
  size_t Add(const Id& type, const Id& name, uint16_t language, const std::string& data) {
    const size_t start = bytes_.size();
    std::string header;
    PutId(header, type);
    PutId(header, name);
    while ((header.size() + 8) % 4) header += '\0';
    PutDword(header, 0);         // DataVersion
    PutWord(header, 0x1030);     // MemoryFlags
    PutWord(header, language);
    PutDword(header, 0);         // Version
    PutDword(header, 0);         // Characteristics
    PutDword(bytes_, static_cast<uint32_t>(data.size()));
    PutDword(bytes_, static_cast<uint32_t>(header.size() + 8));
    bytes_ += header;
    bytes_ += data;
    while (bytes_.size() % 4) bytes_ += '\0';
    return start;
  }
  std::string& Bytes() { return bytes_; }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes_.data()); }
  size_t Size() const { return bytes_.size(); }

 private:
  static void PutId(std::string& out, const Id& id) {
    if (id.Name.empty()) {
      PutWord(out, 0xFFFF);
      PutWord(out, id.Number);
      return;
    }
    for (wchar_t c : id.Name) PutWord(out, static_cast<uint16_t>(c));
    PutWord(out, 0);
  }
  std::string bytes_;
};

inline std::string BuildFolder() {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string folder(exe);
  folder.resize(folder.rfind('\\'));          // ...\tests
  folder.resize(folder.rfind('\\') + 1);      // the build tree
  return folder;
}

// A fresh scratch folder under the temporary folder, with a trailing "\".
inline std::string ScratchFolder(const std::string& name) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + name + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

inline bool WriteFileBytes(const std::string& name, const std::string& bytes) {
  HANDLE f = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  return ok;
}

inline bool FileExists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The bytes of a resource of a file on disk, read with the file mapped as
// data; "<missing>" when the file or the resource is not there.
inline std::string ResourceOfFile(const std::string& file, LPCWSTR type, LPCWSTR name,
                                  WORD language) {
  HMODULE module = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "<missing>";
  std::string bytes = "<missing>";
  if (HRSRC found = FindResourceExW(module, type, name, language)) {
    HGLOBAL loaded = LoadResource(module, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    bytes.assign(data, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return bytes;
}

}  // namespace restest
