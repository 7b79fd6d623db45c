// The travel legs of the journey screen: its leg steps handed to the journey run, and what the run
// shows on it: the distance plate, the month banner, the party's walk, the road and the rest event.

#include "data/ui/FigureClips.h"
#include "journey/MainPanel.h"

#include "data/logic/LogicContext.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"

namespace Halvek {

// The state of a leg lives in run_; the leg methods here pass the call on, while the Show methods
// below touch the widgets.
void MainPanel::StartTravel()
{
    run_.StartTravel();
}

void MainPanel::ResetTravelPara()
{
    run_.ResetTravelPara();
}

void MainPanel::ResetInfoInTravel()
{
    // The figures go with the list, so that the rebuild below does not leave orphans in the row.
    ClearExtraCharacter(0);
    CLearInfos();
    if (m_InfoSViewContent) m_InfoSViewContent->SetSizeDelta({0.f, 0.f});
    // Starts a rebuild that may finish after this method has returned, so code that follows must
    // not count on the figures being there yet.
    RefreshCharacter();
    SetRestartButtonState(false);
    SetActive(m_RestButton, false);
    ClearMulInfos();
    RefreshNameAndTitle();
}

// The frame step with its gate: nothing moves unless a leg is running and not paused. The overload
// with dt has no such test, so calling it directly steps the run regardless.
void MainPanel::Travelling()
{
    if (!IsTravel() || IsPauseTravel()) return;
    Travelling(Engine::Time::deltaTime());
}

void MainPanel::Travelling(float dt)
{
    run_.Travelling(dt);
}

std::string MainPanel::DistanceLabel() const
{
    return JourneyRun::DistanceLabel();
}

void MainPanel::RefreshDistanceInfo()
{
    ShowDistance(DistanceLabel());
}

void MainPanel::SetMonthText(const std::string& text)
{
    SetText(m_MonthInfoText, text);
}

bool MainPanel::CostFatigueOnTravel(int dis)
{
    return run_.CostFatigueOnTravel(dis);
}

void MainPanel::ShowMonthBkg(std::function<void()> cb)
{
    run_.ShowMonthBkg(std::move(cb));
}

void MainPanel::HideMonthBkg()
{
    if (m_MonthBkg == nullptr) return;
    // Stops a growing banner first, otherwise two tweens would pull the same scale in opposite
    // directions. The shrink then starts from the size reached so far, and the banner is switched
    // off once it is at zero.
    _monthAni.Kill();
    _monthAni = Engine::Tween::Create(m_MonthBkg);
    _monthAni
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{0.f, 0.f}, kBannerDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this] { SetActive(m_MonthBkg, false); });
}

void MainPanel::TriggerRestEvent()
{
    run_.TriggerRestEvent();
}

void MainPanel::ChangeTravelPauseState(bool state)
{
    run_.ChangeTravelPauseState(state);
}

void MainPanel::OverTravel()
{
    run_.OverTravel();
}

void MainPanel::ShowDistance(const std::string& label)
{
    SetText(m_DistanceInfoText, label);
}

void MainPanel::ShowMonthText(const std::string& text)
{
    SetMonthText(text);
}

// shown runs when the banner has fully grown, or before this method returns if there is no banner,
// so callers must be ready for both.
void MainPanel::ShowMonthBanner(std::function<void()> shown)
{
    if (m_MonthBkg == nullptr) {
        // Without a banner the leg starts at once.
        if (shown) shown();
        return;
    }
    SetActive(m_MonthBkg, true);
    // A hide still under way has to be stopped here, since its completion would switch off the
    // banner just shown.
    _monthAni.Kill();
    _monthAni = Engine::Tween::Create(m_MonthBkg);
    _monthAni
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kBannerDura)
        .SetEase(Engine::Ease::OutBack)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([shown = std::move(shown)] {
            if (shown) shown();
        });
}

void MainPanel::HideMonthBanner()
{
    HideMonthBkg();
}

// This also drives the ground and the partners through ChangePlayerAni: walking sets
// kWalkGroundSpeed, idling sets the speed to 0.
void MainPanel::SetPartyWalking(bool walking)
{
    ChangePlayerAni(walking ? UI::FigureClip::kWalk : UI::FigureClip::kIdle);
}

void MainPanel::ShowTip(const std::string& text)
{
    Logic::LogicContext::ShowTip(text);
}

void MainPanel::StartPartnerTalk()
{
    ShowRandPartnerDialog();
}

void MainPanel::StartRestEvent(std::function<void()> over)
{
    CreateRandEventByKey("rest");
    std::weak_ptr<const void> life = LifeToken();
    // The run's continuation is attached to the event just created. As with the area marker, the
    // weak token drops it once the screen is gone, and over must not be empty.
    run_.Events().SetFinishAction(
        [life, over = std::move(over)] {
        if (!life.expired()) over();
        },
        false);
}

void MainPanel::LegOver()
{
    ContinueGo();
}

} // namespace Halvek
