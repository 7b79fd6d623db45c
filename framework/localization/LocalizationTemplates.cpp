/*
 * Registers two component types with the template system, each through a table of plain fields
 * plus a hand-written reader and writer for the language fields. The readers share helpers that
 * report a bad language or record to the context and carry on with the rest. The writers leave out
 * an unset language and an empty record list; since the readers leave absent fields alone, both
 * come back as the defaults they were.
 */
#include "framework/localization/LocalizationTemplates.h"

#include "framework/localization/ComponentCodec.h"
#include "framework/localization/LocalizedImage.h"
#include "framework/localization/LocalizedText.h"

#include <initializer_list>
#include <utility>

namespace Corvale::Framework::Runtime {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Binding a braced list to a namespace-scope initializer_list keeps its backing array alive as
// long as the list itself, so the table can be used whenever registration runs.
const std::initializer_list<std::pair<const char*, Engine::TextAnchor>> kAnchors = {
    {"UpperLeft", Engine::TextAnchor::UpperLeft},       {"UpperCenter", Engine::TextAnchor::UpperCenter},
    {"UpperRight", Engine::TextAnchor::UpperRight},     {"MiddleLeft", Engine::TextAnchor::MiddleLeft},
    {"MiddleCenter", Engine::TextAnchor::MiddleCenter}, {"MiddleRight", Engine::TextAnchor::MiddleRight},
    {"LowerLeft", Engine::TextAnchor::LowerLeft},       {"LowerCenter", Engine::TextAnchor::LowerCenter},
    {"LowerRight", Engine::TextAnchor::LowerRight}};

// Gives false only for a value that is present but unusable, and then leaves `out` as it was. An
// absent field counts as success, so a record without a language stays Unspecified and is still
// kept. A value of the wrong kind and an unknown name produce the same error.
bool ReadLanguage(const json& j, const char* field, Language& out, Engine::TemplateContext& context)
{
    auto it = j.find(field);
    if (it == j.end()) return true;
    const std::optional<Language> parsed = it->is_string() ? ParseLanguage(it->get<std::string>()) : std::nullopt;
    if (!parsed) {
        context.Error(field, "is not a language name");
        return false;
    }
    out = *parsed;
    return true;
}

// "localizationData": a list of records, one per language; a bad record is reported and left out.
template <class Data, class ReadRecord>
void ReadLocalizationData(const json& j, std::vector<Data>& out, Engine::TemplateContext& context, ReadRecord readRecord)
{
    auto it = j.find("localizationData");
    if (it == j.end()) return;
    if (!it->is_array()) {
        context.Error("localizationData", "must be a list");
        return;
    }
    // Cleared only once the value is known to be a list: a value of another kind leaves the
    // existing records in place, while an empty list removes them.
    out.clear();
    for (const json& record : *it) {
        // Made anew for each record, so a field missing from one record gets its default and not
        // the value of the record before.
        Data data;
        if (!record.is_object()) {
            context.Error("localizationData", "holds an entry that is not an object");
            continue;
        }
        // The language is read first and && stops on failure, so a record with a bad language is
        // reported once and its other fields are not looked at.
        if (ReadLanguage(record, "language", data.Language, context) && readRecord(record, data)) out.push_back(data);
    }
}

} // namespace

