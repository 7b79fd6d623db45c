#include "data/mgr/RandomSource.h"

#include <random>

namespace Halvek::Mgr {

namespace {

class StandInRandom final : public RandomSource {
public:
    explicit StandInRandom(std::uint32_t seed) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    int Range(int minInclusive, int maxExclusive) override
    {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
        return dist(engine_);
    }

    float Range(float minInclusive, float maxInclusive) override
    {
        if (!(maxInclusive > minInclusive)) {
            return minInclusive;
        }
        // Both ends reachable: scale a 24-bit integer over [0, 2^24].
        std::uniform_int_distribution<std::uint32_t> dist(0, 1u << 24);
        const float t = static_cast<float>(dist(engine_)) / static_cast<float>(1u << 24);
        return minInclusive + (maxInclusive - minInclusive) * t;
    }

private:
    std::mt19937 engine_;
};

StandInRandom engineStandIn(0x5eed1u);
StandInRandom sharedStandIn(0x5eed2u);
RandomSource* engineSource = &engineStandIn;
RandomSource* sharedSource = &sharedStandIn;

} // namespace

RandomSource& GameRandom::Engine()
{
    return *engineSource;
}

RandomSource& GameRandom::Shared()
{
    return *sharedSource;
}

void GameRandom::SetEngine(RandomSource* source)
{
    engineSource = source != nullptr ? source : &engineStandIn;
}

void GameRandom::SetShared(RandomSource* source)
{
    sharedSource = source != nullptr ? source : &sharedStandIn;
}

void GameRandom::SeedStandIns(std::uint32_t seed)
{
    engineStandIn.Seed(seed);
    sharedStandIn.Seed(seed ^ 0x9e3779b9u);
}

} // namespace Halvek::Mgr
