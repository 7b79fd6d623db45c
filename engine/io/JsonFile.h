#pragma once

#include "engine/core/JsonParse.h"
#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A parsed JSON content file. Content keeps its order (records, nodes and connections are read in
// file order), so documents are ordered_json.
struct JsonFile {
    nlohmann::ordered_json root;
    std::optional<DataError> error; // a syntax error names its line and column

    bool Ok() const { return !error; }

    static constexpr std::size_t kMaxBytes = 32u << 20;
    // Arrays and objects nested deeper than this are refused ("nested too deeply", at the JSON pointer
    // of the first one too deep), so that no walk over a document can run out of stack.
    static constexpr std::size_t kMaxDepth = kMaxJsonDepth;
    // `name` is how errors name the file (a path relative to the content folder, usually).
    static JsonFile Parse(std::string_view text, const std::string& name);
    static JsonFile Load(const std::filesystem::path& path, const std::string& name);
};

// Typed reads of a JSON object's fields that report a bad or missing value with the file and the
// JSON pointer of the field, collect the error, and give nullopt so loading can go on.
class JsonReader {
public:
    JsonReader(std::string file, std::vector<DataError>& errors) : file_(std::move(file)), errors_(errors) {}

    std::optional<std::string> String(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                      bool required = true);
    std::optional<std::int64_t> Integer(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                        bool required = true);
    std::optional<double> Number(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                 bool required = true);
    std::optional<bool> Boolean(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                bool required = true);
    // The array under key (nullptr when missing or not an array, with an error when required).
    const nlohmann::ordered_json* Array(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                        bool required = true);

    void Error(const std::string& pointer, std::string message);
    const std::string& File() const { return file_; }

    // pointer + "/" + key with the JSON pointer escapes (~0, ~1).
    static std::string Child(const std::string& pointer, std::string_view key);
    static std::string Child(const std::string& pointer, std::size_t index);

private:
    const nlohmann::ordered_json* Field(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                        bool required, const char* expected, bool (*fits)(const nlohmann::ordered_json&));

    std::string file_;
    std::vector<DataError>& errors_;
};

} // namespace Engine
