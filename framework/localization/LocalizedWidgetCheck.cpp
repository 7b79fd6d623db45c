/*
 * Checks, without running the game, that enabled localized widgets in UI templates have keys their
 * dictionaries can answer. It first builds a table of texts per language from the asset catalog,
 * then walks the object tree of each template under "UI/" and looks up each widget's key in every
 * table. For images the text found must also name a picture on disk. Findings are appended to the
 * caller's error list with a file and a position, and nothing is changed.
 */
#include "framework/localization/LocalizedWidgetCheck.h"

#include "engine/io/JsonFile.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizationXml.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace Corvale::Framework::Runtime {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

// Per language, the texts the service would hold after loading that language's dictionaries: the assets
// are read in catalog order and, as the service does, a dictionary stops at a key already held or at a
// value that does not unescape (that one CheckLocalization reports).
std::map<Language, Table> LoadTables(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    std::map<Language, Table> tables;
    for (const Engine::AssetEntry* entry : context.catalog.WithLabels({"LocalizationXml"})) {
        if (entry->address != "LocalizationSceneDictionary" && entry->address != "LocalizationScriptDictionary") continue;
        std::ifstream in(context.contentDir / entry->file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        // One file can serve several languages: its text is read once and parsed again for each
        // label that names a language.
        for (const std::string& label : entry->labels) {
            const std::optional<Language> language = ParseLanguage(label);
            if (!language || *language == Language::Unspecified) continue;
            // Creates the table even if parsing then fails, so a language whose only dictionary is
            // malformed still counts, and widget keys are reported as absent from it.
            Table& table = tables[*language];
            std::vector<std::pair<std::string, std::string>> pairs;
            // A returned string is an error, so true here means the text could not be read as a
            // dictionary.
            if (LocalizationXml::ReadPairs(text, *language, pairs)) continue;
            for (const auto& [key, value] : pairs) {
                if (table.count(key)) {
                    errors.push_back({entry->file, "String " + key,
                                      "the " + label + " key is already loaded: the rest of " + entry->address + " is not read"});
                    // With keys A, B, A, C only A and B are held; a widget using C is then
                    // reported as well, which matches what would be loaded.
                    break;
                }
                // A value without a backslash would come out of RegexUnescape unchanged, so it is
                // taken as it is.
                std::optional<std::string> unescaped = value.find('\\') == std::string::npos ? value : RegexUnescape(value);
                if (!unescaped) break;
                table.emplace(key, std::move(*unescaped));
            }
        }
    }
    return tables;
}

// A picture name resolved as the sprite library resolves it below the content folder.
bool NamesPicture(const Engine::ContentContext& context, const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path relative(name);
    // Keeps the lookup below the content folder. Two dots in a row anywhere in the name are
    // refused, even inside a file name.
    if (name.empty() || relative.is_absolute() || name.find("..") != std::string::npos) return false;
    std::error_code ec;
    // For "hud/coin" this tries hud/coin, hud/coin.png, Sprites/hud/coin and Sprites/hud/coin.png.
    // concat appends to the name without replacing an extension, so "icon.v2" becomes
    // "icon.v2.png".
    for (const fs::path& candidate : {relative, fs::path(relative).concat(".png"), fs::path("Sprites") / relative,
                                      (fs::path("Sprites") / relative).concat(".png")}) {
        // With an error code passed in, a path that cannot be examined counts as no picture
        // instead of throwing.
        if (fs::is_regular_file(context.contentDir / candidate, ec)) return true;
    }
    return false;
}

// Holds only references, so it must not outlive the file name, tables and error list it is given.
struct WidgetWalk {
    const Engine::ContentContext& context;
    const std::map<Language, Table>& tables;
    const std::string& file;
    std::vector<Engine::DataError>& errors;

    // Goes down the tree carrying two positions: the object path for people and the JSON pointer
    // for the error's location. The second component of the first child "Title" under a root
    // "Menu" gets "/Menu/Title" and "/children/0/components/1". An object without a string name
    // appears as "GameObject".
    void Object(const nlohmann::ordered_json& node, const std::string& objectPath, const std::string& pointer)
    {
        if (!node.is_object()) return;
        const auto name = node.find("name");
        const std::string path =
            objectPath + "/" + (name != node.end() && name->is_string() ? name->get<std::string>() : "GameObject");
        const auto components = node.find("components");
        if (components != node.end() && components->is_array()) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                Component((*components)[i], path, pointer + "/components/" + std::to_string(i));
            }
        }
        const auto children = node.find("children");
        if (children != node.end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i)
                Object((*children)[i], path, pointer + "/children/" + std::to_string(i));
        }
    }

    // Reports at most one problem per language for a widget, or a single one when it has no key or
    // there are no tables.
    void Component(const nlohmann::ordered_json& component, const std::string& path, const std::string& pointer)
    {
        if (!component.is_object()) return;
        const std::string type = component.value("type", std::string());
        const bool image = type == "LocalizedImage";
        if (type != "LocalizedText" && !image) return;
        // A switched-off widget keeps what the template shows; a wrong kind of value the template check reports.
        const auto enabled = component.find(image ? "enableImage" : "enableText");
        // Only an explicit false skips the widget; an absent field means enabled, as in the
        // widgets' own defaults.
        if (enabled != component.end() && enabled->is_boolean() && !enabled->get<bool>()) return;
        const auto keyField = component.find("localizationKey");
        // A key that is not a string is treated like a missing one.
        const std::string key =
            keyField != component.end() && keyField->is_string() ? keyField->get<std::string>() : std::string();
        if (key.empty()) {
            errors.push_back(
                {file, pointer,
                 path + ": " + type + " has no localizationKey; the one made from where the template lands is in no dictionary"});
            return;
        }
        // Without this case the loop below would run zero times and the widget would pass
        // unreported.
        if (tables.empty()) {
            errors.push_back({file, pointer, path + ": " + type + " key \"" + key + "\" is in no dictionary"});
            return;
        }
        // Each language is judged separately: a key present in one of three tables yields two
        // errors.
        for (const auto& [language, table] : tables) {
            const auto found = table.find(key);
            const std::string languageName(LanguageName(language));
            if (found == table.end()) {
                errors.push_back(
                    {file, pointer, path + ": " + type + " key \"" + key + "\" is in no " + languageName + " dictionary"});
            } else if (image && !NamesPicture(context, found->second)) {
                errors.push_back({file, pointer,
                                  path + ": " + type + " key \"" + key + "\" gives \"" + found->second + "\" in " + languageName +
                                      ", which names no picture"});
            }
        }
    }
};

} // namespace

// The tables are built once and shared by all templates, so dictionary errors come before widget
// errors in the list.
void CheckLocalizedWidgets(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    const std::map<Language, Table> tables = LoadTables(context, errors);
    for (const auto& path : context.FilesWithExtension(".json")) {
        const std::string name = context.Name(path);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; "Old/UI/a.json" is skipped.
        if (name.rfind("UI/", 0) != 0) continue;
        Engine::JsonFile json = Engine::JsonFile::Load(path, name);
        if (!json.Ok()) continue; // the syntax check reports it
        WidgetWalk{context, tables, name, errors}.Object(json.root, "", "");
    }
}

} // namespace Corvale::Framework::Runtime
