#pragma once

#include <optional>
#include <string_view>

namespace Corvale::Framework::Runtime {

// Display languages, stored by member name ("ChineseSimplified").
enum class Language : int {
    Unspecified,
    Afrikaans,
    Albanian,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    ClassicalChinese,
    Cantonese,
    Croatian,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    Georgian,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Macedonian,
    Malayalam,
    Norwegian,
    Persian,
    Polish,
    PortugueseBrazil,
    PortuguesePortugal,
    Romanian,
    Russian,
    SerboCroatian,
    SerbianCyrillic,
    SerbianLatin,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

constexpr int kLanguageCount = 53;

// The member name; empty text for a value outside the enumeration.
std::string_view LanguageName(Language language);
std::optional<Language> ParseLanguage(std::string_view name);
// A locale tag of the platform ("zh", "zh_TW", "pt-BR", "en_US.UTF-8") as a language; Unspecified when
// the platform's language has no member.
Language LanguageFromLocale(std::string_view locale);

} // namespace Corvale::Framework::Runtime
