/*
 * Turns a JSON object into a flat map from dotted key to text and answers lookups from it. Load
 * and FromJson both go through Parse, which lets Flatten fill the map; on failure the map stays
 * empty and error_ holds the reason. Get does the lookup for the other readers, so an absent key
 * and an empty value look the same to them. GetInt and Require share the set of keys already
 * reported, which keeps repeated lookups from flooding the log.
 */
#include "engine/settings/Settings.h"

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace Engine {

namespace {

// Recurses into objects, joining names with dots: {"smtp": {"port": 25}} gives "smtp.port" with
// the text "25". The flat spelling lands on the same entry. If a file has both, the flat one wins,
// because the JSON library visits keys in sorted order and "smtp" comes before "smtp.port".
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out,
             std::string& badKey)
{
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        const nlohmann::json& value = it.value();
        if (value.is_object()) {
            Flatten(value, key, out, badKey);
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            out[key] = value.dump();
        } else if (value.is_null()) {
            // Stored as empty, so null reads as absent though it still counts in Size().
            out[key] = "";
        } else if (badKey.empty()) {
            // Arrays end up here. Only the first such key is kept for the warning; later ones are
            // dropped without a message.
            badKey = key;
        }
    }
}

} // namespace

Settings Settings::Load(const std::filesystem::path& file)
{
    Settings settings;
    const auto read = AtomicFile::Read(file, kMaxFileBytes);
    // A missing file leaves Error() empty, which is how a caller tells it from an unreadable one;
    // Loaded() is false for both.
    if (!read.ok() && read.error().missing) {
        Log::Info("no settings file at " + file.string() + ": online features are off");
        return settings;
    }
    if (!read.ok()) {
        settings.error_ = "cannot read the settings file " + file.string() + ": " + read.error().reason;
        Log::Error(settings.error_);
        return settings;
    }
    const auto& bytes = read.value();
    settings.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file.string());
    return settings;
}

Settings Settings::FromJson(std::string_view jsonText, std::string_view sourceName)
{
    Settings settings;
    settings.Parse(jsonText, sourceName);
    return settings;
}

bool Settings::Parse(std::string_view jsonText, std::string_view sourceName)
{
    // The parser's own messages quote the text around an error, which may be a secret: report the
    // line only.
    auto parsed = ParseJson<nlohmann::json>(jsonText);
    if (!parsed.ok()) {
        const JsonParseError& e = parsed.error();
        if (e.kind == JsonParseError::Kind::TooDeep) {
            error_ = std::string(sourceName) + ": " + e.message;
        } else {
            std::size_t line = 1;
            for (std::size_t i = 0; i + 1 < e.byte && i < jsonText.size(); ++i)
                if (jsonText[i] == '\n') ++line;
            error_ = std::string(sourceName) + ": not valid JSON (line " + std::to_string(line) + ")";
        }
        Log::Error(error_ + "; settings ignored");
        return false;
    }
    const nlohmann::json& root = parsed.value();
    // Flatten asks each element for its key, which only an object's elements have.
    if (!root.is_object()) {
        error_ = std::string(sourceName) + ": the settings must be one JSON object";
        Log::Error(error_ + "; settings ignored");
        return false;
    }
    std::string badKey;
    Flatten(root, "", values_, badKey);
    if (!badKey.empty()) Log::Warning(std::string(sourceName) + ": setting " + badKey + " is not a text value and is ignored");
    loaded_ = true;
    return true;
}

std::string Settings::Get(std::string_view key) const
{
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

long Settings::GetInt(std::string_view key, long fallback) const
{
    const std::string text = Get(key);
    if (text.empty()) return fallback;
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "587" passes, while "587x", "1.5", "+587" and a number too
    // large for long give the fallback.
    if (ec != std::errc() || end != text.data() + text.size()) {
        // emplace reports true only on the first insertion of a key, so later calls return the
        // fallback silently.
        if (reported_.emplace(std::string(key)).second)
            Log::Warning("setting " + std::string(key) + " is not a whole number; using the default");
        return fallback;
    }
    return value;
}

std::optional<std::string> Settings::Require(std::string_view key, std::string_view feature) const
{
    std::string value = Get(key);
    if (!value.empty()) return value;
    // Remembered by key, not by feature: when two features need the same empty key, only the first
    // to ask is named in the log.
    if (reported_.emplace(std::string(key)).second)
        Log::Warning(std::string(feature) + " is not configured (setting " + std::string(key) + " is empty)");
    return std::nullopt;
}

} // namespace Engine
