#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/core/Task.h"
#include "events/dialogue/DialogueTree.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
class RectTransform;
class RichLabel;
class Text;
} // namespace Engine

namespace Halvek::UI {

class DialogueActor;

// Typing delays in seconds: per character, extra after ".", "!" or "?", extra after ",", and after the
// whole line.
struct SubtitleDelays {
    float characterDelay = 0.05f;
    float sentenceDelay = 0.5f;
    float commaDelay = 0.1f;
    float finalDelay = 1.2f;
};

// Draws the running dialogue: listens to the dialogue graph's events and shows the speaker's portrait,
// name plate and line (typed out letter by letter), and the choice buttons with their countdown.
class DialoguePresenter final : public Engine::ComponentOf<DialoguePresenter> {
public:
    DialoguePresenter() = default;
    // A copy (a template instance) has its own subscriptions and routines.
    DialoguePresenter(const DialoguePresenter& other);
    ~DialoguePresenter() override;

    std::string TypeName() const override { return "DialoguePresenter"; }
    void RemapReferences(const Engine::CloneMap& map) override;

    // --- set on the scene object
    bool skipOnInput = true;
    bool waitForInput = false;
    Engine::Ref<Engine::RectTransform> subtitlesGroup;
    Engine::Ref<Engine::RichLabel> actorSpeech;
    Engine::Ref<Engine::Text> actorName;
    Engine::Ref<Engine::Image> actorPortrait;
    Engine::Ref<Engine::RectTransform> waitInputIndicator;
    SubtitleDelays subtitleDelays;
    std::vector<std::shared_ptr<Engine::AudioClip>> typingSounds;
    std::vector<std::shared_ptr<Engine::AudioClip>> UsefulSounds;
    std::vector<int> Sounds;
    Engine::AudioSource* playSource = nullptr;
    Engine::Ref<Engine::RectTransform> optionsGroup;
    Engine::Ref<Engine::Button> optionButton;
    // The current choice buttons with their option index, in option order; null when dropped.
    std::shared_ptr<std::vector<std::pair<Engine::Ref<Engine::Button>, int>>> cachedButtons;
    Engine::Vector2 originalSubsPosition;
    bool isWaitingChoice = false;
    Engine::Ref<Engine::RectTransform> portraitArea;
    std::vector<Engine::Ref<Engine::Image>> portraits;
    Engine::Image* curPortraits = nullptr;
    Engine::Ref<Engine::RectTransform> RimSymbol;
    Engine::Ref<Engine::RectTransform> NameBg;
    Engine::Ref<Engine::RectTransform> Rim;

    // --- used by the panel
    void ClearPortraits();
    void SetPortrait(const std::vector<DialogueActor*>& actors);

    void RefreshPortrait(Engine::Image* img);
    void ChangeState(Engine::Image* img, bool state, bool isLeft);
    void SetSound(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips);
    static void SetMassAlpha(Engine::RectTransform* root, float alpha);
    void Finalize(const std::shared_ptr<Dialogue::MultipleChoiceRequestInfo>& info, int index);
    void Hide();
    void PlayTypeSound();

    Engine::AudioSource* localSource();
    // The characters of the current line shown so far, and the whole line.
    int VisibleCharacters() const { return visibleCharacters_; }
    const std::string& CurrentLine() const { return line_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate(float) override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnDialogueStarted(Dialogue::DialogueTree& tree);
    void OnDialoguePaused(Dialogue::DialogueTree& tree);
    void OnDialogueFinished(Dialogue::DialogueTree& tree);
    void OnSubtitlesRequest(Dialogue::SubtitlesRequestInfo& info);
    void OnMultipleChoiceRequest(Dialogue::MultipleChoiceRequestInfo& info);
    Engine::Task<> Internal_OnSubtitlesRequestInfo(Dialogue::SubtitlesRequestInfo info);
    Engine::Task<> SkipWatch(std::shared_ptr<bool> skipped);
    Engine::Task<> CountDown(std::shared_ptr<Dialogue::MultipleChoiceRequestInfo> info, int serial);
    void SetVisibleCharacters(int count);
    void StopAllRoutines();
    void StopVoice();
    void DestroyCachedButtons();
    Engine::Ref<Engine::Object> Routines() const { return Engine::Ref<Engine::Object>(routines_.get()); }

    std::unique_ptr<Engine::Object> routines_ = std::make_unique<Engine::Object>();
    Engine::AudioSource* _localSource = nullptr;
    std::string line_;
    std::vector<std::string> characters_;
    int visibleCharacters_ = 0;
    int countdownSerial_ = 0;
    std::vector<Engine::Subscription> subscriptions_;
};

} // namespace Halvek::UI
