/*
 * Holds one process-wide assets pointer, null until set; the setter takes no ownership.
 */
#include "framework/core/FrameworkAssets.h"

namespace Corvale::Framework::Runtime {

namespace {
Engine::Assets* g_assets = nullptr;
}

Engine::Assets* FrameworkAssets()
{
    return g_assets;
}

void SetFrameworkAssets(Engine::Assets* assets)
{
    g_assets = assets;
}

} // namespace Corvale::Framework::Runtime
