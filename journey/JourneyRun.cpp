// The journey's rules on the road: the per-frame walk of a leg, its months, fatigue and road items, the
// rest of an exhausted pilgrim, the end of a leg and the area that follows it, the decisions at the end
// of a life with the rollback of its fatal leg, and the weather's roll every 10 s of walking.

#include "journey/JourneyRun.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Halvek {

namespace {

// Looked up afresh by each method instead of being kept, since there may be no current player;
// callers test the result for null.
Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

int PartyCount(const Logic::PlayerLogic& player)
{
    return static_cast<int>(player.partners.size());
}

// Gives 6930 to 8470, so a drawn leg always ends short of kLegWalkCap (9000).
float DrawLegLength()
{
    return Mgr::GameRandom::Engine().Range(0.9f, 1.1f) * JourneyRun::kLegLength;
}

} // namespace

// The view is held by reference and must outlive the run. events_ is built from view_, so view_
// has to stay declared before it in the class.
JourneyRun::JourneyRun(JourneyView& view) : view_(view) {}

// The party animation starts at once, but Travelling ignores frames until the banner's callback in
// ShowMonthBkg sets travelling_. RollBackLeg later relies on the start distance recorded here.
void JourneyRun::StartTravel()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    needDistance_ = DrawLegLength();
    player->CurTravelItems = 0;
    player->TravelItemLimit = kLegItems;
    legStartDistance_ = player->distance;
    ResetTravelPara();
    ShowMonthBkg();
    view_.SetPartyWalking(true);
}

// Clears only the leg's own counters. The player's total distance and month stay, which is why
// RollBackLeg must read these counters before a new leg starts.
void JourneyRun::ResetTravelPara()
{
    if (Logic::PlayerLogic* player = CurPlayer()) {
        player->curTravelDistance = 0;
        player->CurTravelMonth = 0;
    }
    paused_ = false;
    fatigueDistance_ = 0;
}

void JourneyRun::ResumeLeg()
{
    paused_ = false;
    // The leg's length is not saved: a resumed leg draws a new one, so that its area marker comes ahead.
    if (needDistance_ <= 0.f) needDistance_ = DrawLegLength();
}

void JourneyRun::AssumeLegStartFromSave()
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    // With 50000 li left and 3200.4 walked the start is taken as 53201. Steps the mist turned back
    // count as walked too, so this is an upper bound; the clamp keeps it within the journey.
    const long long start =
        static_cast<long long>(player->distance) + static_cast<long long>(std::ceil(player->curTravelDistance));
    legStartDistance_ = static_cast<int>(std::clamp<long long>(start, 0, Logic::PlayerLogic::kJourneyLength));
}

// The order within a frame matters: distance first, then goal, fatigue and walk cap, each of which
// can end the frame, and only then months, road items, scenery and weather.
void JourneyRun::Travelling(float dt)
{
    if (!travelling_ || paused_) return;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;

    // Partner chatter: while it loads, the leg stands still.
    talkingInterval_ -= dt;
    // The timer is not reset here. Until SetTalkingInterval makes it positive again, each moving
    // frame with a partner stops at this return. Without partners it just runs further below zero.
    if (talkingInterval_ <= 0.f && PartyCount(*player) >= 1) {
        view_.StartPartnerTalk();
        return;
    }

    // Rounded up to whole li, so a positive step is never lost: 4.8 becomes 5.
    int d = static_cast<int>(std::ceil(dt * player->GetTravelSpeed()));
    // Kept from before ChangeDistance, so that the test below can tell whether this step reached a
    // new minimum. Ground covered again after a step back adds no follow distance.
    const int m = player->MinDistance;
    // Added before the mist may turn the step round, so this counts li walked in either direction.
    // Months, road items and the walk cap all go by it.
    player->curTravelDistance += static_cast<float>(d);
    if (player->JudgeWeather(WeatherType::Misty) && Mgr::GameRandom::Engine().Range(0.f, 1.f) < 0.6f) d = -d;
    player->ChangeDistance(d);
    if (player->MinDistance < m) player->AddFollowDistance(d);
    // Before the goal check: the step that reaches the goal shows 0 li left.
    view_.ShowDistance(DistanceLabel());
    if (player->distance <= 0) {
        OverTravel();
        return;
    }
    const std::string distanceLabel = DistanceLabel();
    if (CostFatigueOnTravel(d)) return;
    // A fallback for a leg that its area marker has not ended: the cap lies beyond any length
    // DrawLegLength gives.
    if (player->curTravelDistance > kLegWalkCap) {
        OverTravel();
        return;
    }

    // With no bonus a month takes 640 li, or 736 in a rainstorm.
    int perMonth = player->addTravelSpeedPerMonth + kMonthDistance;
    if (player->JudgeWeather(WeatherType::Rainstorm))
        perMonth = static_cast<int>(std::ceil(static_cast<float>(perMonth) * kRainstormMonthRate));
    const int months = static_cast<int>(std::floor(player->curTravelDistance / static_cast<float>(perMonth)));
    // Months only move forward. After 1300 li two months of 640 have passed; if a rainstorm then
    // raises the month to 736, the quotient drops to 1 and nothing happens until it exceeds 2.
    if (player->CurTravelMonth < months) {
        player->CurTravelMonth = months;
        player->PassMonth(1);
    }
    view_.ShowMonthText(Engine::Format(kMonthBannerTravelFormat, player->GetMonthInfo(), distanceLabel));

    // Rounding up places the first item on the first step, the next ones just past 1280, 2560 and
    // 3840 li.
    const int items = static_cast<int>(std::ceil(player->curTravelDistance / static_cast<float>(kItemDistance)));
    if (player->CurTravelItems < items && player->TravelItemLimit >= 1) {
        player->CurTravelItems = items;
        player->TravelItemLimit -= 1;
        view_.PlaceRoadItem();
        // Starting from 5, the limit falls to 1 with the fourth item. It is then set to 0, which
        // ends the items, and the area marker is placed instead: on a 7700 li leg, roughly 3860 li
        // ahead.
        if (player->TravelItemLimit == 1) {
            player->TravelItemLimit = 0;
            view_.PlaceAreaMarker(needDistance_ - player->curTravelDistance, [this] { OverTravel(); });
        }
    }
    // Frames that returned earlier move neither the road nor the weather's timer, so weather
    // stands still during partner talk and rest.
    view_.MoveRoad(dt);
    RefreshChangeWeather(dt);
}

