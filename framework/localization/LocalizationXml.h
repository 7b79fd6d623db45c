#pragma once

#include "framework/localization/Language.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {

// Turns the backslash sequences of a dictionary value into the characters they name, by the escape
// rules of regular expressions: \n \t \r \f \v \a \b \e \\, \xHH, \uHHHH, \cX and octal \ooo; any
// other non-letter after a backslash stands for itself. nullopt, with the reason, for an unknown letter
// escape, a short hex escape or a backslash at the end.
std::optional<std::string> RegexUnescape(std::string_view value, std::string* error = nullptr);

// One language's dictionary as the authoring tools see it: keys in insertion order, each with its text,
// an editing status and a correction note.
class LocalizationXml {
public:
    enum class Status { None, NewAdd, Modify };
    struct Value {
        std::string Content;
        LocalizationXml::Status Status = LocalizationXml::Status::None;
        std::string TextCorrection;
        std::string Comment() const { return TextCorrection.empty() ? std::string() : "校准：" + TextCorrection; }
    };

    explicit LocalizationXml(Language language) : DictionaryLanguage(language) {}
    const Language DictionaryLanguage;

    // The Key and Value of every String of `language`'s Dictionary elements, in document order and with
    // repeated keys kept. A malformed text gives no pairs and the reason.
    static std::optional<std::string> ReadPairs(std::string_view xml, Language language,
                                                std::vector<std::pair<std::string, std::string>>& pairs);

    // Reads the pairs of this language's Dictionary elements (the first occurrence of a key wins). A
    // malformed text adds nothing; the reason comes back.
    std::optional<std::string> ParseLocalizationXml(std::string_view xml);

    bool ContainsKey(const std::string& key) const { return index_.count(key) != 0; }
    const Value* TryGetValue(const std::string& key) const;
    // Empty text and false when missing.
    bool TryGetString(const std::string& key, std::string& value) const;
    // A new key only; null for a key already present.
    Value* Add(const std::string& key, const std::string& value);
    // A new key, or new content for an existing one (Modify when it differs).
    void Append(const std::string& key, const std::string& value);
    void Append(const LocalizationXml& dictionary);
    // Only for an existing key.
    void Replace(const std::string& key, const std::string& value);
    std::string GenerateLocalizationXml() const;

    // Keys and values in insertion order.
    const std::vector<std::pair<std::string, Value>>& KeyValue() const { return entries_; }

private:
    std::vector<std::pair<std::string, Value>> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

} // namespace Corvale::Framework::Runtime
