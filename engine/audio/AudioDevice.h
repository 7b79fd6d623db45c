#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
struct MixerLibrary;

// Where sources send their sound. Play heads, ends and loops are kept by the sources on frame time, so
// every device gives the same `isPlaying` and end times; a device only makes (or does not make) sound.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    // Starts a voice; a handle, or -1 when the device cannot play it.
    virtual int Play(AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

// A device without sound, for headless runs and tests. It remembers what it was asked, for tests.
class NullAudioDevice final : public AudioDevice {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1.f;
        bool playing = true;
        bool paused = false;
    };

    std::string Name() const override { return "null"; }
    int Play(AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;

    const std::vector<Voice>& Voices() const { return voices_; }

private:
    Voice* Find(int voice);
    std::vector<Voice> voices_;
};

// Stands in while the sound device is still being probed: it hands out voices and makes no sound. The
// sources keep their own play state, so when the device is decided the system starts every voice still
// playing there (AudioSystem).
class PendingAudioDevice final : public AudioDevice {
public:
    std::string Name() const override { return "pending"; }
    int Play(AudioClip&, bool, float) override { return static_cast<int>(next_++ & 0x7FFFFFFFu); }
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetVolume(int, float) override {}

private:
    unsigned next_ = 0;
};

// SDL_mixer on the machine's sound device.
class SdlAudioDevice final : public AudioDevice {
public:
    // Null when no sound device can be opened. Safe on a worker thread while the main thread draws; it
    // loads the mixer library on first use (the game does not link it, so runs without sound never load
    // it nor the decoders it pulls in).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    std::string Name() const override { return "sdl"; }
    int Play(AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;

private:
    explicit SdlAudioDevice(const MixerLibrary& mix) : mix_(mix) {}
    // A voice is a mixer channel and the channel's use count when it started, so that a handle never
    // reaches a sound that took the channel over after its own ended.
    int Channel(int voice) const;

    static constexpr int kChannels = 32;
    const MixerLibrary& mix_;
    std::vector<int> uses_ = std::vector<int>(kChannels, 0);
};

} // namespace Engine
