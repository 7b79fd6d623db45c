#include "engine/core/Random.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace Engine {

namespace {

std::uint32_t Rotl(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Deals the seeds of the sources made after the run's seed was fixed; empty until then.
std::optional<Random>& RunSeeds()
{
    static std::optional<Random> seeds;
    return seeds;
}

} // namespace

Random::Random() : Random(NextSourceSeed()) {}

Random::Random(std::uint32_t seed)
{
    SetSeed(seed);
}

void Random::SetSeed(std::uint32_t seed)
{
    // SplitMix spreads a small seed over the whole state, which must never be all zero.
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::NextUInt()
{
    const std::uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value()
{
    // 2^24 evenly spaced values from 0 to 1 inclusive: all a float can tell apart near 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.f;
}

float Random::Range(float minInclusive, float maxInclusive)
{
    const float u = Value();
    if (u >= 1.f) return maxInclusive;
    return minInclusive + (maxInclusive - minInclusive) * u;
}

double Random::NextDouble()
{
    const std::uint64_t bits = (static_cast<std::uint64_t>(NextUInt()) << 21) ^ (NextUInt() >> 11);
    return static_cast<double>(bits & ((std::uint64_t{1} << 53) - 1)) / 9007199254740992.0;
}

Random& Random::Global()
{
    static Random global;
    return global;
}

void Random::SeedRun(std::uint32_t seed)
{
    // Made first, so that making it draws no seed of the new run.
    Random& global = Global();
    RunSeeds().emplace(seed);
    global.SetSeed(NextSourceSeed());
}

std::uint32_t Random::NextSourceSeed()
{
    std::optional<Random>& seeds = RunSeeds();
    return seeds ? seeds->NextUInt() : TimeSeed();
}

std::uint32_t Random::TimeSeed()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    constexpr std::int64_t kTicksTo1970 = 621355968000000000LL;
    const std::int64_t ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100 + kTicksTo1970 +
        static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
    return static_cast<std::uint32_t>(ticks);
}

} // namespace Engine
