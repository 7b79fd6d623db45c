/*
 * Hands out two random sources through pointers that are never null: both start at adapters over
 * engine generators, and a null passed to a setter points back to the adapter. An installed source
 * is not owned here, so it must stay alive while it is in use. Seeding reaches the generators
 * behind the adapters, not an installed source.
 */
#include "data/mgr/RandomSource.h"

#include "engine/core/Random.h"
#include "framework/utility/RuntimeUtilities.h"

namespace Halvek::Mgr {

namespace {

// Draws from one of the engine's random sources.
class EngineRandomSource final : public RandomSource {
public:
    explicit EngineRandomSource(Engine::Random& random) : random_(random) {}

    void Seed(std::uint32_t seed) { random_.SetSeed(seed); }
    int Range(int minInclusive, int maxExclusive) override { return random_.Range(minInclusive, maxExclusive); }
    float Range(float minInclusive, float maxInclusive) override { return random_.Range(minInclusive, maxInclusive); }

private:
    Engine::Random& random_;
};

EngineRandomSource engineStandIn(Engine::Random::Global());
EngineRandomSource sharedStandIn(Corvale::Framework::Runtime::RuntimeUtilities::Random::Source());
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

void GameRandom::SeedRun(std::uint32_t seed)
{
    Engine::Random::SeedRun(seed);
    // The run seed has to be set first, because the shared source's seed is then drawn from it.
    Corvale::Framework::Runtime::RuntimeUtilities::Random::SetSeed(Engine::Random::NextSourceSeed());
}

void GameRandom::SeedStandIns(std::uint32_t seed)
{
    engineStandIn.Seed(seed);
    // The XOR keeps the two sequences apart: seed 0 gives 0 to one and 0x9e3779b9 to the other.
    sharedStandIn.Seed(seed ^ 0x9e3779b9u);
}

} // namespace Halvek::Mgr