void RegisterLocalizationTemplateComponents()
{
    // The two names listed here are the ones the reader and writer lambdas handle; the field table
    // does not mention them. A further hand-read field needs its name here and code in both
    // lambdas.
    RegisterComponentWithExtras<LocalizedText>(
        "LocalizedText", {"selectDisplayLanguage", "localizationData"},
        [](auto& f) {
        f.Field("color", &Engine::Graphic::color);
        f.Field("raycastTarget", &Engine::Graphic::raycastTarget);
        f.Field("text", &Engine::TextGraphic::text);
        f.Field("fontSize", &Engine::TextGraphic::fontSize);
        f.Field("bold", &Engine::TextGraphic::bold);
        f.Enum("alignment", &Engine::TextGraphic::alignment, kAnchors);
        f.Field("lineSpacing", &Engine::TextGraphic::lineSpacing);
        f.Enum("horizontalOverflow", &Engine::TextGraphic::horizontalOverflow,
               {{"Wrap", Engine::HorizontalWrapMode::Wrap}, {"Overflow", Engine::HorizontalWrapMode::Overflow}});
        f.Enum("verticalOverflow", &Engine::TextGraphic::verticalOverflow,
               {{"Truncate", Engine::VerticalWrapMode::Truncate}, {"Overflow", Engine::VerticalWrapMode::Overflow}});
        f.Field("richText", &LocalizedText::richText);
        f.Field("enableText", &LocalizedText::EnableText);
        f.Field("localizationKey", &LocalizedText::LocalizationKey);
        },
        [](LocalizedText& t, const json& j, Engine::TemplateContext& context) {
        // The result is ignored on purpose of flow: after a bad name the old language stays and
        // the records are still read.
        ReadLanguage(j, "selectDisplayLanguage", t.m_SelectDisplayLanguage, context);
        ReadLocalizationData(j, t.LocalizationData, context, [&context](const json& record, LocalizedText::TextData& data) {
            // Asking for json instead of bool or int makes value() hand back whatever is there
            // without a conversion that could throw, so the kinds can be checked below. A fontSize
            // of 22 passes, 22.5 is reported and the record dropped, and an absent one counts as
            // 0.
            const json enable = record.value("enableFontSize", json(false));
            const json size = record.value("fontSize", json(0));
            if (!enable.is_boolean() || !size.is_number_integer()) {
                context.Error("localizationData", "enableFontSize must be true or false and fontSize a whole number");
                return false;
            }
            data.EnableFontSize = enable.get<bool>();
            data.FontSize = size.get<int>();
            return true;
        });
    },
        [](const LocalizedText& t, ordered_json& j) {
        if (t.m_SelectDisplayLanguage != Language::Unspecified)
            j["selectDisplayLanguage"] = std::string(LanguageName(t.m_SelectDisplayLanguage));
        if (t.LocalizationData.empty()) return;
        ordered_json list = ordered_json::array();
        for (const auto& data : t.LocalizationData) {
            // A braced list whose items are all pairs starting with a string becomes a JSON
            // object, so each push adds one record object to the array.
            list.push_back({{"language", std::string(LanguageName(data.Language))},
                            {"enableFontSize", data.EnableFontSize},
                            {"fontSize", data.FontSize}});
        }
        j["localizationData"] = list;
        });

    RegisterComponentWithExtras<LocalizedImage>(
        "LocalizedImage", {"selectDisplayLanguage", "localizationData"},
        [](auto& f) {
        f.Field("enableImage", &LocalizedImage::EnableImage);
        f.Field("localizationKey", &LocalizedImage::LocalizationKey);
        },
        [](LocalizedImage& image, const json& j, Engine::TemplateContext& context) {
        ReadLanguage(j, "selectDisplayLanguage", image.m_SelectDisplayLanguage, context);
        ReadLocalizationData(j, image.LocalizationData, context, [&context](const json& record, LocalizedImage::ImageData& data) {
            auto it = record.find("color");
            // An absent color keeps the default white; only a color that is present and fails to
            // decode drops the record.
            if (it != record.end() && !Engine::TemplateDecode(*it, data.Color)) {
                context.Error("localizationData", "color has the wrong kind of value");
                return false;
            }
            return true;
        });
    },
        [](const LocalizedImage& image, ordered_json& j) {
        if (image.m_SelectDisplayLanguage != Language::Unspecified)
            j["selectDisplayLanguage"] = std::string(LanguageName(image.m_SelectDisplayLanguage));
        if (image.LocalizationData.empty()) return;
        ordered_json list = ordered_json::array();
        for (const auto& data : image.LocalizationData) {
            list.push_back(
                {{"language", std::string(LanguageName(data.Language))}, {"color", Engine::TemplateEncode(data.Color)}});
        }
        j["localizationData"] = list;
        });
}

} // namespace Corvale::Framework::Runtime
