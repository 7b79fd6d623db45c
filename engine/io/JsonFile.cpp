#include "engine/io/JsonFile.h"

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

std::string PointerStep(std::string_view key)
{
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the document as nlohmann's own parser does, and stops at the first array or object nested
// deeper than JsonFile::kMaxDepth, keeping the JSON pointer of that value.
class DepthLimitedBuilder {
public:
    using Json = nlohmann::ordered_json;

    explicit DepthLimitedBuilder(Json& root) : dom_(root, true) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    bool key(Json::string_t& k)
    {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() { return Close() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e)
    {
        return dom_.parse_error(position, token, e);
    }

    bool TooDeep() const { return tooDeep_; }
    // The pointer of the value too deep: the steps of the open containers and its own.
    std::string Pointer() const
    {
        std::string out;
        for (const Frame& frame : frames_) out += frame.step;
        return out;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::string step; // this container's own step below its parent
    };

    // The step of the next value in the innermost open container.
    std::string NextStep()
    {
        if (frames_.empty()) return {};
        Frame& top = frames_.back();
        if (top.array) {
            std::string step = "/";
            step += std::to_string(top.index++);
            return step;
        }
        return PointerStep(top.key);
    }
    bool Value()
    {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array)
    {
        Frame frame;
        frame.array = array;
        frame.step = NextStep();
        frames_.push_back(std::move(frame));
        if (frames_.size() > JsonFile::kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool Close()
    {
        frames_.pop_back();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_; // frames_[0] is the root's
    bool tooDeep_ = false;
};

} // namespace

JsonFile JsonFile::Parse(std::string_view text, const std::string& name)
{
    JsonFile file;
    try {
        DepthLimitedBuilder builder(file.root);
        const bool done = nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
        if (!done && builder.TooDeep()) {
            file.root = nullptr;
            file.error =
                DataError{name, builder.Pointer(),
                          "nested too deeply (more than " + std::to_string(kMaxDepth) + " levels of arrays and objects)"};
        }
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's position is the end of the token it could not take, as its own message says.
        std::string what = e.what();
        const std::size_t detail = what.find(": ", what.find("parse error"));
        if (detail != std::string::npos) what = what.substr(detail + 2);
        // A token cut by the end of a line belongs to that line, not to the next one.
        std::size_t at = std::min<std::size_t>(e.byte, text.size());
        while (at > 0 && text[at - 1] == '\n') --at;
        file.error = DataError{name, LineAndColumn(text, at), "bad JSON: " + what};
    }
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
    return Parse(std::string_view(reinterpret_cast<const char*>(read.value().data()), read.value().size()), name);
}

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

void JsonReader::Error(const std::string& pointer, std::string message)
{
    errors_.push_back(DataError{file_, pointer.empty() ? "/" : pointer, std::move(message)});
}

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
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        Error(Child(pointer, key), "the integer is out of range");
        return std::nullopt;
    }
    return v->get<std::int64_t>();
}

std::optional<double> JsonReader::Number(const nlohmann::ordered_json& object, const std::string& pointer, std::string_view key,
                                         bool required)
{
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
