// The compiled-code header block with its random protection bytes.
#include "compiler/code_header.h"

#include <windows.h>

#include <random>

#include "core/compiled_code_file.h"

namespace Compiler {

namespace {

// The header block as the compiler holds it: the signature, 0x1A, twelve
// blanks and a zero byte.
const std::string kHeaderBlock(" KVB-TOLMICF DATEI\x1A            \0", CodeHeaderSize);

}  // namespace

int ClockRandom(int bound) {
  static std::minstd_rand generator([] {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<unsigned>(GetTickCount64() ^ static_cast<uint64_t>(counter.QuadPart));
  }());
  return static_cast<int>(generator() % static_cast<unsigned>(bound));
}

std::string MakeCodeHeader(bool protect, RandomSource random) {
  std::string header = kHeaderBlock;
  if (!protect) return header;
  do {
    for (size_t k = 0; k < CodeRandomCount; ++k)
      header[CodeRandomOffset + k] = static_cast<char>(random(256));
  } while (!IsScrambledHeader(header));
  for (size_t k = 0; k < CodeSelectorCount; ++k)
    header[CodeSelectorOffset + k] = static_cast<char>(random(7));
  return header;
}

}  // namespace Compiler
