/*
 * Shows dialogue lines and choices in answer to DialogueTree's events. A line request starts a
 * routine that brings up the speaker's portrait, plays the voice or types the text, waits, and
 * calls Continue. A choice request builds a button for each option, and either a click or the
 * expired countdown goes through Finalize to SelectOption. The routines are bound to Routines(),
 * and StopAllRoutines replaces routines_ to end them, while countdownSerial_ marks older
 * countdowns as outdated. Portraits are set up beforehand with ClearPortraits followed by
 * SetPortrait.
 */
#include "events/ui/DialoguePresenter.h"

#include "data/mgr/GameMgr.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/DialogueActor.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/AudioLibrary.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/core/FrameworkAssets.h"

#include <algorithm>
#include <cmath>

namespace Halvek::UI {

namespace {
using Dialogue::DialogueTree;

// The engine's "any key this frame": a key, a mouse button or a tap.
bool AnyKeyDown()
{
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    return events != nullptr && events->AnyKeyDown();
}

// UTF-8 text cut into its characters (code points).
std::vector<std::string> SplitCharacters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xE4 shifted right by 4 is 0xE, so that
        // character takes 3 bytes. A byte that fits no pattern counts as one character, so the
        // loop always advances.
        std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // Text that ends in the middle of a character yields a shorter last piece instead of
        // running past the end.
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void SetActive(Engine::Component* c, bool active)
{
    if (c && c->GetGameObject()) c->GetGameObject()->SetActive(active);
}
// A null component, or one without an object, counts as inactive.
bool ActiveSelf(const Engine::Component* c)
{
    return c && c->GetGameObject() && c->GetGameObject()->ActiveSelf();
}

// May return null, so callers test the result before playing or stopping anything.
Corvale::Framework::Runtime::AudioComponent* Audio()
{
    return Corvale::Framework::Runtime::CorvaleFrameworkComponent::GetFrameworkComponent<
        Corvale::Framework::Runtime::AudioComponent>();
}
} // namespace

// Copies only the settings and template references. Subscriptions, portraits, buttons and routines
// are left out because they belong to the original: its subscription callbacks capture its own
// this. A new template field has to be added here, and in RemapReferences too if it refers to
// another object.
DialoguePresenter::DialoguePresenter(const DialoguePresenter& other)
    : ComponentOf(other), skipOnInput(other.skipOnInput), waitForInput(other.waitForInput), subtitlesGroup(other.subtitlesGroup),
      actorSpeech(other.actorSpeech), actorName(other.actorName), actorPortrait(other.actorPortrait),
      waitInputIndicator(other.waitInputIndicator), subtitleDelays(other.subtitleDelays), typingSounds(other.typingSounds),
      optionsGroup(other.optionsGroup), optionButton(other.optionButton), portraitArea(other.portraitArea),
      RimSymbol(other.RimSymbol), NameBg(other.NameBg), Rim(other.Rim)
{
}

DialoguePresenter::~DialoguePresenter() = default;

// The copied references still point into the source template; this redirects them to their
// counterparts in the clone.
void DialoguePresenter::RemapReferences(const Engine::CloneMap& map)
{
    subtitlesGroup = map.Map(subtitlesGroup);
    actorSpeech = map.Map(actorSpeech);
    actorName = map.Map(actorName);
    actorPortrait = map.Map(actorPortrait);
    waitInputIndicator = map.Map(waitInputIndicator);
    optionsGroup = map.Map(optionsGroup);
    optionButton = map.Map(optionButton);
    portraitArea = map.Map(portraitArea);
    RimSymbol = map.Map(RimSymbol);
    NameBg = map.Map(NameBg);
    Rim = map.Map(Rim);
}

// --- lifecycle and the graph's events

void DialoguePresenter::Awake()
{
    Subscribe();
    Hide();
}

void DialoguePresenter::OnEnable()
{
    // Awake may have subscribed already. Dropping those subscriptions first keeps each event from
    // being handled twice.
    Unsubscribe();
    Subscribe();
}

void DialoguePresenter::OnDisable()
{
    Unsubscribe();
}

void DialoguePresenter::OnDestroy()
{
    Unsubscribe();
    StopAllRoutines();
}

void DialoguePresenter::LateUpdate(float)
{
    // The frame and its pointer belong to whatever is on show: a line or a choice.
    if (Rim) {
        const bool shown = ActiveSelf(subtitlesGroup.Get()) || ActiveSelf(optionsGroup.Get());
        // What gets switched is Rim's parent. If that parent is the presenter's own object it is
        // left alone, so the presenter never switches itself off here.
        Engine::GameObject* frame = Rim->GetGameObject()->Parent();
        if (frame && frame != GetGameObject() && frame->ActiveSelf() != shown) frame->SetActive(shown);
    }
}

void DialoguePresenter::Subscribe()
{
    // The events are static, so the presenter hears whichever tree is running and not one it was
    // given.
    subscriptions_.push_back(DialogueTree::OnDialogueStarted.Subscribe([this](DialogueTree& t) { OnDialogueStarted(t); }));
    subscriptions_.push_back(DialogueTree::OnDialoguePaused.Subscribe([this](DialogueTree& t) { OnDialoguePaused(t); }));
    subscriptions_.push_back(DialogueTree::OnDialogueFinished.Subscribe([this](DialogueTree& t) { OnDialogueFinished(t); }));
    subscriptions_.push_back(
        DialogueTree::OnSubtitlesRequest.Subscribe([this](Dialogue::SubtitlesRequestInfo& i) { OnSubtitlesRequest(i); }));
    subscriptions_.push_back(DialogueTree::OnMultipleChoiceRequest.Subscribe(
        [this](Dialogue::MultipleChoiceRequestInfo& i) { OnMultipleChoiceRequest(i); }));
}

void DialoguePresenter::Unsubscribe()
{
    subscriptions_.clear();
}

void DialoguePresenter::OnDialogueStarted(DialogueTree&)
{
    PlayTypeSound();
}

// Ends the current line or countdown instead of freezing it. The choice buttons are only hidden
// here, whereas OnDialogueFinished destroys them.
void DialoguePresenter::OnDialoguePaused(DialogueTree&)
{
    SetActive(subtitlesGroup.Get(), false);
    SetActive(optionsGroup.Get(), false);
    StopAllRoutines();
    StopVoice();
}

void DialoguePresenter::OnDialogueFinished(DialogueTree&)
{
    SetActive(subtitlesGroup.Get(), false);
    SetActive(optionsGroup.Get(), false);
    DestroyCachedButtons();
    cachedButtons.reset();
    StopAllRoutines();
    StopVoice();
    // StopVoice reaches only playSource; sounds started through the audio component, such as
    // PlayTypeSound's, are stopped here.
    if (auto* audio = Audio()) audio->StopAllSound(0.1f);
}

// Called once when a dialogue starts, not for each typed character.
void DialoguePresenter::PlayTypeSound()
{
    static const std::vector<int> kVoices{LibSounds::talk, LibSounds::Monster};
    if (auto* audio = Audio()) audio->PlaySound(Mgr::GameMgr::GetRandData(kVoices));
}

void DialoguePresenter::StopAllRoutines()
{
    isWaitingChoice = false;
    // Together with the cleared flag, this makes a countdown that still resumes see that it is
    // outdated.
    ++countdownSerial_;
    // The old object's end takes the tasks bound to it along, and the new one is there at once for
    // the tasks that follow.
    routines_ = std::make_unique<Engine::Object>();
}

void DialoguePresenter::StopVoice()
{
    if (playSource) playSource->Stop();
}

// Fallback for voiced lines whose speaker has no source of its own. It is created on first use and
// then reused.
Engine::AudioSource* DialoguePresenter::localSource()
{
    if (_localSource == nullptr && GetGameObject()) _localSource = GetGameObject()->AddComponent<Engine::AudioSource>();
    return _localSource;
}

void DialoguePresenter::Hide()
{
    SetActive(subtitlesGroup.Get(), false);
    SetActive(optionsGroup.Get(), false);
    // This button is the prototype for the choices and stays hidden; each clone is switched on by
    // itself.
    SetActive(optionButton.Get(), false);
    SetActive(waitInputIndicator.Get(), false);
}

// --- portraits

void DialoguePresenter::ClearPortraits()
{
    for (auto& portrait : portraits) {
        if (portrait) Engine::GameObject::Destroy(portrait->GetGameObject());
    }
    portraits.clear();
    // A plain pointer to one of the images just destroyed. Left set, it could make the next line
    // believe its portrait is already on show.
    curPortraits = nullptr;
}

// Clones one portrait per actor and places it by index: 0 left, 1 right, 2 left again. It appends
// to the list, so ClearPortraits must come first.
void DialoguePresenter::SetPortrait(const std::vector<DialogueActor*>& actors)
{
    UsefulSounds.clear();
    if (!actorPortrait || !portraitArea) return;
    for (std::size_t i = 0; i < actors.size(); ++i) {
        DialogueActor* actor = actors[i];
        Engine::GameObject* clone =
            Engine::GameObject::Instantiate(*actorPortrait->GetGameObject(), portraitArea->GetGameObject());
        auto* image = clone->GetComponent<Engine::Image>();
        Engine::RectTransform* rect = clone->Transform();
        const std::shared_ptr<const Engine::Sprite> sprite = actor ? actor->portraitSprite() : nullptr;
        const std::string spriteName = sprite ? sprite->Name() : std::string();
        float c = 1.f;
        float y = 980.f;
        // Scale and height depend on parts of the sprite's name. "PartnerIcon_3" gets 1.2 and 880,
        // "PartnerIcon_9" gets 1.5 and 980. The match is on a substring, so "PartnerIcon_01" is
        // large as well. Names that fit neither case keep 1 and 980.
        if (spriteName.find("Character") != std::string::npos) {
            c = 1.5f;
        } else if (spriteName.find("PartnerIcon") != std::string::npos) {
            const bool large =
                spriteName.find("PartnerIcon_9") != std::string::npos || spriteName.find("PartnerIcon_0") != std::string::npos;
            c = large ? 1.5f : 1.2f;
            y = large ? 980.f : 880.f;
        }
        const bool left = i % 2 == 0;
        rect->SetAnchoredPosition({left ? -130.f : 130.f, y});
        // A negative x scale mirrors the left side: a factor of 1.5 gives -1.5 by 1.5.
        rect->SetLocalScale({left ? -c : c, c});
        image->SetSprite(sprite);
        // Without a sprite the image would draw as a plain rectangle; an actor without a portrait shows none.
        if (!sprite) image->SetAlpha(0.f);
        // Has to follow SetSprite, since the native size is that of the sprite. Only the height
        // changes, to 900; the side chosen above stays.
        if (spriteName.find("portrait_") != std::string::npos) {
            image->SetNativeSize();
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, 900.f});
        }
        clone->SetActive(true);
        portraits.emplace_back(image);
        // Keeps the present alpha, so an image hidden for lack of a sprite does not turn into a
        // black rectangle.
        if (actor && actor->IsUnknown) image->SetColor({0.f, 0.f, 0.f, image->GetColor().a});
    }
}

