// The checks of the travel events: the condition list of a triggered event and the developer statistic
// of the travel-event draw.

#include "journey/TravelEventChecks.h"

#include "data/config/EffectRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Halvek {

namespace {

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

// Makes a scratch copy of the live player the current life for the lifetime of the guard, and puts the
// live one back however the scope is left. The travel-event draws read the current life (its finished
// main events weight the draw, its travelled events and party decide a branch's events), so the copy
// has to be the current one while they run. Nothing runs a frame meanwhile, so no screen sees the copy.
class ScratchPlayer {
public:
    ScratchPlayer()
        : live_(Mgr::GameMgr::Instance().PlayerPtr()),
          scratch_(live_ ? std::make_shared<Logic::PlayerLogic>(*live_) : std::make_shared<Logic::PlayerLogic>())
    {
        Mgr::GameMgr::Instance().SetPlayer(scratch_);
    }
    ~ScratchPlayer() { Mgr::GameMgr::Instance().SetPlayer(live_); }
    ScratchPlayer(const ScratchPlayer&) = delete;
    ScratchPlayer& operator=(const ScratchPlayer&) = delete;

    Logic::PlayerLogic& operator*() const { return *scratch_; }
    Logic::PlayerLogic* operator->() const { return scratch_.get(); }

private:
    std::shared_ptr<Logic::PlayerLogic> live_;
    std::shared_ptr<Logic::PlayerLogic> scratch_;
};

} // namespace

// --- the conditions of a triggered event --------------------------------------------------------------

bool TravelEventChecks::JudgeTriEventCondition(const std::vector<Config::ConditionData>& conditions)
{
    using Config::ConditionType;
    const Logic::PlayerLogic* player = CurPlayer();
    for (const Config::ConditionData& c : conditions) {
        switch (c.ConditionType) {
        case ConditionType::Attribute:
            // Attribute conditions chain: a pass goes on to the next condition.
            if (player == nullptr || !Mgr::GameMgr::JudgeValue(player->GetAttr(c.AttrType), c.Value, c.CompareType)) {
                return false;
            }
            break;
        case ConditionType::HasAimPartner: return player != nullptr && player->JudgeHasAimPartner(c.PartnerId);
        case ConditionType::PartnerCount:
            return player != nullptr &&
                Mgr::GameMgr::JudgeValue(static_cast<int>(player->partners.size()), c.PartnerCount, c.CompareType);
        case ConditionType::PartnerFight:
            return player != nullptr &&
                Mgr::GameMgr::JudgeValue(player->GetAttr(Logic::AttrType::Luck), c.PartnerFight, c.CompareType);
        case ConditionType::EveryEat:
        case ConditionType::Rate: return Mgr::GameRandom::Engine().Range(0.f, 100.f) <= c.Rate;
        case ConditionType::WinCount: return player != nullptr && player->WinCount >= c.WinCount;
        case ConditionType::Weather: return player != nullptr && player->CurWeatherType == c.WeatherType;
        case ConditionType::Fight: return Mgr::GameMgr::Instance().GetPlayerState() == Mgr::PlayerState::Fight;
        default: break;
        }
    }
    return true;
}

// --- developer statistic of the travel events ---------------------------------------------------------

void TravelEventChecks::SimulateRollResult()
{
    constexpr int kRuns = 10000;
    constexpr int kSteps = 56;
    constexpr int kSmallId = 5;
    constexpr int kMiddleId = 6;
    constexpr int kLargeId = 4;

    std::map<int, int> recordCounts;
    std::set<std::string> eventGuids;
    const std::vector<Config::TravelItemType> ignore{Config::TravelItemType::Npc};
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    {
        // The statistic resets the area bookkeeping and fills it with made-up progress: it runs on a copy,
        // so that a life in progress keeps its area, its finished main events and its travelled events.
        ScratchPlayer scratch;
        for (int run = 0; run < kRuns; ++run) {
            scratch->ResetContinentInfo();
            for (int step = 0; step < kSteps; ++step) {
                // Appended as is: the draw weights follow the number of finished main events.
                if (step != 0 && step % 4 == 0) scratch->OverMainEves.push_back(std::to_string(run));
                const Config::TravelEveData* data = config.GetRandTravelEveData(&ignore, &scratch->TraveledEvents);
                if (data == nullptr) continue;
                ++recordCounts[data->ID];
                if (data->TravelItemType != Config::TravelItemType::Branch) continue;
                const int index = data->GetRandUsefulEveIndex();
                if (index < 0 || index >= static_cast<int>(data->Events.size())) continue;
                const std::string& guid = data->Events[static_cast<std::size_t>(index)].Guid;
                scratch->AddTraveledEve(guid);
                eventGuids.insert(guid);
            }
        }
    }

    const auto countOf = [&recordCounts](int id) {
        const auto it = recordCounts.find(id);
        return it != recordCounts.end() ? it->second : 0;
    };
    const int small = countOf(kSmallId);
    const int middle = countOf(kMiddleId);
    const int large = countOf(kLargeId);
    // Against a smallest count of 0 the ratio has no meaning; the counts themselves are shown then.
    const float least = static_cast<float>(std::max(1, std::min({small, middle, large})));
    Engine::Log::Info(Logic::FormatText(
        "小机会({0}):中机会({1}):大机会({2})",
        {static_cast<float>(small) / least, static_cast<float>(middle) / least, static_cast<float>(large) / least}));
    Engine::Log::Info(Logic::FormatText("触发过的事件数：{0}", {static_cast<int>(eventGuids.size())}));
    for (const auto& [id, count] : recordCounts) {
        Engine::Log::Info(Logic::FormatText("数据id:{0}，触发{1}次\n", {id, count}));
    }
}

} // namespace Halvek
