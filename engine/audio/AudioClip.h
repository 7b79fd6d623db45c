#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine {

// A sound loaded from a file: WAV always, OGG when SDL_mixer was built with it. Its length is known at
// load, without a sound device, so that play heads behave the same with or without one. The samples
// for the real device are decoded when the clip is first played there.
class AudioClip {
public:
    // Null (and logged with the path) when the file is missing or not a sound the mixer reads.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path);
    // A clip with a length and no samples, for headless use and tests.
    static std::shared_ptr<AudioClip> Silent(std::string name, float lengthSeconds);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    const std::filesystem::path& Path() const { return path_; }

    // The decoded samples for the open SDL_mixer device; null when they cannot be decoded.
    Mix_Chunk* Chunk();
    // Frees the decoded samples; the next play on a device decodes them again.
    void ReleaseChunk();

private:
    AudioClip() = default;

    std::string name_;
    std::filesystem::path path_;
    float length_ = 0.f;
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};

} // namespace Engine
