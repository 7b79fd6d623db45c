#include "engine/core/BuildFlavor.h"

#include <atomic>

namespace Engine::Build {

namespace {

#ifdef HALVEK_DEVELOPER_BUILD
constexpr bool kDeveloper = true;
#else
constexpr bool kDeveloper = false;
#endif

// -1: the build's own answer; 0 or 1: a test's.
std::atomic<int> g_override{-1};

} // namespace

bool IsDeveloper()
{
    const int forced = g_override.load();
    return forced < 0 ? kDeveloper : forced == 1;
}

void OverrideDeveloper(std::optional<bool> developer)
{
    g_override = developer ? (*developer ? 1 : 0) : -1;
}

} // namespace Engine::Build
