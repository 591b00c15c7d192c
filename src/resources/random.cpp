// random.cpp: the program-wide random generator, seeded once per run.
#include "resources/random.h"

#include <chrono>
#include <functional>
#include <thread>

// xoshiro256** seeded through splitmix64: small, fast and of good statistical quality.
static uint64_t gRandomState[4];
static bool gRandomSeeded = false;

static uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

static uint64_t NextRandom() {
    if (!gRandomSeeded) {
        // Time-varying values: two clocks, the thread's identity and where the stack lies.
        int onStack = 0;
        uint64_t seed = static_cast<uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count());
        seed ^= Rotl(static_cast<uint64_t>(
                         std::chrono::steady_clock::now().time_since_epoch().count()), 21);
        seed ^= Rotl(std::hash<std::thread::id>{}(std::this_thread::get_id()), 42);
        seed ^= reinterpret_cast<uintptr_t>(&onStack);
        for (uint64_t& s : gRandomState) s = SplitMix64(seed);
        gRandomSeeded = true;
    }
    uint64_t* s = gRandomState;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

uint64_t UniformBelow(uint64_t bound, uint64_t (*next)()) {
    if (bound == 0) return 0;  // no integer to choose from
    // Reject the lowest (2^64 mod bound) values so that every result is equally likely.
    uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        uint64_t r = next();
        if (r >= threshold) return r % bound;
    }
}

uint64_t RandomBelow(uint64_t bound) { return UniformBelow(bound, NextRandom); }
