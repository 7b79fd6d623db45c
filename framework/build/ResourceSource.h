#pragma once

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // A record read from the JSON resource `path` by T::FromJson(json, file, errors), every error logged.
    // A missing or unreadable resource logs `missingFormat` ({0}: the reason) and a default T stands in.
    template <class T>
    static std::unique_ptr<T> ReadRecord(const std::string& path, std::string_view missingFormat)
    {
        std::string error;
        std::optional<nlohmann::ordered_json> json = LoadJson(path, &error);
        if (!json) {
            Engine::Log::Error(Engine::Format(missingFormat, error));
            return std::make_unique<T>();
        }
        std::vector<Engine::DataError> errors;
        auto record = std::make_unique<T>(T::FromJson(*json, "Resources/" + path + ".json", errors));
        for (const Engine::DataError& e : errors) Engine::Log::Error(e.ToString());
        return record;
    }
};

} // namespace Corvale::Framework::Runtime
