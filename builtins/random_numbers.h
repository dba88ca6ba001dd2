// The random-number generator of RND: a 32-bit Mersenne Twister seeded from
// the RANDSEED setting. Before each draw, when RANDSEED differs from the seed
// last used, the generator is seeded from it and RANDSEED and that copy both
// become the complement of the seed, so setting the same RANDSEED again gives
// the same sequence again. At start-up both are 0 and the generator is
// seeded from 0.
#pragma once
#include <cstdint>

// The next 32-bit draw.
uint32_t NextRandomDraw();
