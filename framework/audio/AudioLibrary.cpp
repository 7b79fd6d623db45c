/*
 * Turns library JSON into groups of clip objects and maps numeric ids to clips and back. The
 * loaders set up by RegisterLoaders run FromJson for a library and read the sound file for a clip;
 * afterwards Find resolves an id to a clip object, and LoadClip fetches that object's sound by its
 * address. A clip's position in the vectors is its id, so parsing keeps a slot for null or
 * malformed entries instead of closing the gap. The m_Id field is stored as read but takes no part
 * in these lookups.
 */
#include "framework/audio/AudioLibrary.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "framework/utility/Extension.h"

#include <filesystem>

namespace Corvale::Framework::Runtime {

std::string AudioClipObject::SafeName() const
{
    // stem drops the folders and the last extension before the name is reduced to alphanumerics.
    // ValidAudioId compares against this result, so callers there must pass the reduced name, not
    // the file name.
    return Extension::ConvertToAlphanumeric(std::filesystem::path(m_ReferenceAudioClip).stem().string());
}

Engine::AssetHandle<AudioClipAsset> AudioClipObject::LoadClip(
    Engine::Assets& assets, std::function<void(std::shared_ptr<Engine::AudioClip>)> onLoad) const
{
    Engine::AssetHandle<AudioClipAsset> handle = assets.Load<AudioClipAsset>(m_ReferenceAudioClip);
    // onLoad may be empty, and a load that ends without an asset reaches it as null, so callers
    // have one place to handle failure. The handle is also returned, which lets the caller see
    // whether the load is still pending and release it.
    handle.OnCompleted([onLoad = std::move(onLoad)](const Engine::AssetHandle<AudioClipAsset>& done) {
        std::shared_ptr<const AudioClipAsset> asset = done.Result();
        if (onLoad) onLoad(asset ? asset->clip : nullptr);
    });
    return handle;
}

const std::vector<std::shared_ptr<AudioGroup>>& AudioLibrary::GetAudioGroups(AudioGroupType audioGroupType) const
{
    return audioGroupType == AudioGroupType::Music ? m_MusicGroups : m_SoundGroups;
}

std::shared_ptr<AudioClipObject> AudioLibrary::Find(const std::vector<std::shared_ptr<AudioGroup>>& groups, int audioId,
                                                    const char* kind) const
{
    // C++ division truncates toward zero, as the ids expect: -5 is group 0, index -5.
    const int group = audioId / 1000;
    // Id 1013 is group 1, index 13. The remainder stays below 1000, so a group can address at most
    // 1000 clips. An id from -999 to -1 passes the group check as group 0 and is turned away by
    // the index check further down.
    const int index = audioId % 1000;
    if (group < 0 || group >= static_cast<int>(groups.size())) {
        Engine::Log::Error(Engine::Format("Invalid {0} group Id (AudioId:{1})", kind, audioId));
        return nullptr;
    }
    const std::shared_ptr<AudioGroup>& entry = groups[static_cast<std::size_t>(group)];
    if (!entry) {
        Engine::Log::Error(Engine::Format("Missing {0} group: (groupId:{1},audioId:{2})", kind, group, audioId));
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(entry->m_AudioClipObjects.size())) {
        Engine::Log::Error(Engine::Format("Invalid audio Id (AudioId:{0})", audioId));
        return nullptr;
    }
    return entry->m_AudioClipObjects[static_cast<std::size_t>(index)];
}

std::shared_ptr<AudioClipObject> AudioLibrary::LoadSoundClipObject(int audioId) const
{
    return Find(m_SoundGroups, audioId, "sound");
}

std::shared_ptr<AudioClipObject> AudioLibrary::LoadMusicClipObject(int audioId) const
{
    // The same texts as for sounds.
    return Find(m_MusicGroups, audioId, "sound");
}

int AudioLibrary::CalcAudioIds(const AudioClipObject* audioClipObject) const
{
    // Matches by pointer, not by address or m_Id, so an equal copy is not found, and a clip held
    // only by a music group gives -1. The first match wins: slot 4 of group 1 gives 1004. Null
    // groups are skipped but still count towards the group index.
    for (std::size_t g = 0; g < m_SoundGroups.size(); ++g) {
        if (!m_SoundGroups[g]) continue;
        const auto& clips = m_SoundGroups[g]->m_AudioClipObjects;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].get() == audioClipObject) return AudioIdFormula(static_cast<int>(g), static_cast<int>(i));
        }
    }
    return -1;
}

