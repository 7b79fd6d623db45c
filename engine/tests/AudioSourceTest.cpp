/*
 * Checks playback without sound hardware by putting a null device behind the audio system. The
 * tests start sources, step the app in fixed frames, and compare what the source reports with the
 * voice the device was given. The switch to the null device is static, so whoever turns it on must
 * turn it off again. The WAV test stands apart: it writes its own file and needs neither app nor
 * device.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Engine;

namespace {

// Expected times are frame counts times this: 10 frames are 0.5 s. Sums of it are not exact in
// floating point, hence the tolerances.
constexpr float kFrame = 0.05f;

void Put32(std::ofstream& out, std::uint32_t v)
{
    // Bytes go out in the machine's own order. WAV is little-endian, so this relies on a
    // little-endian host.
    out.write(reinterpret_cast<const char*>(&v), 4);
}
void Put16(std::ofstream& out, std::uint16_t v)
{
    out.write(reinterpret_cast<const char*>(&v), 2);
}

// A mono 16-bit PCM WAV of `frames` samples at `rate`.
std::filesystem::path WriteWav(const std::string& name, std::uint32_t rate, std::uint32_t frames)
{
    const auto path = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 2 per
    // sample, so 4000 frames give 8036.
    Put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, frames * 2);
    // A sawtooth of 40 samples that peaks at 39 * 800 = 31200, within the signed 16-bit range.
    for (std::uint32_t i = 0; i < frames; ++i) Put16(out, static_cast<std::uint16_t>((i % 40) * 800));
    // The stream is closed on return, so the file is complete before the caller opens it.
    return path;
}

class Audio : public ::testing::Test {
protected:
    // The app member is already constructed at this point, so the switch has to take effect after
    // that; TestsGetTheNullDevice checks that it does.
    void SetUp() override { AudioSystem::SetUseNullDevice(true); }
    void TearDown() override { AudioSystem::SetUseNullDevice(false); }

    AudioSource* Source(float length, bool loop = false)
    {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Silent("Beep", length));
        source->SetLoop(loop);
        return source;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) app.Step(kFrame);
    }
    // Valid only while the null device is in use, since the pointer is dereferenced unchecked.
    NullAudioDevice& Device() { return *AudioSystem::Get().Null(); }

    App app;
};

} // namespace

TEST(AudioClipFile, WavLengthComesFromTheFileWithoutADevice)
{
    auto clip = AudioClip::LoadFile(WriteWav("Half.wav", 8000, 4000));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Half");
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile("/nonexistent/Missing.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audio clip /nonexistent/Missing.wav cannot be read"));
}

TEST_F(Audio, TestsGetTheNullDevice)
{
    EXPECT_EQ(AudioSystem::Get().Device().Name(), "null");
}

TEST_F(Audio, APlayHeadRunsOutAtTheClipsEndOnUnscaledTime)
{
    app.SetTimeScale(0.5f); // sound ignores the game's time scale
    AudioSource* source = Source(0.5f);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_EQ(Device().Voices().size(), 1u);
    EXPECT_TRUE(Device().Voices()[0].playing);
    // Nine frames reach 0.45 s of the 0.5 s clip and the tenth ends it. On scaled time ten frames
    // would cover just 0.25 s.
    Frames(9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.45f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    // A finished voice stays in the list, marked as not playing, so its index remains usable.
    EXPECT_FALSE(Device().Voices()[0].playing);
}

TEST_F(Audio, ALoopingClipWrapsAndKeepsPlaying)
{
    AudioSource* source = Source(0.3f, true);
    source->Play();
    Frames(14); // 0.7 s: two passes and 0.1 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4f);
    EXPECT_EQ(Device().Voices().size(), 1u); // one voice, looped by the device
    EXPECT_TRUE(Device().Voices()[0].loop);
}

TEST_F(Audio, PlayDelayedWaitsThenStarts)
{
    AudioSource* source = Source(0.5f);
    source->PlayDelayed(0.3f);
    // The source counts as playing during the delay, although the device has no voice yet.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Device().Voices().empty());
    Frames(6);
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    EXPECT_TRUE(Device().Voices().empty());
    Frames(1); // 0.35 s: started, 0.05 s in
    ASSERT_EQ(Device().Voices().size(), 1u);
    EXPECT_NEAR(source->Time(), 0.05f, 1e-4f);
    Frames(9); // ends 0.8 s after the call
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, PauseHoldsThePlayHeadAndStopResetsIt)
{
    AudioSource* source = Source(1.f);
    source->Play();
    Frames(4);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Device().Voices()[0].paused);
    Frames(10);
    // The ten paused frames add nothing: the head stays at the 0.2 s of the first four, and two
    // more after UnPause make 0.3 s.
    EXPECT_NEAR(source->Time(), 0.2f, 1e-5f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_NEAR(source->Time(), 0.3f, 1e-5f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.f);
    EXPECT_FALSE(Device().Voices()[0].playing);
}

TEST_F(Audio, VolumeMuteAndTheListenerReachTheDevice)
{
    AudioSource* source = Source(1.f);
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_FLOAT_EQ(Device().Voices()[0].volume, 0.5f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(Device().Voices()[0].volume, 0.f);
    // Mute sends 0 to the device but leaves the source's own volume alone, so unmuting can restore
    // it.
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    source->SetMute(false);
    AudioListener::SetVolume(0.5f);
    source->SetVolume(0.8f);
    // The two volumes multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Device().Voices()[0].volume, 0.4f);
    // The listener volume is static and would otherwise scale the voices of later tests.
    AudioListener::SetVolume(1.f);
}

TEST_F(Audio, SwitchingOffOrDestroyingASourceStopsIt)
{
    AudioSource* a = Source(5.f);
    AudioSource* b = Source(5.f);
    a->Play();
    b->Play();
    a->GetGameObject()->SetActive(false);
    // Deactivating takes effect at once, with no frame in between; the destroyed source is checked
    // after two frames.
    EXPECT_FALSE(a->IsPlaying());
    GameObject::Destroy(b->GetGameObject());
    Frames(2);
    EXPECT_FALSE(Device().Voices()[0].playing);
    EXPECT_FALSE(Device().Voices()[1].playing);
}

TEST(AudioShutdown, ASoundStillPlayingInAKeptObjectWhenTheAppEndsStopsQuietly)
{
    // Set before the App exists and cleared after it is gone, so its shutdown also runs with the
    // null device.
    AudioSystem::SetUseNullDevice(true);
    {
        App app;
        auto* speaker = GameObject::Create("Speaker");
        GameObject::DontDestroyOnLoad(speaker);
        auto* source = speaker->AddComponent<AudioSource>();
        // Ten seconds, so the single frame below cannot finish the clip. Nothing is asserted after
        // the block: the test is that teardown gets through.
        source->SetClip(AudioClip::Silent("Long", 10.f));
        source->Play();
        app.Step(kFrame);
        ASSERT_TRUE(source->IsPlaying());
    } // the world goes with the source still playing
    AudioSystem::SetUseNullDevice(false);
}
