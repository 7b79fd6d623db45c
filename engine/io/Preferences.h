#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Small values by key (string, int, float), kept in <data>/prefs.json and written atomically on
// every change. Each key holds one type: reading it as another type gives the default. Without a
// file (an empty path) the values live in memory only, for tests and tools.
class Preferences {
public:
    static constexpr const char* kFileName = "prefs.json";

    Preferences() = default;
    // Loads the file when it exists, after removing the temporary files that writes cut short by a kill
    // left in its folder. A damaged file is kept aside as <file>.damaged, logged, and
    // the preferences start empty rather than being lost on the next write.
    explicit Preferences(std::filesystem::path file);

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now; false when it cannot be written (logged with the file, and handed to
    // WriteFailureNotice for the player). Every change calls it.
    bool Save();

    const std::filesystem::path& File() const { return file_; }

private:
    void Changed();

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool writeFailing_ = false;
};

} // namespace Engine
