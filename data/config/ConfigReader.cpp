/*
 * Keeps the reader's place in the JSON, converts scalar values and reports faults. Scopes lengthen
 * the shared pointer_ on the way into a value and cut it back on the way out, so Error needs only
 * a message. While a record reads itself, the header's templates push the names it takes onto
 * consumed_, which CheckUnknownMembers then compares with the object. A scalar reader either
 * assigns its value or records a fault and leaves the caller's default.
 */
#include "data/config/ConfigReader.h"

#include <algorithm>

namespace Halvek::Config {

ConfigReader::ConfigReader(std::string file, std::vector<Engine::DataError>& errors) : file_(std::move(file)), errors_(errors) {}

// length_ is initialized before the body appends anything, so it marks the parent's path.
ConfigReader::Scope::Scope(ConfigReader& reader, std::string_view token) : reader_(reader), length_(reader.pointer_.size())
{
    reader_.pointer_ += '/';
    reader_.pointer_ += EscapePointerToken(token);
}

ConfigReader::Scope::Scope(ConfigReader& reader, std::size_t index) : reader_(reader), length_(reader.pointer_.size())
{
    reader_.pointer_ += '/';
    reader_.pointer_ += std::to_string(index);
}

ConfigReader::Scope::~Scope()
{
    // Cutting back to a length works only if scopes end in reverse order, as locals do:
    // "/Fields/3" returns to the 7 characters of "/Fields".
    reader_.pointer_.resize(length_);
}

void ConfigReader::IgnoreRemainingFields()
{
    // Both are null unless ReadMembers is running.
    if (object_ == nullptr || consumed_ == nullptr) {
        return;
    }
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        consumed_->push_back(it.key());
    }
}

void ConfigReader::Error(std::string message)
{
    errors_.push_back({file_, pointer_, std::move(message)});
}

std::string ConfigReader::Pointer() const
{
    return pointer_;
}

std::string ConfigReader::EscapePointerToken(std::string_view token)
{
    std::string escaped;
    escaped.reserve(token.size());
    for (char c : token) {
        // Working on single characters keeps an inserted '~' from being escaped again: "a/b~c"
        // becomes "a~1b~0c".
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string_view ConfigReader::TakeName(std::string_view& names)
{
    // "MinLv, Name" yields "MinLv" and leaves " Name"; with no comma left, the rest is taken and
    // the list becomes empty.
    const std::size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

void ConfigReader::ReadInt(const Json& json, int& value)
{
    if (json.is_number_integer()) {
        const auto wide = json.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            Error("integer out of range");
            return;
        }
        value = static_cast<int>(wide);
        return;
    }
    Error("expected an integer");
}

void ConfigReader::ReadFloat(const Json& json, float& value)
{
    if (!json.is_number()) {
        Error("expected a number");
        return;
    }
    const double wide = json.get<double>();
    // Checked as a double, before narrowing: 1e39 is finite here but too large for a float.
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
        Error("number out of range");
        return;
    }
    value = static_cast<float>(wide);
}

void ConfigReader::ReadBool(const Json& json, bool& value)
{
    if (!json.is_boolean()) {
        Error("expected true or false");
        return;
    }
    value = json.get<bool>();
}

void ConfigReader::ReadString(const Json& json, std::string& value)
{
    // Null is accepted as an empty string and replaces the default.
    if (json.is_null()) {
        value.clear();
        return;
    }
    if (!json.is_string()) {
        Error("expected a string");
        return;
    }
    value = json.get<std::string>();
}

void ConfigReader::CheckUnknownMembers(const Json& json, const std::vector<std::string>& consumed)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(consumed.begin(), consumed.end(), it.key()) == consumed.end()) {
            // Makes the fault point at the unknown member rather than at its parent object.
            Scope scope(*this, it.key());
            Error("unknown field");
        }
    }
}

} // namespace Halvek::Config
