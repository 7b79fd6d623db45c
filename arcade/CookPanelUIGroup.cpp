/*
 * Plays a scene in two stages, a capture and a cooking pot, each offering two clickable bubbles.
 * Animation events drive it: Catch and Pot turn event names into messages, and the receivers set
 * up in OnInit show bubbles, switch stages or change the temperature. Choices and the pot's
 * outcome go out under kContinueKey, and the reply kChangeToPotAni starts the move to the pot. The
 * temperature rules live in pot_, while the slider only follows its value. The closing fade hands
 * over to a ground change, which carries the call to Close.
 */
#include "arcade/CookPanelUIGroup.h"

#include "data/logic/LogicContext.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "journey/GroundUIGroup.h"
#include "journey/MainPanel.h"

namespace Halvek {

namespace {

// Anchored positions the bubbles slide to when shown; hiding sends them back towards (0, 0).
constexpr Engine::Vector2 kFleeAim{-120.f, 150.f};
constexpr Engine::Vector2 kHelpAim{120.f, 150.f};
constexpr Engine::Vector2 kGiveUpAim{-200.f, -120.f};
constexpr Engine::Vector2 kStruggleAim{-200.f, 120.f};

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

template <class T>
T* GetOrAdd(Engine::GameObject* go)
{
    // A missing child gives null instead of a new component, which is why later uses of the
    // bubbles test for null.
    if (go == nullptr) return nullptr;
    if (T* found = go->GetComponent<T>()) return found;
    return go->AddComponent<T>();
}

} // namespace

// --- bubble ------------------------------------------------------------------------------------------

void Bubble::Init(const std::string& text)
{
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    Engine::GameObject* info = go->Find("Info");
    txtInfo = info != nullptr ? info->GetComponent<Engine::TextGraphic>() : nullptr;
    if (txtInfo != nullptr) txtInfo->SetText(text);
    else Engine::Log::Error("Bubble on " + go->Path() + ": missing text child Info");
    button_ = go->GetComponent<Engine::Button>();
    if (button_ != nullptr) {
        // The listener looks up clickAc at the time of the click, so RefreshClickAction can swap
        // the action without adding a listener. Each Init adds one more, so a bubble should be
        // initialised once or a click would run its action twice.
        button_->OnClick().AddListener([this] {
            if (clickAc) clickAc();
        });
    }
    go->SetActive(false);
    parent = go->Parent() != nullptr ? go->Parent()->Transform() : nullptr;
}

// Stores the action and target only; nothing moves until ChangeState. It has to come before
// ChangeState(true), which reads aimPos. The last parameter is ignored.
void Bubble::RefreshClickAction(std::function<void()> ac, float x, float y, float)
{
    clickAc = std::move(ac);
    aimPos = {x, y};
}

void Bubble::ChangeState(bool isShow)
{
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    go->SetActive(isShow);
    if (button_ != nullptr) button_->SetInteractable(isShow);
    Engine::RectTransform* rect = go->Transform();
    if (rect == nullptr) return;
    // Ends a move still under way, so that showing and hiding in quick succession do not drive the
    // same transform together.
    Engine::Tween::Kill(rect);
    const float scale = isShow ? 1.f : kHiddenScale;
    // Scale and position run side by side, each with its own duration; the fade below is a
    // separate tween and needs a CanvasGroup.
    Engine::Tween::Create(rect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{scale, scale}, kScaleDura)
        .Parallel()
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
            isShow ? aimPos : Engine::Vector2{0.f, 0.f}, kMoveDura);
    if (auto* group = go->GetComponent<Engine::CanvasGroup>()) UI::FadeGroup(group, isShow ? 1.f : 0.f, kFadeDura, go);
}

// Cancels the parent's rotation so the text stays level: a parent at 15 degrees gives the bubble
// -15. Only the direct parent is countered, and it is repeated every frame because the parent may
// be animated.
void Bubble::LateUpdate(float)
{
    if (parent == nullptr) return;
    if (Engine::RectTransform* rect = GetGameObject()->Transform()) rect->SetLocalRotation(-parent->LocalRotation());
}

// --- relays ------------------------------------------------------------------------------------------

void Pot::OnAnimationEvent(const Engine::AnimationEvent& event)
{
    // The names must match the events in the animation clips; other names are ignored. The payload
    // of PotOver has to be a bool, since the kShowAni receiver accepts no other type.
    if (event.name == "AutoChangeTemp") Logic::LogicContext::Send(CookPanelUIGroup::kAutoChangeTemperature);
    else if (event.name == "ShowBubble") Logic::LogicContext::Send(CookPanelUIGroup::kShowPotBubble);
    else if (event.name == "PotOver") Logic::LogicContext::Send(CookPanelUIGroup::kShowAni, false);
}

