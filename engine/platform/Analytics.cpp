/*
 * Turns analytics calls into JSON lines appended to one file. Init and Track each build an ordered
 * object and pass it to Append, which puts the time in front, serialises the object and writes it;
 * UploadEvent goes through Track. One mutex guards the user state and the file write. It is not
 * recursive, so Init and Track release it before they call Append.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"

#include <ctime>
#include <fstream>

namespace Engine {

Analytics::Analytics(std::filesystem::path file, Clock clock) : file_(std::move(file)), clock_(std::move(clock))
{
    if (!clock_) clock_ = UtcNowText;
}

std::string Analytics::UtcNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Fills the caller's own tm; gmtime would share one static buffer between threads.
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

void Analytics::Init(const std::string& clientId, const std::string& userId, const std::string& channel)
{
    (void)clientId; // a setting: the desktop sink needs none and keeps none
    {
        std::lock_guard lock(mutex_);
        user_ = userId;
        channel_ = channel;
        initialised_ = true;
    }
    nlohmann::ordered_json line;
    line["type"] = "init";
    line["user"] = userId;
    line["channel"] = channel;
    Append(std::move(line));
}

void Analytics::Track(const std::string& eventName, const nlohmann::json& properties)
{
    nlohmann::ordered_json line;
    line["type"] = "event";
    line["event"] = eventName;
    {
        std::lock_guard lock(mutex_);
        if (initialised_) line["user"] = user_;
    }
    // Goes through text to get from json to ordered_json. Invalid UTF-8 is replaced instead of
    // making dump throw, and anything that is not an object, null included, is written as {}.
    line["properties"] = nlohmann::ordered_json::parse(
        properties.is_object() ? properties.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}");
    Append(std::move(line));
}

void Analytics::UploadEvent(const std::string& eventName, const std::string& key, const std::string& value)
{
    Track(eventName, nlohmann::json{{key, value}});
}

bool Analytics::Initialised() const
{
    std::lock_guard lock(mutex_);
    return initialised_;
}

void Analytics::Append(nlohmann::ordered_json line)
{
    nlohmann::ordered_json ordered;
    // Runs outside the lock, so a Clock passed to the constructor must itself be callable from
    // several threads at once.
    ordered["time"] = clock_();
    for (auto& [key, value] : line.items()) ordered[key] = value;
    const std::string text = ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    // Logged once per object, while each later line still reopens the file and tries again.
    if (!out && !failureLogged_) {
        failureLogged_ = true;
        Log::Warning("cannot write analytics to " + file_.string());
    }
}

} // namespace Engine
