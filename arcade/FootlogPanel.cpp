/*
 * Runs a round of the log bridge from the panel's side: it binds the scene's parts, counts a tip
 * down, starts the walker and turns messages into calls on it. Buttons, walker, log and finish
 * line hold no pointer to the panel; they send string keys, and the handlers at the end unpack the
 * payload from a std::any. Both ways of ending a round, the kOver key and the drop-down key, meet
 * in Over, where frame_ decides whether the ending still counts. The bindings must exist before
 * OnInit, and a new round needs ResetPara before StartGame because the ended flags outlive a
 * round.
 */
#include "arcade/FootlogPanel.h"

#include "data/logic/LogicContext.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr const char* kTuningPaths[] = {"SetForce", "SetPressForce", "SetCloudForce", "ConfirmChange", "ForceInfo"};

} // namespace

// --- push button -------------------------------------------------------------------------------------

void FootlogBtn::SetForceState(bool state)
{
    // The receiving handlers any_cast to exactly bool, so the payload type matters: an int 1 under
    // the same key would be ignored. IsLeft picks the key and has to be set before the first
    // press.
    Logic::LogicContext::Send(IsLeft ? FootlogPanel::kSetLeftForceState : FootlogPanel::kSetRightForceState, state);
}

// --- gust cloud --------------------------------------------------------------------------------------

void CloudTip::Show(bool isLeft, float y)
{
    Engine::RectTransform* rect = Transform();
    Engine::Image* image = GetGameObject()->GetComponent<Engine::Image>();
    if (image != nullptr) {
        image->SetSprite(isLeft ? "CloudTip_Left" : "CloudTip_Right");
        image->SetNativeSize();
    }
    // The drift below is relative and leaves the height alone: a left cloud goes from x = -540 to
    // -40, a right one from 540 to 40, so each ends just short of the middle on its own side.
    rect->SetAnchoredPosition({isLeft ? -kStartX : kStartX, y});
    _moveAni = Engine::Tween::Create(rect)
                   .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
                       Engine::Vector2{isLeft ? kDrift : -kDrift, 0.f}, kMoveDura)
                   .AsRelative();
    // With no image there is nothing to fade, but the cloud must still go away: a bare wait of 0.3
    // + 0.5 + 0.3 = 1.1 s, as long as the drift, leads to the same DestroySelf.
    if (image == nullptr) {
        _showAni = Engine::Tween::Create(rect).Interval(kFadeDura + kHoldDura + kFadeDura).OnComplete([this] { DestroySelf(); });
        return;
    }
    // Made transparent before the fade is built, so the cloud does not appear at full strength
    // ahead of the first tween step.
    image->SetAlpha(0.f);
    auto alpha = [image] { return image->GetColor().a; };
    auto setAlpha = [image](const float& a) { image->SetAlpha(a); };
    _showAni = Engine::Tween::Create(image)
                   .To(alpha, setAlpha, 1.f, kFadeDura)
                   .Interval(kHoldDura)
                   .To(alpha, setAlpha, 0.f, kFadeDura)
                   .OnComplete([this] { DestroySelf(); });
}

// Ends both tweens before the base class destroys the object, because they work through raw
// pointers to its parts. The fade's completion calls this too, so it must also work from inside
// that callback.
void CloudTip::DestroySelf()
{
    _showAni.Kill();
    _moveAni.Kill();
    UIRoot::DestroySelf();
}

// --- panel -------------------------------------------------------------------------------------------

void FootlogPanel::InstallField()
{
    m_LeftButton = BindField<Engine::Button>("Left");
    m_RightButton = BindField<Engine::Button>("Right");
    m_FinishLineFinishLine = GetOrAddComponect<FinishLine>(BindChild("End/FinishLine"));
    m_PlayerPersonInFootlog = GetOrAddComponect<PersonInFootlog>(BindChild("FootLogPart/Player"));
    m_FootlogFootlog = GetOrAddComponect<Footlog>(BindChild("FootLogPart/Footlog"));
    _tip = BindField<Engine::CanvasGroup>("Tip");
    _tipDuration = BindField<Engine::Text>("Tip/TipDuration");
    _setForce = BindField<Engine::InputField>("SetForce");
    _setPressForce = BindField<Engine::InputField>("SetPressForce");
    _setCloudForce = BindField<Engine::InputField>("SetCloudForce");
    m_ConfirmChangeButton = BindField<Engine::Button>("ConfirmChange");
    _forceInfo = BindField<Engine::Text>("ForceInfo");
    // Both buttons share one component class, so the side has to be written here; left at its
    // default of false, the left button would push right.
    if (m_LeftButton) GetOrAddComponect<FootlogBtn>(m_LeftButton->GetGameObject())->IsLeft = true;
    if (m_RightButton) GetOrAddComponect<FootlogBtn>(m_RightButton->GetGameObject())->IsLeft = false;
}

void FootlogPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Init fetches the body and rectangle that the handlers registered below reach through the
    // walker, so it comes first.
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->Init();
    InitDebugPart();
    RegisterUIMessageReceiver(kStartGame, &FootlogPanel::OnStartGameMsg);
    RegisterUIMessageReceiver(kAddForce, &FootlogPanel::OnAddForceMsg);
    RegisterUIMessageReceiver(kOver, &FootlogPanel::OnOverMsg);
    RegisterUIMessageReceiver(kPlayerDropDown, &FootlogPanel::OnPlayerDropDownMsg);
    RegisterUIMessageReceiver(kCreateCloudTip, &FootlogPanel::OnCreateCloudTipMsg);
    RegisterUIMessageReceiver(kSetLeftForceState, &FootlogPanel::OnSetLeftForceStateMsg);
    RegisterUIMessageReceiver(kSetRightForceState, &FootlogPanel::OnSetRightForceStateMsg);
}

void FootlogPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    ShowTip();
}

void FootlogPanel::InitDebugPart()
{
    // The forces are a developer's tuning: a player's build neither shows nor wires them.
    const bool developer = Engine::Build::IsDeveloper();
    for (const char* path : kTuningPaths) {
        if (Engine::GameObject* part = SceneObject()->Find(path)) part->SetActive(developer);
    }
    // Past this point ApplyTuning gets its one caller; returning here leaves the walker on its
    // built-in forces.
    if (!developer || m_ConfirmChangeButton == nullptr) return;
    m_ConfirmChangeButton->OnClick().AddListener([this] { ApplyTuning(); });
}

// Trims blanks and one leading plus, which from_chars would reject, then demands that the whole
// rest be a number. " +1.5 " gives 1.5, while "2.5x", "1,5" and an empty field give 0.
float FootlogPanel::ParseForce(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, hence the check of the end
    // pointer. It also accepts "inf" and "nan", which must not reach the physics, hence isfinite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.f;
    return value;
}

// Replaces all three forces together, so a field left empty sets its force to 0 rather than
// keeping the old one. The round then restarts without the tip; ResetPara leaves the base forces
// alone, so the new values survive it.
void FootlogPanel::ApplyTuning()
{
    PersonInFootlog* walker = m_PlayerPersonInFootlog;
    if (walker == nullptr) return;
    const float f = ParseForce(_setForce ? _setForce->GetText() : std::string());
    const float p = ParseForce(_setPressForce ? _setPressForce->GetText() : std::string());
    const float c = ParseForce(_setCloudForce ? _setCloudForce->GetText() : std::string());
    walker->ChangeForce(f, p, c);
    // Read before ResetPara, which zeroes the wind; afterwards the text would show a wind of 0
    // instead of the resized one.
    SetText(_forceInfo, walker->GetForceInfo());
    ResetPara();
    walker->StartGame();
}

// Shows the tip and hands three callbacks to the countdown: one writes the number, one fades the
// tip out, and the last starts the round.
void FootlogPanel::ShowTip()
{
    if (_tip == nullptr) return;
    tipShowing_ = true;
    SetActive(_tip, true);
    _tip->SetAlpha(1.f);
    // Ends a fade left on the tip from an earlier showing, which would otherwise pull the alpha
    // just set back down.
    Engine::Tween::Kill(_tip);
    auto show = [this](int count) { SetText(_tipDuration, count); };
    auto fadeOut = [this](std::function<void()> start) {
        ShowFadeAni(false, _tip, SmallGameFrame::kCountFade, std::move(start));
    };
    auto start = [this] {
        SetActive(_tip, false);
        tipShowing_ = false;
        // Held buttons reach the walker during the countdown too, so the round is put back to its
        // start before the walk begins.
        ResetPara();
        if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->StartGame();
    };
    // The callbacks capture this, so the countdown is bound to the scene object instead of running
    // free.
    frame_.Countdown(kTipFrom, show, fadeOut, start).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
}

