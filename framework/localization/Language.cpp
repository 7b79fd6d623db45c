/*
 * Converts languages to and from their member names and reads platform locale tags. The name table
 * is indexed by the enum's value, which serves both LanguageName and ParseLanguage.
 * LanguageFromLocale normalizes the tag, splits it into language and region, settles the languages
 * where the region matters, and looks the rest up by code.
 */
#include "framework/localization/Language.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Corvale::Framework::Runtime {

namespace {

// The order must match the enum in Language.h, since the index is the value. Extra names fail to
// compile, but too few would leave empty entries at the end, so a new language needs its member,
// its name here and a higher kLanguageCount.
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "Unspecified",
    "Afrikaans",
    "Albanian",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "ChineseSimplified",
    "ChineseTraditional",
    "ClassicalChinese",
    "Cantonese",
    "Croatian",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "Georgian",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Macedonian",
    "Malayalam",
    "Norwegian",
    "Persian",
    "Polish",
    "PortugueseBrazil",
    "PortuguesePortugal",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "SerbianCyrillic",
    "SerbianLatin",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
};

} // namespace

std::string_view LanguageName(Language language)
{
    // A negative value turns into a very large index, so the one upper check covers both ends.
    const auto index = static_cast<std::size_t>(language);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<Language> ParseLanguage(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact, case included: "English" is found, "english" is not. "Unspecified"
        // is a valid name and gives a value, unlike an unknown text.
        if (kNames[i] == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

Language LanguageFromLocale(std::string_view locale)
{
    std::string tag;
    for (char c : locale) {
        // The encoding and modifier are cut off and the rest is brought to one form: "en_US.UTF-8"
        // becomes "en_us", then "en" and "us".
        if (c == '.' || c == '@') break;
        tag.push_back(c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const std::string lang = tag.substr(0, tag.find('_'));
    const std::string region = tag.find('_') == std::string::npos ? "" : tag.substr(tag.find('_') + 1);
    if (lang == "zh") {
        // "zh-TW" gives region "tw" and so Traditional; a bare "zh" or "zh_CN" gives Simplified.
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return Language::ChineseTraditional;
        return Language::ChineseSimplified;
    }
    if (lang == "pt") return region == "br" ? Language::PortugueseBrazil : Language::PortuguesePortugal;
    if (lang == "sr") return region == "latn" ? Language::SerbianLatin : Language::SerbianCyrillic;
    static const std::pair<const char*, Language> codes[] = {
        {"af", Language::Afrikaans},  {"sq", Language::Albanian},   {"ar", Language::Arabic},        {"eu", Language::Basque},
        {"be", Language::Belarusian}, {"bg", Language::Bulgarian},  {"ca", Language::Catalan},       {"yue", Language::Cantonese},
        {"hr", Language::Croatian},   {"cs", Language::Czech},      {"da", Language::Danish},        {"nl", Language::Dutch},
        {"en", Language::English},    {"et", Language::Estonian},   {"fo", Language::Faroese},       {"fi", Language::Finnish},
        {"fr", Language::French},     {"ka", Language::Georgian},   {"de", Language::German},        {"el", Language::Greek},
        {"he", Language::Hebrew},     {"hu", Language::Hungarian},  {"is", Language::Icelandic},     {"id", Language::Indonesian},
        {"it", Language::Italian},    {"ja", Language::Japanese},   {"ko", Language::Korean},        {"lv", Language::Latvian},
        {"lt", Language::Lithuanian}, {"mk", Language::Macedonian}, {"ml", Language::Malayalam},     {"nb", Language::Norwegian},
        {"nn", Language::Norwegian},  {"no", Language::Norwegian},  {"fa", Language::Persian},       {"pl", Language::Polish},
        {"ro", Language::Romanian},   {"ru", Language::Russian},    {"sh", Language::SerboCroatian}, {"sk", Language::Slovak},
        {"sl", Language::Slovenian},  {"es", Language::Spanish},    {"sv", Language::Swedish},       {"th", Language::Thai},
        {"tr", Language::Turkish},    {"uk", Language::Ukrainian},  {"vi", Language::Vietnamese},
    };
    // Whole codes are compared, not prefixes, so "yue" needs its own row and a tag such as "C"
    // ends as Unspecified.
    for (const auto& [code, language] : codes) {
        if (lang == code) return language;
    }
    return Language::Unspecified;
}

} // namespace Corvale::Framework::Runtime
