// The travel legs of the journey screen: the per-frame walk, months, fatigue, the rest on the road and
// the end of a leg; and the road's area marker that ends a leg.

#include "data/ui/FigureClips.h"
#include "journey/MainPanel.h"

#include "journey/PlayerUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Halvek {

namespace {

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

int PartyCount(const Logic::PlayerLogic& player)
{
    return static_cast<int>(player.partners.size());
}

} // namespace

void MainPanel::StartTravel()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    _curNeedDis = Mgr::GameRandom::Engine().Range(0.9f, 1.1f) * kLegLength;
    player->CurTravelItems = 0;
    player->TravelItemLimit = 5;
    _legStartDistance = player->distance;
    ResetTravelPara();
    ShowMonthBkg();
    ChangePlayerAni(UI::FigureClip::kWalk);
}

void MainPanel::ResetTravelPara()
{
    if (Logic::PlayerLogic* player = CurPlayer()) {
        player->curTravelDistance = 0;
        player->CurTravelMonth = 0;
    }
    _isPauseTravel = false;
    _costFatigueDistance = 0;
}

void MainPanel::ResetInfoInTravel()
{
    // The figures go with the list, so that the rebuild below does not leave orphans in the row.
    ClearExtraCharacter(0);
    CLearInfos();
    if (m_InfoSViewContent) m_InfoSViewContent->SetSizeDelta({0.f, 0.f});
    RefreshCharacter();
    SetRestartButtonState(false);
    SetActive(m_RestButton, false);
    ClearMulInfos();
    RefreshNameAndTitle();
}

void MainPanel::Travelling()
{
    if (!_isTravel || _isPauseTravel) return;
    Travelling(Engine::Time::deltaTime());
}

void MainPanel::Travelling(float dt)
{
    if (!_isTravel || _isPauseTravel) return;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;

    // Partner chatter: while it loads, the leg stands still.
    _rdTalkingInterval -= dt;
    if (_rdTalkingInterval <= 0.f && PartyCount(*player) >= 1) {
        ShowRandPartnerDialog();
        return;
    }

    int d = static_cast<int>(std::ceil(dt * player->GetTravelSpeed()));
    const int m = player->MinDistance;
    player->curTravelDistance += static_cast<float>(d);
    if (player->JudgeWeather(WeatherType::Misty) && Mgr::GameRandom::Engine().Range(0.f, 1.f) < 0.6f) d = -d;
    player->ChangeDistance(d);
    if (player->MinDistance < m) player->AddFollowDistance(d);
    // Before the goal check: the step that reaches the goal shows 0 li left.
    RefreshDistanceInfo();
    if (player->distance <= 0) {
        OverTravel();
        return;
    }
    const std::string distanceLabel = DistanceLabel();
    if (CostFatigueOnTravel(d)) return;
    if (player->curTravelDistance > kLegWalkCap) {
        OverTravel();
        return;
    }

    int perMonth = player->addTravelSpeedPerMonth + kMonthDistance;
    if (player->JudgeWeather(WeatherType::Rainstorm))
        perMonth = static_cast<int>(std::ceil(static_cast<float>(perMonth) * kRainstormMonthRate));
    const int months = static_cast<int>(std::floor(player->curTravelDistance / static_cast<float>(perMonth)));
    if (player->CurTravelMonth < months) {
        player->CurTravelMonth = months;
        player->PassMonth(1);
    }
    SetMonthText(Engine::Format(kMonthBannerTravelFormat, player->GetMonthInfo(), distanceLabel));

    const int items = static_cast<int>(std::ceil(player->curTravelDistance / static_cast<float>(kItemDistance)));
    if (player->CurTravelItems < items && player->TravelItemLimit >= 1) {
        player->CurTravelItems = items;
        player->TravelItemLimit -= 1;
        CreateRandTravelItem();
        if (player->TravelItemLimit == 1) {
            player->TravelItemLimit = 0;
            std::weak_ptr<const void> life = LifeToken();
            CreateTravelArea(_curNeedDis - player->curTravelDistance, [this, life] {
                if (!life.expired()) OverTravel();
            });
        }
    }
    RefreshTravelItemPos(dt);
    RefreshChangeWeather(dt);
}