// Clears the ended state in each place that keeps one: walker, frame, finish line and log. One
// left set would make the next round ignore that part's fall, win or result.
void FootlogPanel::ResetPara()
{
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->ResetPara();
    frame_.Reset();
    if (m_FinishLineFinishLine) m_FinishLineFinishLine->SetOver(false);
    if (m_FootlogFootlog) m_FootlogFootlog->SetOver(false);
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->ResetPara();
}

// A fall can report twice, once through OnPlayerDropDownMsg and again when the walker's shrink
// ends and sends kOver. When End returns false nothing below runs, so the result isn't sent again.
void FootlogPanel::Over(bool isSuc)
{
    if (!frame_.End(isSuc)) return;
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->Stop();
    // Neither callback captures the panel: closing looks it up by type, and the result is a copied
    // bool, so both still work once the panel is gone.
    SmallGameFrame::LeaveThroughTransition(
        [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<FootlogPanel>();
        },
        [isSuc] { SmallGameFrame::SendResult(isSuc); });
}

Engine::Task<> FootlogPanel::CreateCloudTip(bool isLeft)
{
    // The template arrives after a wait, so the walker's height is read below it, and the cloud
    // appears where the walker is by then, not where it was when the gust began.
    Corvale::Framework::Runtime::HotFix::UI::TemplateInstance made =
        co_await Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate("CloudTip", SceneObject());
    Engine::GameObject* cloud = made.Get();
    if (cloud == nullptr) co_return;
    const float y = m_PlayerPersonInFootlog && m_PlayerPersonInFootlog->Rect()
        ? m_PlayerPersonInFootlog->Rect()->AnchoredPosition().y
        : PersonInFootlog::kStartPosition.y;
    // With the walker at its start height of -590 the cloud sits at -590 + 90 = -500.
    GetOrAddComponect<CloudTip>(cloud)->Show(isLeft, y + kCloudLift);
}

// --- bus keys ----------------------------------------------------------------------------------------

void FootlogPanel::OnStartGameMsg(const std::any&)
{
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->StartGame();
}

void FootlogPanel::OnAddForceMsg(const std::any& payload)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so a double or
    // an int payload is ignored. The force is added once, on top of what FixedUpdate applies in
    // each step.
    const float* value = std::any_cast<float>(&payload);
    if (value == nullptr || m_PlayerPersonInFootlog == nullptr || m_PlayerPersonInFootlog->Body() == nullptr) return;
    m_PlayerPersonInFootlog->Body()->AddForce({*value, 0.f});
}

void FootlogPanel::OnOverMsg(const std::any& payload)
{
    if (const bool* isSuc = std::any_cast<bool>(&payload)) Over(*isSuc);
}

void FootlogPanel::OnPlayerDropDownMsg(const std::any&)
{
    // DropAni only begins the shrink; the loss is settled at once by the next call rather than
    // when the animation ends.
    if (m_PlayerPersonInFootlog) m_PlayerPersonInFootlog->DropAni();
    Over(false);
}

void FootlogPanel::OnCreateCloudTipMsg(const std::any& payload)
{
    if (const bool* isLeft = std::any_cast<bool>(&payload))
        CreateCloudTip(*isLeft).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
}

void FootlogPanel::OnSetLeftForceStateMsg(const std::any& payload)
{
    // The condition tests the pointer, not the bool it points to, so the false sent on release
    // gets through and ends the push.
    if (const bool* held = std::any_cast<bool>(&payload); held && m_PlayerPersonInFootlog)
        m_PlayerPersonInFootlog->SetLeftForce(*held);
}

void FootlogPanel::OnSetRightForceStateMsg(const std::any& payload)
{
    if (const bool* held = std::any_cast<bool>(&payload); held && m_PlayerPersonInFootlog)
        m_PlayerPersonInFootlog->SetRightForce(*held);
}

} // namespace Halvek