void Catch::OnAnimationEvent(const Engine::AnimationEvent& event)
{
    if (event.name == "ShowCatchBubble") Logic::LogicContext::Send(CookPanelUIGroup::kShowCatchBubble);
    else if (event.name == "ChangeToPot") Logic::LogicContext::Send(CookPanelUIGroup::kShowPot);
}

// --- sub-panel ---------------------------------------------------------------------------------------

void CookPanelUIGroup::InstallField()
{
    _group = OwnCanvasGroup();
    _catch = BindChild("Catch");
    _catchAni = BindField<Engine::Animator>("Catch");
    m_CatchEscape = GetOrAdd<Bubble>(BindChild("Catch/Person/CatchEscape"));
    m_CatchHelp = GetOrAdd<Bubble>(BindChild("Catch/Person/CatchHelp"));
    _pot = BindChild("Pot");
    _potAni = BindField<Engine::Animator>("Pot");
    _temperature = BindField<Engine::Slider>("Pot/Temperature");
    _person = BindField<Engine::Image>("Pot/Person");
    m_LeftBubble = GetOrAdd<Bubble>(BindChild("Pot/Person/LeftBubble"));
    m_RightBubble = GetOrAdd<Bubble>(BindChild("Pot/Person/RightBubble"));
    _stone = BindField<Engine::Animator>("Stone");
    // The relays sit on the same objects as the animators so that animation events can reach them,
    // and are added only if absent, which avoids sending each message twice.
    if (_catch != nullptr && _catch->GetComponent<Catch>() == nullptr) _catch->AddComponent<Catch>();
    if (_pot != nullptr && _pot->GetComponent<Pot>() == nullptr) _pot->AddComponent<Pot>();
}

void CookPanelUIGroup::OnInit(const std::any& userData)
{
    UIGroupOf::OnInit(userData);
    if (m_LeftBubble != nullptr) m_LeftBubble->Init("佛了");
    if (m_RightBubble != nullptr) m_RightBubble->Init("挣扎");
    if (m_CatchEscape != nullptr) m_CatchEscape->Init("逃跑");
    if (m_CatchHelp != nullptr) m_CatchHelp->Init("求救");
    Receive(kShowPot, [this](const std::any&) { ShowPot(); });
    Receive(kShowCatchBubble, [this](const std::any&) {
        if (m_CatchEscape != nullptr) {
            // The index goes out unchanged through Choose: 0 for escaping, 1 for calling for help.
            m_CatchEscape->RefreshClickAction([this] { Choose(0); }, kFleeAim.x, kFleeAim.y, 0.f);
            m_CatchEscape->ChangeState(true);
        }
        if (m_CatchHelp != nullptr) {
            m_CatchHelp->RefreshClickAction([this] { Choose(1); }, kHelpAim.x, kHelpAim.y, 0.f);
            m_CatchHelp->ChangeState(true);
        }
    });
    Receive(kAutoChangeTemperature, [this](const std::any&) {
        // Each event draws a new rise. pot_ has already taken it in when ApplyChange runs, so the
        // slider aims at the new value.
        ApplyChange(pot_.AutoChangeTemp(Mgr::GameRandom::Engine().Range(CookPot::kRiseMin, CookPot::kRiseMaxExclusive)));
    });
    Receive(kShowAni, [this](const std::any& p) {
        // any_cast needs the exact type, so an int 0 is logged as an error and not read as false.
        if (const bool* show = std::any_cast<bool>(&p)) ShowAni(*show);
        else Engine::Log::Error(std::string(kShowAni) + ": the payload is not a bool");
    });
    Receive(kShowPotBubble, [this](const std::any&) {
        // The left bubble hides both and leaves the temperature alone. The right one applies a
        // struggle and keeps both visible, so it can be clicked again until the pot reports an
        // end.
        if (m_LeftBubble != nullptr)
            m_LeftBubble->RefreshClickAction([this] { ShowPotBubbles(false); }, kGiveUpAim.x, kGiveUpAim.y, 0.f);
        if (m_RightBubble != nullptr)
            m_RightBubble->RefreshClickAction([this] { ApplyChange(pot_.Struggle()); }, kStruggleAim.x, kStruggleAim.y, 0.f);
        ShowPotBubbles(true);
    });
    Receive(kChangeToPotAni, [this](const std::any&) { Play(_catchAni, "ToPot"); });
}

