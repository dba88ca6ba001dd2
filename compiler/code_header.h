// The header block the compiler writes in front of the line records: the
// signature, and seven random bytes with four selectors when the program is
// protected, blanks otherwise.
#pragma once
#include <string>

namespace Compiler {

// A random number from 0 to bound - 1.
using RandomSource = int (*)(int bound);
// The run-time library's generator, seeded from the clock on first use.
int ClockRandom(int bound);

// The 32-byte header block. Protected: the seven random bytes (bound 256)
// and then the four selectors (bound 7) drawn in this order; random bytes
// that would leave bytes 20 and 21 both blank are drawn again, since a
// reader takes such a file for a plain one and could not run it.
std::string MakeCodeHeader(bool protect, RandomSource random = ClockRandom);

}  // namespace Compiler