void DialoguePresenter::RefreshPortrait(Engine::Image* img)
{
    for (std::size_t j = 0; j < portraits.size(); ++j) {
        // Even positions are on the left; this must agree with the placement in SetPortrait.
        ChangeState(portraits[j].Get(), portraits[j].Get() == img, j % 2 == 0);
    }
}

void DialoguePresenter::ChangeState(Engine::Image* img, bool state, bool isLeft)
{
    if (img == nullptr) return;
    img->GetGameObject()->SetActive(state);
    Engine::RectTransform* rect = img->GetGameObject()->Transform();
    const Engine::Vector2 scale = rect->LocalScale();
    // The sign is set from the absolute value, so repeated calls do not flip the image back: -1.5
    // on the left stays -1.5.
    rect->SetLocalScale({isLeft ? -std::abs(scale.x) : std::abs(scale.x), scale.y});
    // Called for every portrait; the pointer and the name plate follow the one being shown, else the
    // last portrait's side would win whoever speaks.
    if (!state) return;
    if (RimSymbol) {
        RimSymbol->SetLocalScale({isLeft ? -1.f : 1.f, 1.f});
        RimSymbol->SetAnchoredPosition({isLeft ? 130.f : -130.f, 980.f});
    }
    if (NameBg) {
        NameBg->SetAnchoredPosition({isLeft ? -255.f : 255.f, -81.f});
        NameBg->SetLocalScale({isLeft ? -1.f : 1.f, NameBg->LocalScale().y});
        if (actorName) {
            Engine::RectTransform* label = actorName->GetGameObject()->Transform();
            // Gives the label the plate's sign, so that a label inside a mirrored plate still
            // reads the right way round: -1 times -1 is 1.
            label->SetLocalScale({NameBg->LocalScale().x, label->LocalScale().y});
        }
    }
}

