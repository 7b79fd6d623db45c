/*
 * Turns JSON text into an ordered document and reads typed fields out of its objects. Load fetches
 * the bytes and hands them to Parse; both report failure through the error of the returned
 * JsonFile. The typed getters of JsonReader go through Field, which checks presence and type and
 * adds each problem to the caller's error list, so one pass over a document can gather several.
 * Callers carry the JSON pointer of the current object along and extend it with Child.
 */
#include "engine/io/JsonFile.h"

#include "engine/core/JsonParse.h"
#include "engine/io/AtomicFile.h"

#include <algorithm>

namespace Engine {

namespace {

std::string LineAndColumn(std::string_view text, std::size_t byte)
{
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

JsonFile JsonFile::Parse(std::string_view text, const std::string& name)
{
    JsonFile file;
    auto parsed = ParseJson<nlohmann::ordered_json>(text);
    if (parsed.ok()) {
        file.root = std::move(parsed).value();
        return file;
    }
    const JsonParseError& e = parsed.error();
    // A depth error is located by its JSON pointer; syntax errors below get a line and column in
    // the same slot.
    if (e.kind == JsonParseError::Kind::TooDeep) {
        file.error = DataError{name, e.pointer, e.message};
        return file;
    }
    // nlohmann's position is the end of the token it could not take, as its own message says.
    // A token cut by the end of a line belongs to that line, not to the next one.
    std::size_t at = std::min<std::size_t>(e.byte, text.size());
    while (at > 0 && text[at - 1] == '\n') --at;
    file.error = DataError{name, LineAndColumn(text, at), "bad JSON: " + e.message};
    return file;
}

JsonFile JsonFile::Load(const std::filesystem::path& path, const std::string& name)
{
    const auto read = AtomicFile::Read(path, kMaxBytes);
    if (!read.ok()) {
        JsonFile file;
        file.error = DataError{name, "", read.error().message};
        return file;
    }
    // The view borrows the buffer held by `read`, which lives until Parse has returned.
    return Parse(std::string_view(reinterpret_cast<const char*>(read.value().data()), read.value().size()), name);
}

// Escapes in one pass over the key, so the "~" of an escape just written is not escaped again:
// "a/b~c" under "/x" becomes "/x/a~1b~0c".
std::string JsonReader::Child(const std::string& pointer, std::string_view key)
{
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string JsonReader::Child(const std::string& pointer, std::size_t index)
{
    return pointer + "/" + std::to_string(index);
}

// Appends to the vector the reader was built with, which must outlive the reader. An empty
// pointer, the document root, is shown as "/".
void JsonReader::Error(const std::string& pointer, std::string message)
{
    errors_.push_back(DataError{file_, pointer.empty() ? "/" : pointer, std::move(message)});
}

// The result points into `object`, so it is good only while that document lives unchanged.
const nlohmann::ordered_json* JsonReader::Field(const nlohmann::ordered_json& object, const std::string& pointer,
                                                std::string_view key, bool required, const char* expected,
                                                bool (*fits)(const nlohmann::ordered_json&))
{
    if (!object.is_object()) {
        Error(pointer, "expected an object");
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Error(Child(pointer, key), "missing " + std::string(expected));
        return nullptr;
    }
    // A field that is present with the wrong type is an error even when it is optional; null
    // counts as a wrong type for all the getters here.
    if (!fits(*it)) {
        Error(Child(pointer, key), std::string("expected ") + expected + ", found " + it->type_name());
        return nullptr;
    }
    return &*it;
}

std::optional<std::string> JsonReader::String(const nlohmann::ordered_json& object, const std::string& pointer,
                                              std::string_view key, bool required)
{
    const auto* v =
        Field(object, pointer, key, required, "a string", [](const nlohmann::ordered_json& j) { return j.is_string(); });
    if (!v) return std::nullopt;
    return v->get<std::string>();
}

std::optional<std::int64_t> JsonReader::Integer(const nlohmann::ordered_json& object, const std::string& pointer,
                                                std::string_view key, bool required)
{
    const auto* v = Field(object, pointer, key, required, "an integer",
                          [](const nlohmann::ordered_json& j) { return j.is_number_integer(); });
    if (!v) return std::nullopt;
    // nlohmann stores non-negative integers as unsigned, so 9223372036854775808 passes the type
    // check but would turn negative when read as int64.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        Error(Child(pointer, key), "the integer is out of range");
        return std::nullopt;
    }
    return v->get<std::int64_t>();
}

std::optional<double> JsonReader::Number(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                         bool required)
{
    // Integers are accepted too and converted, so both 3 and 3.0 give 3.0.
    const auto* v =
        Field(object, pointer, key, required, "a number", [](const nlohmann::ordered_json& j) { return j.is_number(); });
    if (!v) return std::nullopt;
    return v->get<double>();
}

std::optional<bool> JsonReader::Boolean(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                        bool required)
{
    const auto* v =
        Field(object, pointer, key, required, "true or false", [](const nlohmann::ordered_json& j) { return j.is_boolean(); });
    if (!v) return std::nullopt;
    return v->get<bool>();
}

const nlohmann::ordered_json* JsonReader::Array(const nlohmann::ordered_json& object, const std::string& pointer,
                                                std::string_view key, bool required)
{
    return Field(object, pointer, key, required, "an array", [](const nlohmann::ordered_json& j) { return j.is_array(); });
}

} // namespace Engine
