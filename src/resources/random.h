// random.h: the program-wide random generator.
#pragma once

#include <cstdint>

// A uniformly distributed integer in [0, bound - 1] from the program-wide generator, which is
// seeded once per run at its first use; 0 when `bound` is 0.
uint64_t RandomBelow(uint64_t bound);
// The same draw from `next`, a source of uniformly distributed 64-bit values.
uint64_t UniformBelow(uint64_t bound, uint64_t (*next)());
