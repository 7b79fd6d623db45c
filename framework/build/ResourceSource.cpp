/*
 * Holds the asset system that synchronous JSON resources are read through; LoadJson turns a
 * missing system or a failed load into nullopt with a reason.
 */
#include "framework/build/ResourceSource.h"

#include "engine/assets/Assets.h"

namespace Corvale::Framework::Runtime {

namespace {
// Not owned: whoever calls Use must keep the object alive, or pass null before destroying it.
Engine::Assets* g_assets = nullptr;
}

void ResourceSource::Use(Engine::Assets* assets)
{
    g_assets = assets;
}

Engine::Assets* ResourceSource::Get()
{
    return g_assets;
}

std::optional<nlohmann::ordered_json> ResourceSource::LoadJson(const std::string& path, std::string* error)
{
    if (!g_assets) {
        if (error) *error = "no asset system";
        return std::nullopt;
    }
    Engine::AssetLoad<nlohmann::ordered_json> load = g_assets->LoadResource<nlohmann::ordered_json>(path);
    if (!load.Ok()) {
        if (error) *error = load.error;
        return std::nullopt;
    }
    return *load.asset;
}

} // namespace Corvale::Framework::Runtime
