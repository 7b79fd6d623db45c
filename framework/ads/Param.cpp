/*
 * Inserts with one map emplace, whose returned flag tells a new key from a duplicate and becomes
 * the result.
 */
#include "framework/ads/Param.h"

#include "engine/core/Log.h"

namespace AdsPlatform::Runtime {

bool Param::SetPara(const std::string& key, std::any value)
{
    if (!Params.emplace(key, std::move(value)).second) {
        Engine::Log::Error("ad parameter \"" + key + "\" is set already; the first value stays");
        return false;
    }
    return true;
}

} // namespace AdsPlatform::Runtime