void DialoguePresenter::SetSound(const std::vector<std::shared_ptr<Engine::AudioClip>>& clips)
{
    // Adds to the list, which SetPortrait empties; clips for a dialogue therefore have to be set
    // after its portraits.
    UsefulSounds.insert(UsefulSounds.end(), clips.begin(), clips.end());
}

// --- lines

void DialoguePresenter::SetVisibleCharacters(int count)
{
    // Any count is accepted: a negative one shows nothing, one past the end shows the whole line.
    // Counting whole characters keeps multi-byte ones from being cut.
    visibleCharacters_ = std::clamp(count, 0, static_cast<int>(characters_.size()));
    std::string shown;
    for (int i = 0; i < visibleCharacters_; ++i) shown += characters_[static_cast<std::size_t>(i)];
    if (actorSpeech) actorSpeech->SetText(std::move(shown));
}

void DialoguePresenter::OnSubtitlesRequest(Dialogue::SubtitlesRequestInfo& info)
{
    // The routine takes its own copy of the request, because it runs on after the event has
    // returned.
    Internal_OnSubtitlesRequestInfo(info).BindTo(Routines()).Forget();
}

// Notes a key press while the typing loop is asleep in a delay, where a press lasting one frame
// would be missed. The shared flag works both ways: the loop sets it to end this watcher.
Engine::Task<> DialoguePresenter::SkipWatch(std::shared_ptr<bool> skipped)
{
    while (!*skipped) {
        if (AnyKeyDown()) *skipped = true;
        co_await Engine::NextFrame();
    }
}