std::string MainPanel::DistanceLabel() const
{
    const Logic::PlayerLogic* player = CurPlayer();
    return Engine::Format(kDistanceFormat, player != nullptr ? player->distance : 0);
}

void MainPanel::RefreshDistanceInfo()
{
    SetText(m_DistanceInfoText, DistanceLabel());
}

void MainPanel::SetMonthText(const std::string& text)
{
    SetText(m_MonthInfoText, text);
}

bool MainPanel::CostFatigueOnTravel(int dis)
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return false;
    if (player->JudgeWeather(WeatherType::Drizzle)) {
        dis = static_cast<int>(std::ceil(static_cast<float>(dis) * 0.75f));
    } else if (player->JudgeWeather(WeatherType::Sandstorm)) {
        int sum = 0;
        std::string notice;
        for (const auto& [id, value] : player->r_CostFatigueDistance) {
            sum += value;
            const Config::RouletteEquipData* data = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id);
            notice += (data != nullptr ? data->Name : std::to_string(id)) + "、";
        }
        if (!hasShowSandstormTipInfo) {
            hasShowSandstormTipInfo = true;
            if (!notice.empty()) {
                notice.erase(notice.size() - std::string("、").size());
                notice += Engine::Format(kSandstormTipTail, sum > 0 ? "增加" : "减少", std::abs(sum));
                Logic::LogicContext::ShowTip(notice);
            }
        }
        // The treasures' sum is a percentage: -10 makes the storm cost 1.15 times the step. A sum so low
        // that the factor would turn negative costs nothing rather than giving fatigue back.
        const float factor = std::max(0.f, 1.25f + static_cast<float>(sum) / 100.f);
        dis = static_cast<int>(std::ceil(factor * static_cast<float>(dis)));
    }
    _costFatigueDistance += static_cast<float>(dis);
    const float cost = player->GetExtraTravelAttr(Config::TravelAttrType::CostFatigue) + static_cast<float>(kFatigueBaseCost) +
        static_cast<float>(kFatiguePartnerCost * PartyCount(*player));
    if (_costFatigueDistance >= cost) {
        _costFatigueDistance = 0;
        player->SetAttr(Logic::AttrType::Fatigue, -1, true);
        if (player->GetAttr(Logic::AttrType::Fatigue) <= 0) {
            TriggerRestEvent();
            return true;
        }
    }
    return false;
}

void MainPanel::ShowMonthBkg(std::function<void()> cb)
{
    if (const Logic::PlayerLogic* player = CurPlayer())
        SetMonthText(Engine::Format(kMonthBannerFormat, player->GetMonthInfo(), player->distance));
    if (m_MonthBkg == nullptr) {
        // Without a banner the leg starts at once.
        _isTravel = true;
        if (cb) cb();
        return;
    }
    SetActive(m_MonthBkg, true);
    _monthAni.Kill();
    _monthAni = Engine::Tween::Create(m_MonthBkg);
    _monthAni
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kBannerDura)
        .SetEase(Engine::Ease::OutBack)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this, cb = std::move(cb)] {
            _isTravel = true;
            if (cb) cb();
        });
}

void MainPanel::HideMonthBkg()
{
    if (m_MonthBkg == nullptr) return;
    _monthAni.Kill();
    _monthAni = Engine::Tween::Create(m_MonthBkg);
    _monthAni
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{0.f, 0.f}, kBannerDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this] { SetActive(m_MonthBkg, false); });
}

void MainPanel::TriggerRestEvent()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    player->IsRestEve = true;
    ChangeTravelPauseState(true);
    CreateRandEventByKey("rest");
    std::weak_ptr<const void> life = LifeToken();
    _finishRunsQueue = false;
    _finishAc = [this, life] {
        if (!life.expired()) ChangeTravelPauseState(false);
    };
}

void MainPanel::ChangeTravelPauseState(bool state)
{
    _isPauseTravel = state;
    ChangePlayerAni(state ? UI::FigureClip::kIdle : UI::FigureClip::kWalk);
}

void MainPanel::OverTravel()
{
    _isTravel = false;
    HideMonthBkg();
    ChangePlayerAni(UI::FigureClip::kIdle);
    ClearTravelItem();
    Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(Mgr::GameRandom::Engine().Range(4, 7)));
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    ContinueGo();
}

} // namespace Halvek