std::string JourneyRun::DistanceLabel()
{
    const Logic::PlayerLogic* player = CurPlayer();
    return Engine::Format(kDistanceFormat, player != nullptr ? player->distance : 0);
}

// Weather changes only the fatigue a step costs, not the distance walked. In drizzle a step of 5
// counts as 4, since 3.75 is rounded up.
bool JourneyRun::CostFatigueOnTravel(int dis)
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
            // A treasure without a config record is listed by its id.
            notice += (data != nullptr ? data->Name : std::to_string(id)) + "、";
        }
        // Shown once per weather: ChangeWeather clears the flag. The sum above is still taken on
        // every step, because the factor below needs it.
        if (!sandstormTipShown_) {
            sandstormTipShown_ = true;
            if (!notice.empty()) {
                // Drops the separator after the last name. It takes several bytes, so its length
                // is measured rather than assumed to be 1.
                notice.erase(notice.size() - std::string("、").size());
                notice += Engine::Format(kSandstormTipTail, sum > 0 ? "增加" : "减少", std::abs(sum));
                view_.ShowTip(notice);
            }
        }
        // The treasures' sum is a percentage: -10 makes the storm cost 1.15 times the step. A sum so low
        // that the factor would turn negative costs nothing rather than giving fatigue back.
        const float factor = std::max(0.f, 1.25f + static_cast<float>(sum) / 100.f);
        dis = static_cast<int>(std::ceil(factor * static_cast<float>(dis)));
    }
    fatigueDistance_ += static_cast<float>(dis);
    // The distance one point of fatigue lasts: with two partners and no attribute bonus, 700 + 200
    // = 900.
    const float cost = player->GetExtraTravelAttr(Config::TravelAttrType::CostFatigue) + static_cast<float>(kFatigueBaseCost) +
        static_cast<float>(kFatiguePartnerCost * PartyCount(*player));
    if (fatigueDistance_ >= cost) {
        // Any excess over the cost is dropped, so one step takes at most one point.
        fatigueDistance_ = 0;
        player->SetAttr(Logic::AttrType::Fatigue, -1, true);
        if (player->GetAttr(Logic::AttrType::Fatigue) <= 0) {
            TriggerRestEvent();
            return true;
        }
    }
    return false;
}

// travelling_ is set before cb runs, so cb already sees the leg as moving. The callback holds this
// object, which must still exist when the banner is done.
void JourneyRun::ShowMonthBkg(std::function<void()> cb)
{
    if (const Logic::PlayerLogic* player = CurPlayer())
        view_.ShowMonthText(Engine::Format(kMonthBannerFormat, player->GetMonthInfo(), player->distance));
    view_.ShowMonthBanner([this, cb = std::move(cb)] {
        travelling_ = true;
        if (cb) cb();
    });
}

// travelling_ stays true and only the pause stops the leg, so it goes on from the same spot once
// the rest event calls back.
void JourneyRun::TriggerRestEvent()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    player->IsRestEve = true;
    ChangeTravelPauseState(true);
    view_.StartRestEvent([this] { ChangeTravelPauseState(false); });
}