bool AudioLibrary::ValidAudioId(const std::string& audioName, int audioId, AudioGroupType audioGroupType) const
{
    // Refused before the casts below, which would wrap negative numbers to huge unsigned ones.
    // Unlike Find, this check logs nothing, so it suits ids that may well be stale.
    if (audioId < 0) return false;
    const auto& groups = GetAudioGroups(audioGroupType);
    const auto group = static_cast<std::size_t>(audioId / 1000);
    const auto index = static_cast<std::size_t>(audioId % 1000);
    if (group >= groups.size() || !groups[group] || index >= groups[group]->m_AudioClipObjects.size()) return false;
    const auto& clip = groups[group]->m_AudioClipObjects[index];
    return clip && clip->SafeName() == audioName;
}

std::shared_ptr<AudioLibrary> AudioLibrary::FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                                     std::vector<Engine::DataError>& errors)
{
    // Created before any check so the result is never null: a root that is not an object gives an
    // empty library with default fields, and the caller learns of it only through errors.
    auto library = std::make_shared<AudioLibrary>();
    if (!json.is_object()) {
        errors.push_back({file, "", "must be a JSON object"});
        return library;
    }
    Engine::JsonReader reader(file, errors);
    if (auto name = reader.String(json, "", "m_LibraryName", false)) library->m_LibraryName = *name;
    if (auto root = reader.String(json, "", "m_RootPath", false)) library->m_RootPath = *root;
    auto readGroups = [&](const char* key, std::vector<std::shared_ptr<AudioGroup>>& out) {
        const auto* groups = reader.Array(json, "", key, false);
        if (!groups) return;
        for (std::size_t g = 0; g < groups->size(); ++g) {
            const std::string pointer = Engine::JsonReader::Child(Engine::JsonReader::Child("", key), g);
            const auto& entry = (*groups)[g];
            if (entry.is_null()) {
                // The null holds the group's place. In [A, null, B] group B keeps index 2, so its
                // first clip stays id 2000; skipping the entry would move it to 1000.
                out.push_back(nullptr);
                continue;
            }
            if (!entry.is_object()) {
                reader.Error(pointer, "must be an object or null");
                out.push_back(nullptr);
                continue;
            }
            auto group = std::make_shared<AudioGroup>();
            if (auto name = reader.String(entry, pointer, "m_GroupName", false)) group->m_GroupName = *name;
            if (auto fold = reader.Boolean(entry, pointer, "m_IsFoldOut", false)) group->m_IsFoldOut = *fold;
            if (const auto* clips = reader.Array(entry, pointer, "m_AudioClipObjects", false)) {
                for (std::size_t i = 0; i < clips->size(); ++i) {
                    const std::string clipPointer =
                        Engine::JsonReader::Child(Engine::JsonReader::Child(pointer, "m_AudioClipObjects"), i);
                    const auto& c = (*clips)[i];
                    auto clip = std::make_shared<AudioClipObject>();
                    if (!c.is_object()) {
                        reader.Error(clipPointer, "must be an object");
                    } else {
                        if (auto id = reader.Integer(c, clipPointer, "m_Id", false)) clip->m_Id = static_cast<std::int32_t>(*id);
                        if (auto ref = reader.String(c, clipPointer, "m_ReferenceAudioClip")) clip->m_ReferenceAudioClip = *ref;
                    }
                    // Kept even when bad, so the ids of the clips after it stay where they are.
                    group->m_AudioClipObjects.push_back(std::move(clip));
                }
            }
            out.push_back(std::move(group));
        }
    };
    readGroups("m_SoundGroups", library->m_SoundGroups);
    readGroups("m_MusicGroups", library->m_MusicGroups);
    return library;
}

void AudioLibrary::RegisterLoaders(Engine::Assets& assets)
{
    assets.RegisterLoader<AudioLibrary>([](const Engine::AssetFile& file) {
        Engine::AssetLoad<AudioLibrary> load;
        Engine::JsonFile json = Engine::JsonFile::Parse(file.Text(), file.address);
        if (!json.Ok()) {
            load.error = json.error->ToString();
            return load;
        }
        std::vector<Engine::DataError> errors;
        load.asset = FromJson(json.root, file.address, errors);
        // Only text that does not parse fails the load. Errors in single entries are logged, and
        // the library is still delivered with what could be read.
        for (const Engine::DataError& e : errors) Engine::Log::Error(e.ToString());
        return load;
    });
    assets.RegisterLoader<AudioClipAsset>([](const Engine::AssetFile& file) {
        Engine::AssetLoad<AudioClipAsset> load;
        // Opens the sound through its path, where the library loader above works on the file's
        // text.
        std::shared_ptr<Engine::AudioClip> clip = Engine::AudioClip::LoadFile(file.path);
        if (!clip) {
            load.error = "not a sound: " + file.path.string();
            return load;
        }
        load.asset = std::make_shared<AudioClipAsset>(AudioClipAsset{std::move(clip)});
        return load;
    });
}

} // namespace Corvale::Framework::Runtime
