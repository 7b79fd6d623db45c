#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Engine {
class Assets;
}

namespace Corvale::Framework::Runtime {

// Where the framework reads its synchronous resources (<content>/Resources/...): the app's asset system,
// handed over at start-up. Until then every resource reads as missing.
class ResourceSource {
public:
    static void Use(Engine::Assets* assets);
    static Engine::Assets* Get();
    // The JSON resource at `path` (the extension may be left out); nullopt, with `error` set, when it is
    // missing or no JSON.
    static std::optional<nlohmann::ordered_json> LoadJson(const std::string& path, std::string* error = nullptr);
};

} // namespace Corvale::Framework::Runtime