// Keeps the flag and the party's animation in step; SetIsPauseTravel changes the flag alone.
void JourneyRun::ChangeTravelPauseState(bool state)
{
    paused_ = state;
    view_.SetPartyWalking(!state);
}

// Reached from the goal, the walk cap or the area marker. Walking is switched off first, and the
// soul score is saved before LegOver passes control to the view.
void JourneyRun::OverTravel()
{
    travelling_ = false;
    view_.HideMonthBanner();
    view_.SetPartyWalking(false);
    view_.ClearRoad();
    Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(Mgr::GameRandom::Engine().Range(4, 7)));
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    view_.LegOver();
}

void JourneyRun::EnterNextArea()
{
    // Opening the area saves as it goes; the step writes once.
    const Mgr::ProfileMgr::SaveHold hold;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    auto& configs = Mgr::ConfigDataMgr::Instance();
    if (player->isTriggerEndEvent || player->distance <= 0) {
        // Without a character record no end event starts, but the method still returns and draws
        // no area.
        if (const Config::CharacterTempData* temp = configs.GetCharTempDataById(player->Id()))
            view_.StartEndEvent(temp->EndEveAsset);
        return;
    }
    std::vector<Config::EveTag> tags;
    std::vector<Config::EveTag> ignore;
    const bool partnerChance = player->JudgeTriggerPartnerEve();
    const Config::EveLvType level = player->CurEveLvType();
    // At the other levels a party of more than three draws without any partner tag, and its
    // partner rate stays as it is.
    if (level == Config::EveLvType::Normal || level == Config::EveLvType::Middle || player->partners.size() <= 3) {
        if (partnerChance) {
            tags.push_back(Config::EveTag::Partner);
            // The rate starts over when a partner area is asked for and grows by 0.5 each time one
            // is excluded.
            player->PartnerEveRate = 0;
        } else {
            player->PartnerEveRate += 0.5f;
            ignore.push_back(Config::EveTag::Partner);
        }
    }
    const Config::EveLvData* data = configs.GetRandEveLvData(level, &tags, &ignore);
    const Config::TerrainData* terrain = data != nullptr ? data->GetTerrainData() : nullptr;
    if (terrain == nullptr) {
        // Every area of the level already reached (or a record naming no terrain): any area of the level
        // will do, even one reached before.
        Engine::Log::Warning("没有可去的新地界，改从本难度的全部地界中抽取");
        // This draw takes the level alone, so the partner tags no longer apply.
        data = configs.GetRandEveLvDataAnyReached(level);
        terrain = data != nullptr ? data->GetTerrainData() : nullptr;
    }
    if (terrain == nullptr) {
        Engine::Log::Error("本难度没有可去的地界，继续赶路");
        view_.SkipArea();
        return;
    }
    // The player's place and the reached mark are set before OpenArea, because opening the area
    // saves.
    Mgr::EventMgr::Instance().SetEveTags(data->Tags);
    player->CurContinentId = data->ContinentId;
    player->TerrainId = terrain->Id;
    player->AddOverMainEve(std::to_string(data->ContinentId) + "_" + std::to_string(data->TerId));
    view_.OpenArea(*terrain);
}

void JourneyRun::EveFinish()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    // A copy, so the key stays valid while its entry is removed. Each call plays one queued event;
    // the next leg begins only when a call finds the queue empty.
    const std::string queued = player->GetUnlockEvent();
    if (!queued.empty()) {
        events_.CreateEventByKey(queued);
        player->RemoveUnlockEvent(queued);
    } else {
        player->curEventGuid = std::string();
        // The flag lives on the player, so the further areas of the same life do not count as new
        // games.
        if (!player->curPlayTimeAdded) {
            player->curPlayTimeAdded = true;
            Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
            info.totalPlayTime += 1;
            bool has17 = false;
            // The play count condition is sent only while no owned equip has id 17.
            for (const auto& equip : Logic::RouletteInfo::Instance().equipList)
                if (equip && equip->Id() == 17) has17 = true;
            if (!has17)
                Logic::LogicContext::Send("BeginSecondPageCheckAimTypeSoulEquipsUnlocked",
                                          Config::RUnlockConditionType::PlayCount);
            info.UnlockTalentByType(Config::UnlockConditionType::PlayGameCount);
            info.UnlockNewCharacter();
            Mgr::ProfileMgr::Get().SaveGeneralInfo();
        }
        StartTravel();
        OnMainEventOver();
    }
    Mgr::ProfileMgr::Get().Save();
}