// Both stages start inactive; ShowAni(true) reveals the capture stage once the group has faded in.
void CookPanelUIGroup::OnOpen(const std::any& userData)
{
    UIGroupOf::OnOpen(userData);
    if (_pot != nullptr) _pot->SetActive(false);
    if (_catch != nullptr) _catch->SetActive(false);
    Play(_potAni, "Show");
    Play(_catchAni, "Catch");
    ShowAni(true);
}

void CookPanelUIGroup::OnClose(const std::any& userData)
{
    UIGroupOf::OnClose(userData);
}

// Reads the slider, not pot_, so during a tween the result lags behind the real temperature.
// Without a slider it is 0.
float CookPanelUIGroup::BarValue() const
{
    return _temperature != nullptr ? _temperature->Value() : 0.f;
}

void CookPanelUIGroup::ShowAni(bool isShow)
{
    if (isShow) {
        UI::FadeGroup(_group, 1.f, kShowDura, Lifetime(), [this] {
            if (_catch != nullptr) _catch->SetActive(true);
            Play(_stone, "CookStone");
        });
        return;
    }
    Play(_stone, "CookStone_Back");
    // The panel does not close when the fade ends. Close is passed along as the middle action of
    // the ground change, so it waits for that step.
    UI::FadeGroup(_group, 0.f, kShowDura, Lifetime(), [this] {
        Logic::LogicContext::Send(
            "GroundChangeGround",
            ChangeGroundPara().SetBack("Back_0").SetMiddle("Middle_0").SetFront("Front_0").SetMiddleAction([this] {
                Close({});
            }));
    });
}

void CookPanelUIGroup::ShowPot()
{
    if (_catch != nullptr) _catch->SetActive(false);
    if (_pot != nullptr) _pot->SetActive(true);
    pot_.ShowPot();
    // The tween must be stopped before the slider is zeroed, or it would write its own value over
    // the 0.
    bar_.Kill();
    if (_temperature != nullptr) _temperature->SetValue(0.f);
}

// Shows a change that pot_ has already made, over the duration that change carries. The target is
// a fraction, so half of kTempLimit gives 0.5; the casts prevent integer division from cutting it
// to 0. An end is handled at once, without waiting for the bar, and also when there is no slider.
void CookPanelUIGroup::ApplyChange(CookPot::Change change)
{
    bar_.Kill();
    if (_temperature != nullptr) {
        bar_ = Engine::Tween::Create(_temperature);
        bar_.To(&Engine::Slider::Value, &Engine::Slider::SetValue,
                static_cast<float>(pot_.TempValue()) / static_cast<float>(CookPot::kTempLimit), change.duration)
            .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
    if (change.end != CookPot::End::None) PotOver(change.end);
}

void CookPanelUIGroup::Receive(const char* key, std::function<void(const std::any&)> handler)
{
    RegisterUIMessageReceiver(key, MessageReceiver::Of(this, key, std::move(handler), LifeToken()));
}

// Sends 1 when cooked and 0 for another end, under the same key Choose uses, so the receiver has
// to know which stage it is in. The panel stays open here; the fade out starts when the pot's
// animation raises its PotOver event.
void CookPanelUIGroup::PotOver(CookPot::End end)
{
    ShowPotBubbles(false);
    const bool cooked = end == CookPot::End::Cooked;
    Play(_potAni, cooked ? "PotDead" : "OutPot");
    Logic::LogicContext::Send(kContinueKey, cooked ? 1 : 0);
}

// Hides both bubbles before sending, so the answer cannot be given a second time while the reply
// plays out.
void CookPanelUIGroup::Choose(int index)
{
    if (m_CatchEscape != nullptr) m_CatchEscape->ChangeState(false);
    if (m_CatchHelp != nullptr) m_CatchHelp->ChangeState(false);
    Logic::LogicContext::Send(kContinueKey, index);
}

void CookPanelUIGroup::ShowPotBubbles(bool isShow)
{
    if (m_LeftBubble != nullptr) m_LeftBubble->ChangeState(isShow);
    if (m_RightBubble != nullptr) m_RightBubble->ChangeState(isShow);
}

void CookPanelUIGroup::Play(Engine::Animator* animator, const char* state)
{
    // An animator without a controller has no states to play, so the request is dropped quietly.
    if (animator != nullptr && animator->Controller() != nullptr) animator->Play(state);
}

} // namespace Halvek
