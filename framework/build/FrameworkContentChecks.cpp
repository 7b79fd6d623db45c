/*
 * Checks content files against what the runtime readers accept and adds the problems to the
 * caller's error list, without stopping at the first one. The audio and localization checks find
 * their files through the catalog, while the two build resources have fixed paths. The build
 * resources and the audio library go through their own FromJson, so the check and the loader agree
 * on the rules. A file that cannot be loaded ends the checks that depend on its contents, not the
 * others.
 */
#include "framework/build/FrameworkContentChecks.h"

#include "engine/io/JsonFile.h"
#include "engine/io/XmlFile.h"
#include "framework/audio/AudioLibrary.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/build/ChannelSetting.h"
#include "framework/localization/LocalizationXml.h"
#include "framework/localization/LocalizedWidgetCheck.h"

namespace Corvale::Framework::Runtime {

namespace {

// Reads one build resource through its own reader, so the check reports what loading it would.
template <typename Resource>
void CheckBuildResource(const Engine::ContentContext& context, const std::string& name, bool required,
                        std::vector<Engine::DataError>& errors)
{
    // The name serves both as the path below the content directory and as the file shown in
    // errors.
    const auto path = context.contentDir / name;
    if (!std::filesystem::exists(path)) {
        if (required) errors.push_back({name, "", "missing: the build configuration is required"});
        return;
    }
    Engine::JsonFile json = Engine::JsonFile::Load(path, name);
    if (!json.Ok()) {
        errors.push_back(*json.error);
        return;
    }
    (void)Resource::FromJson(json.root, name, errors);
}

} // namespace

void CheckBuildConfiguration(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    CheckBuildResource<CorvaleBuild::Runtime::BuildConfiguration>(context, "Resources/BuildConfiguration.json", true, errors);
    // The channel setting may be absent: its defaults stand in.
    CheckBuildResource<CorvaleBuild::Runtime::ChannelSetting>(context, "Resources/ChannelSetting.json", false, errors);
}

void CheckAudioLibrary(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    const Engine::AssetEntry* entry = context.catalog.Find("AudioLibrary");
    // No catalog entry means there is no audio library to check, which is not an error here.
    if (!entry) return;
    Engine::JsonFile json = Engine::JsonFile::Load(context.contentDir / entry->file, entry->file);
    if (!json.Ok()) {
        errors.push_back(*json.error);
        return;
    }
    std::shared_ptr<AudioLibrary> library = AudioLibrary::FromJson(json.root, entry->file, errors);
    for (AudioGroupType type : {AudioGroupType::Sound, AudioGroupType::Music}) {
        const auto& groups = library->GetAudioGroups(type);
        const std::string key = type == AudioGroupType::Sound ? "m_SoundGroups" : "m_MusicGroups";
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Empty slots are skipped without renumbering, so g stays the slot's index in the
            // error path.
            if (!groups[g]) continue;
            for (std::size_t i = 0; i < groups[g]->m_AudioClipObjects.size(); ++i) {
                const std::string& address = groups[g]->m_AudioClipObjects[i]->m_ReferenceAudioClip;
                if (!context.catalog.Find(address)) {
                    errors.push_back(
                        {entry->file,
                         Engine::JsonReader::Child(
                             Engine::JsonReader::Child(Engine::JsonReader::Child(Engine::JsonReader::Child("", key), g),
                                                       "m_AudioClipObjects"),
                             i),
                         "no catalog entry for the clip " + address});
                }
            }
        }
    }
}

void CheckLocalization(const Engine::ContentContext& context, std::vector<Engine::DataError>& errors)
{
    for (const Engine::AssetEntry* entry : context.catalog.WithLabels({"LocalizationXml"})) {
        Engine::XmlFile xml = Engine::XmlFile::Load(context.contentDir / entry->file, entry->file);
        if (!xml.Ok()) {
            errors.push_back(*xml.error);
            continue;
        }
        const pugi::xml_node root = xml.document->child("Dictionaries");
        if (!root) {
            errors.push_back({entry->file, "", "no Dictionaries element"});
            continue;
        }
        for (const pugi::xml_node dictionary : root.children("Dictionary")) {
            const std::string language = dictionary.attribute("Language").value();
            // An unknown language is reported, yet its strings are still checked, so one run shows
            // both kinds of problem.
            if (!ParseLanguage(language)) errors.push_back({entry->file, "", "unknown Language \"" + language + "\""});
            for (const pugi::xml_node s : dictionary.children("String")) {
                const std::string key = s.attribute("Key").value();
                // pugixml returns empty text for a missing attribute, so a missing Key and an
                // empty one are caught alike. For Value the attribute itself is tested, which lets
                // an empty translation pass.
                if (key.empty() || !s.attribute("Value")) {
                    errors.push_back({entry->file, "", "a String needs a Key and a Value"});
                    continue;
                }
                std::string why;
                // Unescaping is a trial run: the resulting text is dropped and the reason for a
                // failure is kept.
                if (!RegexUnescape(s.attribute("Value").value(), &why)) errors.push_back({entry->file, "String " + key, why});
            }
        }
    }
    // Outside the loop, so it runs once, whatever the dictionaries above reported.
    CheckLocalizedWidgets(context, errors);
}

} // namespace Corvale::Framework::Runtime
