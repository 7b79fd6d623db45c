/*
 * Drives the audio system through the time when its output device is not yet known. The fixture
 * hands the system an opener that blocks on a future, so a test chooses when the probe ends and
 * what it finds. Sources are played, paused and stopped while the answer is outstanding, and the
 * tests then compare the voices of the decided device, by clip name, with what the sources last
 * asked for. The answer is taken by a step, by an explicit wait or by closing the device, or the
 * app ends before it is taken.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

using namespace Engine;

namespace {

constexpr float kFrame = 0.05f;

// The sound card's probe, held on its worker until the test answers it with a device or with none.
class AudioProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A future can be read only once, so each App needs an unused promise and future pair. The
        // worker stays blocked in get() until Answer() is called, and a test that never answers
        // would hang when its App waits for that worker.
        AudioSystem::SetDeviceOpener([this] { return answer_.get(); });
    }
    // The lambda holds this fixture's pointer, so it has to go before the fixture does.
    void TearDown() override { AudioSystem::SetDeviceOpener({}); }

    // A null device means the probe found no card. A second call on the same promise would throw;
    // Rearm() comes first.
    void Answer(std::unique_ptr<AudioDevice> device) { promise_.set_value(std::move(device)); }

    // A fresh probe, for the next system made.
    void Rearm()
    {
        // get_future() may be called once per promise, so the promise is replaced before a new
        // future is drawn from it.
        promise_ = {};
        answer_ = promise_.get_future();
    }

    std::promise<std::unique_ptr<AudioDevice>> promise_;
    // Initialised from promise_, which therefore has to be declared above it.
    std::future<std::unique_ptr<AudioDevice>> answer_ = promise_.get_future();
};

// The clip takes the object's name, which is the key Voices() reports it under.
AudioSource* Source(const std::string& name, float length, bool loop)
{
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Silent(name, length));
    source->SetLoop(loop);
    return source;
}

struct VoiceSeen {
    bool loop;
    bool paused;
    bool operator==(const VoiceSeen&) const = default;
};

// Reduces the device's voices to those still playing. A paused voice counts as playing. Two voices
// of one clip would fold into one entry, so the tests give each source its own clip name.
std::map<std::string, VoiceSeen> Voices(const NullAudioDevice& device)
{
    std::map<std::string, VoiceSeen> voices;
    for (const NullAudioDevice::Voice& v : device.Voices()) {
        if (v.playing) voices[v.clip] = {v.loop, v.paused};
    }
    return voices;
}

} // namespace

TEST_F(AudioProbe, SoundsAskedForWhileTheProbeRunsStartOnTheDeviceItDecidesUnlessTheyEndedMeanwhile)
{
    struct Case {
        const char* name;
        bool cardFound;
    };
    for (const Case c : {Case{"a card", true}, Case{"no card", false}}) {
        SCOPED_TRACE(c.name);
        Rearm();
        App app;
        AudioSource* music = Source("Music", 10.f, true);
        AudioSource* click = Source("Click", 5.f, false);
        // As long as one frame, so the three steps below (0.15 s) outlast it. Later is the
        // opposite case: its 60 s delay is never reached.
        AudioSource* blip = Source("Blip", 0.05f, false);
        AudioSource* stopped = Source("Stopped", 5.f, false);
        AudioSource* paused = Source("Paused", 5.f, true);
        AudioSource* later = Source("Later", 5.f, false);
        for (AudioSource* s : {music, click, blip, stopped, paused}) s->Play();
        later->PlayDelayed(60.f);
        // Stopping and pausing before the device exists shows that the state at the moment of
        // decision counts, not the earlier Play().
        stopped->Stop();
        paused->Pause();
        for (int i = 0; i < 3; ++i) app.Step(kFrame);

        AudioSystem& audio = AudioSystem::Get();
        EXPECT_FALSE(audio.DeviceDecided());
        EXPECT_EQ(audio.Device().Name(), "pending");
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_TRUE(click->IsPlaying());
        EXPECT_FALSE(blip->IsPlaying()); // its play head ran out while the probe ran
        EXPECT_NEAR(click->Time(), 3 * kFrame, 1e-5f);

        auto card = std::make_unique<NullAudioDevice>();
        // Ownership moves into the system with the answer; the raw pointer is kept to tell whether
        // that very device was adopted.
        const NullAudioDevice* cardSeen = card.get();
        LogCapture log;
        Answer(c.cardFound ? std::move(card) : nullptr);
        while (!audio.ProbeAnswered()) std::this_thread::yield();
        EXPECT_FALSE(audio.DeviceDecided()); // until the next clocks phase takes the answer
        app.Step(kFrame);
        EXPECT_TRUE(audio.DeviceDecided());

        // Holds in both cases: the card is itself a NullAudioDevice, and without a card the system
        // falls back to one. The log line below is the same for both for that reason.
        ASSERT_NE(audio.Null(), nullptr);
        if (c.cardFound) {
            EXPECT_EQ(audio.Null(), cardSeen);
        }
        EXPECT_TRUE(log.Contains(LogLevel::Info, "audio device: null"));
        // Blip has ended, Stopped was stopped and Later has not begun, so none of them may appear.
        const std::map<std::string, VoiceSeen> expected{
            {"Music", {true, false}}, {"Click", {false, false}}, {"Paused", {true, true}}};
        EXPECT_EQ(Voices(*audio.Null()), expected);

        // The handles the sources hold now reach the decided device.
        music->Stop();
        paused->UnPause();
        EXPECT_EQ(Voices(*audio.Null()),
                  (std::map<std::string, VoiceSeen>{{"Click", {false, false}}, {"Paused", {true, false}}}));
    }
}

TEST_F(AudioProbe, WaitingForTheDeviceTakesTheAnswerAtOnce)
{
    App app;
    AudioSource* music = Source("Music", 10.f, true);
    music->Play();
    AudioSystem& audio = AudioSystem::Get();
    Answer(std::make_unique<NullAudioDevice>());
    // Answered beforehand, since the wait blocks until the probe returns. No step runs in this
    // test, so the wait itself has to start Music's voice.
    audio.WaitForDevice();
    EXPECT_TRUE(audio.DeviceDecided());
    ASSERT_NE(audio.Null(), nullptr);
    EXPECT_EQ(Voices(*audio.Null()), (std::map<std::string, VoiceSeen>{{"Music", {true, false}}}));
}

TEST_F(AudioProbe, ClosingTheDeviceWaitsForTheProbeAndLeavesTheSourcesPlayingSilently)
{
    App app;
    AudioSource* music = Source("Music", 10.f, true);
    music->Play();
    AudioSystem& audio = AudioSystem::Get();
    Answer(std::make_unique<NullAudioDevice>());
    audio.CloseDevice(); // the device the probe found is dropped unused
    EXPECT_TRUE(audio.DeviceDecided());
    ASSERT_NE(audio.Null(), nullptr);
    EXPECT_TRUE(audio.Null()->Voices().empty());
    app.Step(kFrame);
    // The source's play state does not depend on a voice: it plays on with none, and Stop() has to
    // cope with that.
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_TRUE(audio.Null()->Voices().empty());
}

TEST_F(AudioProbe, AnAppThatEndsBeforeTheAnswerIsTakenDropsTheDeviceQuietly)
{
    {
        App app;
        AudioSource* music = Source("Music", 10.f, true);
        music->Play();
        app.Step(kFrame);
        Answer(std::make_unique<NullAudioDevice>());
    } // the system waits for its worker and lets go of what it found
    // Getting here without a hang or a crash is the whole check.
    SUCCEED();
}