Engine::Task<> DialoguePresenter::Internal_OnSubtitlesRequestInfo(Dialogue::SubtitlesRequestInfo info)
{
    line_ = info.statement.text();
    characters_ = SplitCharacters(line_);
    const std::string audio = info.statement.audio();
    // Null for a speaker of another type; its name is still shown, but it brings no portrait or
    // voice source.
    auto* actor = dynamic_cast<DialogueActor*>(info.actor);

    // Undoes the height that a preceding choice gave the frame.
    if (Rim) Rim->SetSizeDelta({851.f, 518.f});
    SetActive(subtitlesGroup.Get(), true);
    SetVisibleCharacters(0);
    if (actorName) actorName->SetText(info.actor ? info.actor->name() : std::string());

    const Engine::Sprite* speakerSprite = actor ? actor->portraitSprite().get() : nullptr;
    for (auto& portrait : portraits) {
        // Portraits are matched by sprite, not by actor. Two actors sharing a sprite both bring up
        // the first clone, and a speaker without a sprite matches the first clone without one.
        if (portrait && portrait->GetSprite().get() == speakerSprite) {
            if (portrait.Get() != curPortraits) {
                RefreshPortrait(portrait.Get());
                curPortraits = portrait.Get();
            }
            break;
        }
    }

    std::shared_ptr<Engine::AudioClip> clip;
    if (!audio.empty()) {
        if (Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets()) {
            auto handle = assets->Load<Corvale::Framework::Runtime::AudioClipAsset>(audio);
            co_await Engine::WaitUntil([&handle] { return handle.IsDone(); });
            if (handle.Succeeded() && handle.Result()) clip = handle.Result()->clip;
        }
        if (!clip) Engine::Log::Warning("dialogue voice \"" + audio + "\" could not be loaded; the line is typed");
    }

    bool waitedForSkip = false;
    if (clip) {
        Engine::AudioSource* source = nullptr;
        if (actor && actor->GetGameObject()) source = actor->GetGameObject()->GetComponent<Engine::AudioSource>();
        if (source == nullptr) source = localSource();
        // Remembered so that StopVoice can silence the line when the dialogue pauses or finishes.
        playSource = source;
        if (source) {
            source->SetClip(clip);
            source->Play();
        }
        SetVisibleCharacters(static_cast<int>(characters_.size()));
        float timer = 0.f;
        // Time is counted against the clip's length instead of asking the source, so the line ends
        // on time even when no source was available.
        while (timer < clip->Length()) {
            if (skipOnInput && AnyKeyDown()) {
                if (source) source->Stop();
                waitedForSkip = true;
                break;
            }
            co_await Engine::NextFrame();
            timer += Engine::Time::deltaTime();
        }
    } else {
        auto skipped = std::make_shared<bool>(false);
        if (skipOnInput) SkipWatch(skipped).BindTo(Routines()).Forget();
        for (std::size_t i = 0; i < characters_.size(); ++i) {
            if (*skipped) {
                SetVisibleCharacters(static_cast<int>(characters_.size()));
                // Lets the frame of the skipping press pass, so that the wait for input below does
                // not take it as the dismissal.
                co_await Engine::NextFrame();
                break;
            }
            // Once the group has been hidden the line is over, and the routine leaves without
            // calling Continue.
            if (!ActiveSelf(subtitlesGroup.Get())) co_return;
            co_await Engine::Delay(subtitleDelays.characterDelay);
            // Only ASCII punctuation lengthens the pause; full-width marks count as ordinary characters.
            const std::string& c = characters_[i];
            if (c == "." || c == "!" || c == "?") co_await Engine::Delay(subtitleDelays.sentenceDelay);
            if (c == ",") co_await Engine::Delay(subtitleDelays.commaDelay);
            // Shows the characters before this one, so each appears one step after its own delay.
            // "Hi." shows 0, 1 and 2 characters in turn, and the call after the loop completes it.
            SetVisibleCharacters(static_cast<int>(i));
        }
        *skipped = true; // ends the watcher
        SetVisibleCharacters(static_cast<int>(characters_.size()));
        if (!waitForInput) co_await Engine::Delay(subtitleDelays.finalDelay);
    }

    if (waitForInput) {
        SetActive(waitInputIndicator.Get(), true);
        // The key that cut the line short must not also dismiss it.
        if (waitedForSkip || AnyKeyDown()) co_await Engine::NextFrame();
        co_await Engine::WaitUntil([] { return AnyKeyDown(); });
        SetActive(waitInputIndicator.Get(), false);
    }
    // The press that dismissed this line is over by the time Continue can start another one that
    // watches for keys.
    co_await Engine::NextFrame();
    // Hidden before Continue, which may request the next line straight away; hiding afterwards
    // would take that line off the screen.
    SetActive(subtitlesGroup.Get(), false);
    if (info.Continue) info.Continue();
}

