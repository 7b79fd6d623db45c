#pragma once

#include <cstdint>

namespace Engine {

// A seedable pseudo-random source (xoshiro128**). The same seed gives the same sequence on every
// machine. The engine keeps one global instance; systems that need a stream of their own (the
// framework's shared time-seeded source) make another.
class Random {
public:
    // Seeded from the local clock, see TimeSeed.
    Random();
    explicit Random(std::uint32_t seed);

    void SetSeed(std::uint32_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends reachable.
    float Value();
    // A double in [0, 1).
    double NextDouble();
    std::uint32_t NextUInt();

    // The engine's global source.
    static Random& Global();
    // The local time's tick count (100 ns units since 0001-01-01) cut to 32 bits: the customary seed
    // of a time-seeded source.
    static std::uint32_t TimeSeed();

private:
    std::uint32_t state_[4];
};

} // namespace Engine
