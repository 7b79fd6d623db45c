/*
 * Keeps key and value pairs in one JSON object in memory and mirrors it to disk. The constructor
 * fills the object from the file; the setters and deletions alter it and go through Changed to
 * Save, which rewrites the whole file. The getters read memory only and fall back to the caller's
 * default when the key is absent or holds another type.
 */
#include "engine/io/Preferences.h"

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WriteFailureNotice.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

constexpr std::size_t kMaxFileBytes = 4u << 20;

} // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file))
{
    // Every change writes a temporary file beside the preferences; a kill leaves it there.
    const int removed = AtomicFile::RemoveStaleTemporaries(file_.parent_path());
    if (removed > 0)
        Log::Warning("removed " + std::to_string(removed) + " temporary files of writes cut short in " +
                     file_.parent_path().string());
    const auto read = AtomicFile::Read(file_, kMaxFileBytes);
    // No file yet is a normal start, not damage: nothing is logged or set aside.
    if (!read.ok() && read.error().missing) return;
    std::string problem = read.ok() ? std::string() : read.error().message;
    if (read.ok()) {
        const auto& bytes = read.value();
        auto parsed = ParseJson<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (parsed.ok() && parsed.value().is_object()) {
            for (auto it = parsed.value().begin(); it != parsed.value().end(); ++it) {
                // Booleans, nulls, arrays and nested objects are not taken over, so the next write
                // leaves them out of the file.
                if (it.value().is_string() || it.value().is_number()) values_[it.key()] = it.value();
            }
            return;
        }
        const bool tooDeep = !parsed.ok() && parsed.error().kind == JsonParseError::Kind::TooDeep;
        problem = tooDeep ? parsed.error().message : "not a JSON object";
    }
    std::filesystem::path aside;
    // Has to happen before any setter runs, since the next Save writes to this same path. The
    // values stay empty whether or not it succeeds.
    if (AtomicFile::KeepAside(file_, &aside)) {
        Log::Error("preferences " + file_.string() + " cannot be read (" + problem + "); kept aside as " + aside.string());
    } else {
        Log::Error("preferences " + file_.string() + " cannot be read (" + problem + ")");
    }
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    values_[std::string(key)] = std::string(value);
    Changed();
}

void Preferences::SetInt(std::string_view key, int value)
{
    values_[std::string(key)] = static_cast<std::int64_t>(value);
    Changed();
}

void Preferences::SetFloat(std::string_view key, float value)
{
    // JSON has no infinities or NaN; those would make the whole file unreadable.
    if (!std::isfinite(value)) {
        Log::Warning("preference " + std::string(key) + " is not a finite number; stored as 0");
        value = 0.f;
    }
    // Stored as a double, which holds every float exactly. It is written with a decimal part, 1 as
    // 1.0, so it loads as a float again and GetFloat still accepts it.
    values_[std::string(key)] = static_cast<double>(value);
    Changed();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const
{
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    const std::int64_t v = it->get<std::int64_t>();
    // The file can hold integers wider than int: 3000000000 gives the default instead of a
    // truncated value.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = values_.find(key);
    // An integer is not converted: after SetInt with 3, GetFloat on that key gives its default.
    if (it == values_.end() || !it->is_number_float()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

bool Preferences::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key)
{
    // Deleting an absent key changes nothing and so causes no write.
    if (values_.erase(std::string(key)) > 0) Changed();
}

void Preferences::DeleteAll()
{
    // An empty object, not null, because erasing a key from a null value throws in nlohmann.
    values_ = nlohmann::json::object();
    Changed();
}

bool Preferences::Save()
{
    if (file_.empty()) return true;
    const Result<void> written = AtomicFile::Write(file_, values_.dump(2) + "\n");
    if (!written.ok()) {
        // Every change writes the file: a read-only folder would otherwise fill the log with one line per tap.
        if (!writeFailing_) Log::Error("preferences not saved to " + file_.string() + ": " + written.error());
        // Stays set until a write succeeds, so a run of failures logs one error and the recovery
        // logs one line.
        writeFailing_ = true;
        WriteFailureNotice::Report(file_, written.error());
        return false;
    }
    if (writeFailing_) Log::Info("preferences saved again to " + file_.string());
    writeFailing_ = false;
    return true;
}

void Preferences::Changed()
{
    // The result can be dropped because Save has reported the failure itself; the value stays in
    // memory and goes out with the next write that succeeds.
    Save();
}

} // namespace Engine