// --- choices

void DialoguePresenter::OnMultipleChoiceRequest(Dialogue::MultipleChoiceRequestInfo& request)
{
    if (!optionsGroup || !optionButton) return;
    // The button listeners and the countdown outlive this call, so they share a copy of the
    // request.
    auto info = std::make_shared<Dialogue::MultipleChoiceRequestInfo>(request);
    SetActive(optionsGroup.Get(), true);
    Engine::RectTransform* buttonRect = optionButton->GetGameObject()->Transform();
    // Row height including a gap of 20. With buttons 60 high and 3 options, h is 80, the group
    // becomes 260 high and the frame 668, and the buttons sit 0, 80 and 160 below the prototype's
    // position.
    const float h = buttonRect->RectSize().y + 20.f;
    const float m = static_cast<float>(info->options.size());
    optionsGroup->SetSizeWithCurrentAnchors(1, h * m + 20.f);
    if (Rim) Rim->SetSizeDelta({851.f, h * m + 428.f});

    DestroyCachedButtons();
    cachedButtons = std::make_shared<std::vector<std::pair<Engine::Ref<Engine::Button>, int>>>();
    for (std::size_t b = 0; b < info->options.size(); ++b) {
        const auto& [statement, index] = info->options[b];
        Engine::GameObject* clone =
            Engine::GameObject::Instantiate(*optionButton->GetGameObject(), optionsGroup->GetGameObject());
        clone->SetName(optionButton->GetGameObject()->Name() + std::to_string(b));
        clone->SetActive(true);
        Engine::RectTransform* rect = clone->Transform();
        rect->SetAnchoredPosition(buttonRect->AnchoredPosition() - Engine::Vector2{0.f, h * static_cast<float>(b)});
        if (auto* text = clone->GetComponentInChildren<Engine::TextGraphic>(true)) text->SetText(statement.text());
        auto* button = clone->GetComponent<Engine::Button>();
        // A button answers with the option's own index, which need not be its position b in the
        // list.
        const int optionIndex = index;
        button->OnClick().AddListener([this, info, optionIndex] { Finalize(info, optionIndex); });
        cachedButtons->emplace_back(button, optionIndex);
    }
    if (info->showLastStatement) SetActive(subtitlesGroup.Get(), true);
    // The countdown ends by taking the last option, so it must not start on an empty list.
    if (info->availableTime > 0.f && !info->options.empty()) {
        CountDown(info, ++countdownSerial_).BindTo(Routines()).Forget();
    }
}

