/*
 * Parses dictionary XML into key and value pairs, keeps them as an ordered, editable dictionary
 * and writes that dictionary back as XML. Parsing collects the pairs in full before the dictionary
 * is touched. Entries live in a vector that gives the order, while a map from key to vector
 * position gives the lookup; the two must grow together. Values are stored exactly as the XML
 * holds them, and turning backslash sequences into characters is a separate step left to the
 * caller.
 */
#include "framework/localization/LocalizationXml.h"

#include "engine/core/Utf16.h"

#include <pugixml.hpp>

#include <cctype>
#include <sstream>

namespace Corvale::Framework::Runtime {

namespace {

// Accepts both cases; -1 marks a character that is not a hex digit, which 0 could not do.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes an unsigned char because std::isalnum is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
bool IsWordChar(unsigned char c)
{
    return std::isalnum(c) || c == '_';
}

} // namespace

// Scans once, with `i` resting on the last character consumed at the end of each round so that the
// loop's ++i moves to the next. Inside the switch, `continue` finishes an escape, while `break`
// passes the character on to the octal and literal cases below. On failure the partial output is
// dropped, and `error` may be null.
std::optional<std::string> RegexUnescape(std::string_view value, std::string* error)
{
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= value.size()) return fail("Illegal \\ at end of pattern.");
        const char e = value[i];
        switch (e) {
        case 'n': out.push_back('\n'); continue;
        case 't': out.push_back('\t'); continue;
        case 'r': out.push_back('\r'); continue;
        case 'f': out.push_back('\f'); continue;
        case 'v': out.push_back('\v'); continue;
        case 'a': out.push_back('\a'); continue;
        case 'b': out.push_back('\b'); continue;
        case 'e': out.push_back('\x1B'); continue;
        case 'x':
        case 'u': {
            const int digits = e == 'x' ? 2 : 4;
            char32_t cp = 0;
            for (int d = 0; d < digits; ++d) {
                // Looks one character ahead, so `i` ends on the last digit. For \x41 the digits
                // give 4 * 16 + 1 = 65, the letter A; \x4 at the end of the text fails.
                const int h = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
                if (h < 0) return fail("Insufficient hexadecimal digits.");
                cp = cp * 16 + static_cast<char32_t>(h);
                ++i;
            }
            Engine::AppendUtf8(out, cp);
            continue;
        }
        case 'c': {
            if (++i >= value.size()) return fail("Missing control character.");
            char x = value[i];
            if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
            // Control codes are the distance from '@' (64): \cA gives 65 - 64 = 1, and \cj is
            // first raised to J and gives 10, a newline. The accepted characters run from '@' (0)
            // to '_' (31).
            const int code = x - '@';
            if (code < 0 || code >= 32) return fail("Unrecognized control character.");
            out.push_back(static_cast<char>(code));
            continue;
        }
        default: break;
        }
        if (e >= '0' && e <= '7') {
            int code = 0;
            // Starts on the first digit, already in `e`, and takes three at most, so \1012 is the
            // letter A (64 + 1 = 65) followed by a plain 2. The loop stops one past the last
            // digit, which is why `i` is stepped back afterwards.
            for (int d = 0; d < 3 && i < value.size() && value[i] >= '0' && value[i] <= '7'; ++d, ++i)
                code = code * 8 + (value[i] - '0');
            --i;
            // Three octal digits can exceed a byte; only the low eight bits count, so \777 (511)
            // becomes 255.
            Engine::AppendUtf8(out, static_cast<char32_t>(code & 0xFF));
            continue;
        }
        // Letters not handled above, the digits 8 and 9 and the underscore end here as errors;
        // punctuation falls through and is copied without its backslash.
        if (IsWordChar(static_cast<unsigned char>(e))) return fail(std::string("Unrecognized escape sequence \\") + e + ".");
        out.push_back(e);
    }
    return out;
}

