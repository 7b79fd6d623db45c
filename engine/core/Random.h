#pragma once

#include <cstdint>

namespace Engine {

// A seedable pseudo-random source (xoshiro128**). The same seed gives the same sequence on every
// machine. The engine keeps one global instance; systems that need a stream of their own (the
// framework's shared source, a dice cup) make another, seeded from the run's seed.
class Random {
public:
    // Seeded by NextSourceSeed: from the run's seed when one is fixed, else from the local clock.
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
    // Fixes the run's seed: the global source is reseeded from it, and every source made from now on
    // without a seed of its own draws its seed from it too, in the order the sources are made. The same
    // seed and the same input then give the same run (a UI script, the launcher's --seed).
    static void SeedRun(std::uint32_t seed);
    // The seed of a source made without one: the next from the run's seed once that is fixed, else the
    // clock's.
    static std::uint32_t NextSourceSeed();
    // The local time's tick count (100 ns units since 0001-01-01) cut to 32 bits: the customary seed
    // of a time-seeded source.
    static std::uint32_t TimeSeed();

private:
    std::uint32_t state_[4];
};

} // namespace Engine
