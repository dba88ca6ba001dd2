// Export-directory reader. The image is the one the loader mapped, so every
// offset is an RVA from the module base; each one is checked against the
// image size before it is followed, so a damaged image yields "no exports"
// instead of a fault.
#include "builtins/dll_exports.h"

#include <cstring>
#include <utility>

namespace {

class ImageView {
 public:
  explicit ImageView(HMODULE module) : base_(reinterpret_cast<const uint8_t*>(module)) {}

  bool Open() {
    if (!base_) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) return false;
    // The headers are mapped at least up to SizeOfHeaders; read the size of
    // the image from there before trusting any other offset.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base_ + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
      return false;
    size_ = nt->OptionalHeader.SizeOfImage;
    if (static_cast<uint64_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) > size_) return false;
    if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return false;
    exportDir_ = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    return true;
  }

  // True when [rva, rva + bytes) lies inside the image.
  bool Holds(uint64_t rva, uint64_t bytes) const { return rva <= size_ && bytes <= size_ - rva; }
  template <typename T>
  const T* At(uint32_t rva) const { return reinterpret_cast<const T*>(base_ + rva); }
  const IMAGE_DATA_DIRECTORY& ExportDirectory() const { return exportDir_; }
  const uint8_t* Base() const { return base_; }

  // The zero-terminated name at rva, or false when it runs past the image.
  bool NameAt(uint32_t rva, std::string& out) const {
    if (!Holds(rva, 1)) return false;
    const char* start = At<char>(rva);
    const size_t length = strnlen(start, size_ - rva);
    if (length == size_ - rva) return false;
    out.assign(start, length);
    return true;
  }

 private:
  const uint8_t* base_;
  uint64_t size_ = 0;
  IMAGE_DATA_DIRECTORY exportDir_{};
};

}  // namespace

bool ReadDllExports(HMODULE module, bool withAddresses, std::vector<TDllExport>& exports) {
  exports.clear();
  ImageView image(module);
  if (!image.Open()) return false;
  const IMAGE_DATA_DIRECTORY& dir = image.ExportDirectory();
  if (dir.VirtualAddress == 0 || !image.Holds(dir.VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY)))
    return false;
  const auto* exp = image.At<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
  uint32_t count = exp->NumberOfNames;
  if (count == 0) return false;
  if (count > MaxDllExportNames) count = MaxDllExportNames;
  if (!image.Holds(exp->AddressOfNames, uint64_t{4} * count) ||
      !image.Holds(exp->AddressOfNameOrdinals, uint64_t{2} * count) ||
      !image.Holds(exp->AddressOfFunctions, uint64_t{4} * exp->NumberOfFunctions))
    return false;
  const auto* names = image.At<uint32_t>(exp->AddressOfNames);
  const auto* ordinals = image.At<uint16_t>(exp->AddressOfNameOrdinals);
  const auto* functions = image.At<uint32_t>(exp->AddressOfFunctions);

  exports.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    TDllExport entry;
    if (!image.NameAt(names[i], entry.Name)) {
      exports.clear();
      return false;
    }
    const uint16_t ordinal = ordinals[i];
    const uint32_t rva = ordinal < exp->NumberOfFunctions ? functions[ordinal] : 0;
    // An entry whose RVA points into the export directory itself is a
    // forwarder text ("OTHERDLL.Name"), not code.
    entry.Forwarded = rva >= dir.VirtualAddress && rva - dir.VirtualAddress < dir.Size;
    if (withAddresses) {
      if (entry.Forwarded)
        entry.Address = reinterpret_cast<intptr_t>(GetProcAddress(module, entry.Name.c_str()));
      else if (rva != 0)
        entry.Address = reinterpret_cast<intptr_t>(image.Base() + rva);
    }
    exports.push_back(std::move(entry));
  }
  return true;
}