// An empty result means success and a string is the reason for failure, so a caller testing it as
// true is testing for an error. A well-formed text with no Dictionary for the language succeeds
// with no pairs.
std::optional<std::string> LocalizationXml::ReadPairs(std::string_view xml, Language language,
                                                      std::vector<std::pair<std::string, std::string>>& pairs)
{
    pairs.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) return std::string("malformed XML: ") + parsed.description();
    const pugi::xml_node root = document.child("Dictionaries");
    if (!root) return std::string("no Dictionaries element");
    std::vector<std::pair<std::string, std::string>> read;
    for (const pugi::xml_node dictionary : root.children("Dictionary")) {
        const pugi::xml_attribute name = dictionary.attribute("Language");
        if (!name) return std::string("a Dictionary without Language");
        // Skipped before its entries are looked at, so a String lacking Key or Value in another
        // language's Dictionary does not fail this one.
        if (name.value() != LanguageName(language)) continue;
        for (const pugi::xml_node entry : dictionary.children("String")) {
            const pugi::xml_attribute key = entry.attribute("Key");
            const pugi::xml_attribute value = entry.attribute("Value");
            if (!key || !value) return std::string("a String without Key or Value");
            read.emplace_back(key.value(), value.value());
        }
    }
    pairs = std::move(read);
    return std::nullopt;
}

std::optional<std::string> LocalizationXml::ParseLocalizationXml(std::string_view xml)
{
    // Read whole before anything is added, so a broken text adds nothing.
    std::vector<std::pair<std::string, std::string>> pairs;
    if (std::optional<std::string> error = ReadPairs(xml, DictionaryLanguage, pairs)) return error;
    for (const auto& [key, value] : pairs) {
        if (Value* added = Add(key, value)) added->Status = Status::NewAdd;
    }
    return std::nullopt;
}

// The pointer goes into the entry vector and may dangle once another key is added.
const LocalizationXml::Value* LocalizationXml::TryGetValue(const std::string& key) const
{
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool LocalizationXml::TryGetString(const std::string& key, std::string& value) const
{
    const Value* found = TryGetValue(key);
    value = found ? found->Content : std::string();
    return found != nullptr;
}

LocalizationXml::Value* LocalizationXml::Add(const std::string& key, const std::string& value)
{
    if (ContainsKey(key)) return nullptr;
    // The current size is the position the new entry is about to take, so this must come before
    // the push. Entries are never removed or reordered, which keeps stored positions valid.
    index_[key] = entries_.size();
    entries_.push_back({key, Value{value, Status::NewAdd, {}}});
    return &entries_.back().second;
}

void LocalizationXml::Append(const std::string& key, const std::string& value)
{
    auto it = index_.find(key);
    if (it == index_.end()) {
        Add(key, value);
        return;
    }
    Value& existing = entries_[it->second].second;
    // Compared before the content is overwritten; setting the same text again leaves the status
    // alone.
    if (existing.Content != value) existing.Status = Status::Modify;
    existing.Content = value;
}

// Keys already present keep their own text, unlike the key and value form. Only the text is taken
// over: added entries start as NewAdd without a correction note.
void LocalizationXml::Append(const LocalizationXml& dictionary)
{
    for (const auto& [key, value] : dictionary.entries_) {
        if (!ContainsKey(key)) Add(key, value.Content);
    }
}

void LocalizationXml::Replace(const std::string& key, const std::string& value)
{
    if (ContainsKey(key)) Append(key, value);
}

std::string LocalizationXml::GenerateLocalizationXml() const
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node dictionary = document.append_child("Dictionaries").append_child("Dictionary");
    // The std::string copy supplies the terminating zero that c_str() needs; pugixml copies the
    // text, so the temporary may end here.
    dictionary.append_attribute("Language") = std::string(LanguageName(DictionaryLanguage)).c_str();
    // Status and correction note are not written, so they do not survive a save and reload.
    for (const auto& [key, value] : entries_) {
        pugi::xml_node entry = dictionary.append_child("String");
        entry.append_attribute("Key") = key.c_str();
        entry.append_attribute("Value") = value.Content.c_str();
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

} // namespace Corvale::Framework::Runtime