Engine::Task<> DialoguePresenter::CountDown(std::shared_ptr<Dialogue::MultipleChoiceRequestInfo> info, int serial)
{
    isWaitingChoice = true;
    float elapsed = 0.f;
    // A choice taken meanwhile ends this countdown, even when the next choice starts one of its own.
    auto running = [this, serial] { return isWaitingChoice && countdownSerial_ == serial; };
    while (elapsed < info->availableTime) {
        co_await Engine::NextFrame();
        if (!running()) co_return;
        elapsed += Engine::Time::deltaTime();
        // The choices fade as time runs out: 2 seconds into 5 the alpha is 0.6.
        SetMassAlpha(optionsGroup.Get(), std::lerp(1.f, 0.f, std::min(elapsed / info->availableTime, 1.f)));
    }
    // Running out of time counts as choosing the last option.
    if (running()) Finalize(info, info->options.back().second);
}

void DialoguePresenter::SetMassAlpha(Engine::RectTransform* root, float alpha)
{
    if (!root) return;
    for (Engine::Graphic* graphic : root->GetGameObject()->GetComponentsInChildren<Engine::Graphic>(true)) {
        // Sets the value outright, so differing alphas among the graphics are not preserved.
        graphic->SetAlpha(alpha);
    }
}

void DialoguePresenter::DestroyCachedButtons()
{
    if (!cachedButtons) return;
    for (auto& [button, index] : *cachedButtons) {
        if (button) Engine::GameObject::Destroy(button->GetGameObject());
    }
    cachedButtons->clear();
}

// Common end of a choice, by click or by timeout. The flag and the serial change first, so that a
// countdown still waiting for its next frame gives up and cannot answer a second time.
void DialoguePresenter::Finalize(const std::shared_ptr<Dialogue::MultipleChoiceRequestInfo>& info, int index)
{
    isWaitingChoice = false;
    ++countdownSerial_;
    // The countdown may have faded the group, whose own graphics are used again for the next
    // choice.
    SetMassAlpha(optionsGroup.Get(), 1.f);
    SetActive(optionsGroup.Get(), false);
    if (info->showLastStatement) SetActive(subtitlesGroup.Get(), false);
    DestroyCachedButtons();
    // Comes last because the answer may bring the next line or choice at once, and the clean-up
    // above would otherwise hide or destroy it.
    if (info->SelectOption) info->SelectOption(index);
}

} // namespace Halvek::UI