// The change is relative, like the single points taken on the road. No rest event is started here:
// exhaustion is tested in CostFatigueOnTravel, when the next point is spent.
void JourneyRun::OnMainEventOver()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    player->SetAttr(Logic::AttrType::Fatigue, -kMainEventFatigue, true);
    player->IsMainEve = false;
}

// Unlike StartTravel, this keeps the walked distance, months and item counts. The leg's length is
// settled before the banner can set the leg moving.
void JourneyRun::ResumeOnRoad()
{
    Event::EventReplay::SetRevertEventOver(true);
    view_.RevealScreen();
    ResumeLeg();
    ShowMonthBkg([this] { view_.SetPartyWalking(true); });
}

// Checked in order of precedence: death comes before abandonment, and both before the restart.
// Only a real death sets isTriDeadEvent.
bool JourneyRun::JudgeEndEvent()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return false;
    if (player->IsDead()) {
        player->isTriDeadEvent = true;
        view_.StartDeathEvent();
        return true;
    }
    if (player->isTriAbandon) {
        view_.StartDeathEvent();
        return true;
    }
    if (player->_isLastEvent) {
        view_.OfferRestart();
        return true;
    }
    return false;
}

bool JourneyRun::TakeRevival(const char* noneLeft)
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return false;
    // Tested before anything is changed, so a refused revival leaves the life as it was.
    if (player->willRebornByAdCount <= 0) {
        Engine::Log::Warning(noneLeft);
        return false;
    }
    // The qualified name calls the base class's version even if PlayerLogic overrides it; a plain
    // Reborn() could run different code.
    player->CharacterLogic::Reborn();
    // If this mark stayed, EnterNextArea would go straight to the end event.
    player->isTriggerEndEvent = false;
    player->isTriDeadEvent = false;
    player->curEventCanReStart = false;
    player->IsMainEve = false;
    player->willRebornByAdCount -= 1;
    return true;
}

void JourneyRun::SkipCurrentArea()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    // Same form as the key EnterNextArea records: continent 2 and terrain 5 give "2_5".
    const std::string area = std::to_string(player->CurContinentId) + "_" + std::to_string(player->TerrainId);
    player->AddSkipEve(area);
    player->RemoveMainEve(area);
}

void JourneyRun::RollBackLeg()
{
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    // The walked distance comes back, rounded up. It counts the steps the mist pushed back as walked
    // too, so the sum can lie behind the leg's start: the pilgrim goes back to that start at most.
    const long long back =
        static_cast<long long>(player->distance) + static_cast<long long>(std::ceil(player->curTravelDistance));
    const long long start = std::min<long long>(legStartDistance_, Logic::PlayerLogic::kJourneyLength);
    // With 50000 li left, 3200.4 walked and a start at 53000, the sum of 53201 is cut back to
    // 53000.
    player->distance = static_cast<int>(std::clamp<long long>(std::min(back, start), 0, Logic::PlayerLogic::kJourneyLength));
    // Ten months with three of them on this leg become seven; the total never drops below zero.
    player->month = std::max(0, player->month - player->CurTravelMonth);
    view_.ShowDistance(DistanceLabel());
    view_.ShowMonthText(Engine::Format(kMonthBannerTravelFormat, player->GetMonthInfo(), DistanceLabel()));
    // Has to come last: it zeroes the walked distance and months used above, and records the
    // restored distance as the new leg's start.
    StartTravel();
}

void JourneyRun::ChangeWeather(WeatherType type)
{
    // If the view does not take the weather, the player's weather and the tip flag stay unchanged,
    // so the rules keep matching the screen.
    if (!view_.ShowWeather(type)) return;
    if (Logic::PlayerLogic* player = CurPlayer()) player->SetWeather(type);
    sandstormTipShown_ = false;
}

void JourneyRun::RefreshChangeWeather(float dt)
{
    weatherDura_ -= dt;
    if (weatherDura_ > 0.f) return;
    // Restarted before the draw, so a failed draw or the same weather again also waits a full
    // interval.
    weatherDura_ = kWeatherInterval;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    const WeatherType old = player->CurWeatherType;
    const Config::WeatherWeight* drawn = Mgr::ConfigDataMgr::Instance().GetRandWeatherWeight();
    if (drawn == nullptr || drawn->Type == old) return;
    // Credits the weather that is ending, not the one drawn.
    Logic::GeneralInfo::Instance().AddREquipConditionProcess(Config::RUnlockConditionType::PassWeather, 1, 0,
                                                             Logic::AttrType::None, Logic::FightAttrType::None,
                                                             Config::MonsterType::None, Config::ItemType::RestDrop, old, 0, {});
    ChangeWeather(drawn->Type);
    view_.ShowWeatherTip(drawn->Desc);
}

} // namespace Halvek
