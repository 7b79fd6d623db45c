// The end of a life on the journey screen: the restart and revival buttons, the revival by a rewarded
// video that rolls the fatal leg back, the recovery from a rest event, and the start of a new life.

#include "data/ui/FigureClips.h"
#include "journey/MainPanel.h"

#include "journey/NextLife.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "services/ADMgr.h"

namespace Halvek {

namespace {

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

void PlayButtonSound()
{
    UI::PlayClick(MainPanel::kClickSound);
}

bool Shown(const Engine::Component* widget)
{
    return widget != nullptr && widget->GetGameObject() != nullptr && widget->GetGameObject()->ActiveSelf();
}

// The revival and the recovery are each asked for, paid by a rewarded video, and granted only while
// their button still offers them, so that a video answered late, or a second request, cannot grant twice.
void OfferRewardedEnd(const char* ask, Logic::AdType ad, Engine::Button* offer, std::weak_ptr<const void> life,
                      std::function<void()> grant)
{
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(ask).SetConfirmAction([ad, offer, life, grant] {
        Mgr::ADMgr::WatchRewardedAd({ad}, [offer, life, grant] {
            if (life.expired()) return;
            if (!Shown(offer)) {
                Engine::Log::Warning("这次奖励已经用过，不再生效");
                return;
            }
            grant();
        });
    }));
}

} // namespace

void MainPanel::SetRestartButtonState(bool state)
{
    SetActive(m_RestartButton, state);
    const Logic::PlayerLogic* player = CurPlayer();
    if (state && player != nullptr && player->willRebornByAdCount > 0) {
        if (player->IsRestEve) {
            SetActive(m_OverRestEveButton, true);
        } else {
            SetActive(m_ReEventButton, true);
        }
    } else {
        SetActive(m_ReEventButton, false);
        SetActive(m_OverRestEveButton, false);
    }
}

void MainPanel::OnReEventClick()
{
    PlayButtonSound();
    OfferRewardedEnd(kReEventAsk, Logic::AdType::RestartCurEve, m_ReEventButton, LifeToken(), [this] { RestartCurEve(); });
}

void MainPanel::OnOverRestEveClick()
{
    PlayButtonSound();
    OfferRewardedEnd(kOverRestEveAsk, Logic::AdType::RestartRestEve, m_OverRestEveButton, LifeToken(),
                     [this] { RestartRestEve(); });
}

void MainPanel::ResetInfo()
{
    ResetInfoInTravel();
    Logic::LogicContext::Send("CookPanelShowAni", false);
}

void MainPanel::RebornPlayer()
{
    OpenHubForNextLife();
}

void MainPanel::RestartCurEve()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr || !run_.TakeRevival("这一世已没有起死回生的机会")) return;
    SetRestartButtonState(false);
    ChangePlayerAni(UI::FigureClip::kIdle);
    SetRevertEventOver(true);
    if (m_CanvasGroup) m_CanvasGroup->SetAlpha(1.f);
    Logic::LogicContext::ShowTip(kRebornTip);
    // The latest event starts again once the leg has been rolled back and its cards are gone, so that
    // its cards follow the clearing instead of racing it. The new leg waits while the event plays; the
    // event's own finish walks on.
    const std::string guid = player->LastestEveGuid;
    std::weak_ptr<const void> life = LifeToken();
    BackToHistory([this, life, guid] {
        if (life.expired() || guid.empty()) return;
        ChangeTravelPauseState(true);
        CreateEventByKey(guid, {}, false, 0, [this, life](bool found) {
            if (!life.expired() && !found) ChangeTravelPauseState(false);
        });
    });
    player->curEventNodeOptions.clear();
}

void MainPanel::BackToHistory()
{
    BackToHistory(std::function<void()>());
}

void MainPanel::BackToHistory(std::function<void()> then)
{
    if (CurPlayer() == nullptr) return;
    run_.SkipCurrentArea();
    const int serial = ++historySerial_;
    UI::FadeGroup(m_InfoSViewCanvasGroup, 0.f, kHistoryFadeDura, Lifetime(), [this, serial, then = std::move(then)] {
        if (serial != historySerial_) return;
        if (CurPlayer() == nullptr) return;
        ResetInfoInTravel();
        SetActive(m_InfoSView, false);
        if (m_AreaPartAnimator) m_AreaPartAnimator->Play("Hide");
        run_.RollBackLeg();
        CLearInfos();
        RefreshInfoContent(0.f, true);
        if (then) then();
    });
}

void MainPanel::RestartRestEve()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr || !run_.TakeRevival("这一世已没有恢复体力的机会")) return;
    SetRestartButtonState(false);
    Logic::LogicContext::ShowTip(kRestRecoverTip);
    player->SetAttr(Logic::AttrType::Fatigue, kRestRecoverFatigue, true);
    DealFullEventOver();
}

} // namespace Halvek
