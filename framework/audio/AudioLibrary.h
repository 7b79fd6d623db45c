#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

enum class AudioGroupType { Sound, Music };

// A clip asset as the asset system hands it out.
struct AudioClipAsset {
    std::shared_ptr<Engine::AudioClip> clip;
};

// One clip of the library: its id and the address of its clip asset.
class AudioClipObject {
public:
    std::int32_t m_Id = 0;
    std::string m_ReferenceAudioClip; // asset address

    // The asset's name as an identifier ("Audio/3-Fight Win.wav" gives "FightWin").
    std::string SafeName() const;
    // Starts loading the clip; onLoad gets the clip, or null, when the load completes.
    Engine::AssetHandle<AudioClipAsset> LoadClip(Engine::Assets& assets,
                                                 std::function<void(std::shared_ptr<Engine::AudioClip>)> onLoad) const;
};

struct AudioGroup {
    std::string m_GroupName;
    std::vector<std::shared_ptr<AudioClipObject>> m_AudioClipObjects;
    bool m_IsFoldOut = false;
};

// The audio library asset: sound groups and music groups of clip objects. An audio id is
// group index × 1000 + index within the group, counted within the list its operation names.
class AudioLibrary {
public:
    std::string m_LibraryName;
    std::string m_RootPath = "Assets/Audio";
    std::vector<std::shared_ptr<AudioGroup>> m_SoundGroups; // an entry may be null (a missing group)
    std::vector<std::shared_ptr<AudioGroup>> m_MusicGroups;

    std::shared_ptr<AudioClipObject> LoadSoundClipObject(int audioId) const;
    std::shared_ptr<AudioClipObject> LoadMusicClipObject(int audioId) const;
    const std::vector<std::shared_ptr<AudioGroup>>& GetAudioGroups(AudioGroupType audioGroupType) const;
    static int AudioIdFormula(int groupIndex, int audioIndex) { return groupIndex * 1000 + audioIndex; }
    // The id of a clip object among the sound groups, or -1.
    int CalcAudioIds(const AudioClipObject* audioClipObject) const;
    bool ValidAudioId(const std::string& audioName, int audioId, AudioGroupType audioGroupType) const;

    // Reads the library's JSON (fields as above; a group may be null); bad entries are reported and left
    // out.
    static std::shared_ptr<AudioLibrary> FromJson(const nlohmann::ordered_json& json, const std::string& file,
                                                  std::vector<Engine::DataError>& errors);
    // Teaches the asset system to load libraries and clips.
    static void RegisterLoaders(Engine::Assets& assets);

private:
    std::shared_ptr<AudioClipObject> Find(const std::vector<std::shared_ptr<AudioGroup>>& groups, int audioId,
                                          const char* kind) const;
};

} // namespace Corvale::Framework::Runtime
