#pragma once

#include <cstdint>

namespace Halvek::Mgr {

// A random source as the game uses it: integer Range excludes the maximum, float Range includes both ends.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// The two sources the configuration rules draw from: by default the engine's global random and a second,
// shared instance. Tests install scripted sources or reseed both.
class GameRandom {
public:
    // The engine's global random: picks of several elements, weighted picks, percentage rolls.
    static RandomSource& Engine();
    // The framework's shared source: uniform single picks (its GetRandom(n) is Range(0, n)).
    static RandomSource& Shared();

    // nullptr restores the stand-in. The caller keeps ownership.
    static void SetEngine(RandomSource* source);
    static void SetShared(RandomSource* source);
    // Reseeds both default sources.
    static void SeedStandIns(std::uint32_t seed);
    // Fixes the run's seed (Engine::Random::SeedRun): the engine's global source, the framework's shared
    // source and every source made afterwards (a dice cup, the ad picker) take their seeds from it.
    static void SeedRun(std::uint32_t seed);
};

} // namespace Halvek::Mgr
