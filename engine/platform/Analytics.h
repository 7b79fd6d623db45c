#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace Engine {

// The analytics stand-in: every event becomes one JSON line in <data>/analytics.jsonl, appended and
// flushed at once. Lines:
//   {"time":"2024-01-01T00:00:00Z","type":"init","user":"<id>","channel":"Publisher"}
//   {"time":"...","type":"event","event":"#show_ads","user":"<id>","properties":{"#show":"RefreshTalent"}}
// The client id given to Init is a setting and is not written. Events before Init are written as they
// are, without a user. Safe from any thread.
class Analytics {
public:
    using Clock = std::function<std::string()>; // the time text of a line

    explicit Analytics(std::filesystem::path file, Clock clock = {});

    void Init(const std::string& clientId, const std::string& userId, const std::string& channel);
    void Track(const std::string& eventName, const nlohmann::json& properties);
    // The single-property form the game uses: one text property.
    void UploadEvent(const std::string& eventName, const std::string& key, const std::string& value);

    const std::filesystem::path& File() const { return file_; }
    bool Initialised() const;

    static std::string UtcNowText();

private:
    void Append(nlohmann::ordered_json line);

    std::filesystem::path file_;
    Clock clock_;
    mutable std::mutex mutex_;
    std::string user_;
    std::string channel_;
    bool initialised_ = false;
    bool failureLogged_ = false;
};

} // namespace Engine
