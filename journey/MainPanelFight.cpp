// What the node dispatch builds for the fights: our side, the enemy waves and their level rules; the
// fight-strength estimates; the condition list of a triggered event; and the developer statistic of the
// travel events.

#include "journey/MainPanel.h"

#include "challenges/FightPara.h"

#include "data/config/EffectRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"
#include "events/nodes/FightNodes.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Halvek {

namespace {

using Logic::FightAttrType;

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

// Our side of a fight: the party, or the player alone without one.
FightPara::Side OurSide()
{
    FightPara::Side side;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return side;
    for (const auto& partner : player->partners) {
        if (partner) side.push_back(partner.get());
    }
    if (side.empty()) side.push_back(player);
    return side;
}

// A new enemy from its partner record; null (and a warning) when the record is missing.
std::shared_ptr<Logic::PartnerLogic> NewEnemy(int id, bool hasSkill)
{
    const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
    if (data == nullptr) {
        Engine::Log::Warning(Engine::Format("Fight: no partner record {0} for an enemy; left out", id));
        return nullptr;
    }
    auto enemy = std::make_shared<Logic::PartnerLogic>();
    enemy->Init(*data, hasSkill);
    return enemy;
}

// The life part of a strength value, (2 x Defence + HpLimit), shrunk by every fraction of `reduce`.
float ReducedLife(const Logic::CharacterLogic& c, const std::vector<float>& reduce)
{
    float life = static_cast<float>(2 * c.GetFightAttr(FightAttrType::Defence) + c.GetFightAttr(FightAttrType::HpLimit));
    for (const float fraction : reduce) life *= 1.f - fraction;
    return life;
}

float AtkTimesSpeed(const Logic::CharacterLogic& c)
{
    return static_cast<float>(c.GetFightAttr(FightAttrType::Atk)) * static_cast<float>(c.GetFightAttr(FightAttrType::AtkSpeed));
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

// --- the open bags of the fights ----------------------------------------------------------------------

FightPara MainPanel::MakeFightPara(const Event::FightNode& node) const
{
    // The single enemy of a fight node keeps its record's values: no beginner or level rules.
    FightPara::Wave first;
    if (auto enemy = NewEnemy(node.EnemyId, false)) first.push_back(std::move(enemy));
    FightPara para;
    para.SetLeft(OurSide()).SetRight(std::move(first));
    return para;
}

FightPara MainPanel::DeveloperFightPara()
{
    auto wave = [](std::initializer_list<int> ids, bool hasSkill) {
        FightPara::Wave enemies;
        for (const int id : ids) {
            if (auto enemy = NewEnemy(id, hasSkill)) enemies.push_back(std::move(enemy));
        }
        return enemies;
    };
    FightPara::Side ours;
    if (Logic::PlayerLogic* player = CurPlayer()) {
        for (const auto& partner : player->partners) {
            if (partner) ours.push_back(partner.get());
        }
    }
    FightPara para;
    para.SetLeft(std::move(ours))
        .SetRight(wave({5}, false))
        .SetSecondRoundEnemies(wave({41, 9}, false))
        .SetThirdRoundEnemies(wave({5, 9}, true));
    return para;
}

FightPara MainPanel::MakeMulFightPara(const Event::MulFightNode& node) const
{
    const Logic::PlayerLogic* player = CurPlayer();
    const int n = player != nullptr ? player->GetEnemyCount() : 1;
    const int mains = static_cast<int>(node.MainEnemies.size());

    // The drawn extras come first, then every main enemy in order.
    std::vector<int> ids;
    if (n > mains && !node.ExtraEnemies.empty()) {
        for (int i = 0; i < n - mains; ++i) ids.push_back(Mgr::GameMgr::GetRandData(node.ExtraEnemies));
    }
    ids.insert(ids.end(), node.MainEnemies.begin(), node.MainEnemies.end());
    const std::vector<std::vector<int>> waves = GetEnemyGroup(ids);

    FightPara para;
    para.SetLeft(OurSide());
    if (waves.size() <= 1) para.SetSecondRoundEnemies({}).SetThirdRoundEnemies({});
    if (waves.size() == 2) para.SetThirdRoundEnemies({});
    // Waves beyond the third are dropped.
    if (waves.size() >= 1) para.SetRight(GetEnemyHelp(waves[0]));
    if (waves.size() >= 2) para.SetSecondRoundEnemies(GetEnemyHelp(waves[1]));
    if (waves.size() >= 3) para.SetThirdRoundEnemies(GetEnemyHelp(waves[2]));
    return para;
}

std::vector<std::shared_ptr<Logic::CharacterLogic>> MainPanel::GetEnemyHelp(const std::vector<int>& ids) const
{
    std::vector<std::shared_ptr<Logic::CharacterLogic>> enemies;
    const Logic::PlayerLogic* player = CurPlayer();
    const bool beginner = player != nullptr && player->GetFinishedEveCount() <= 3 && player->partners.empty();
    const int level = player != nullptr ? static_cast<int>(player->CurEveLvType()) : 0;
    constexpr int kHardest = static_cast<int>(Config::EveLvType::Hardest);

    for (const int id : ids) {
        auto enemy = NewEnemy(id, false);
        if (enemy == nullptr) continue;
        if (beginner) {
            // A first life meets weak enemies, whatever their records say.
            Logic::NetDictionary<FightAttrType, int> weak;
            weak.Set(FightAttrType::HpLimit, 15);
            weak.Set(FightAttrType::Hp, 15);
            weak.Set(FightAttrType::Atk, 5);
            weak.Set(FightAttrType::AtkAimCount, 1);
            weak.Set(FightAttrType::AtkSpeed, 25);
            weak.Set(FightAttrType::Crit, 0);
            enemy->SetFightAttr(weak);
            enemy->CurFightHp = 15;
        } else if (level >= kHardest) {
            const bool strong =
                enemy->MonsterType() == Config::MonsterType::High || enemy->MonsterType() == Config::MonsterType::God;
            enemy->SetFightAttr(FightAttrType::Atk, (strong ? 3 : 2) * level, true, false);
            enemy->SetFightAttr(FightAttrType::HpLimit, (strong ? 5 : 3) * level * level, true, false);
            enemy->SetFightAttrToLimit(FightAttrType::Hp);
            enemy->CurFightHp = enemy->GetFightAttr(FightAttrType::HpLimit);
        }
        enemies.push_back(std::move(enemy));
    }
    return enemies;
}

std::vector<std::vector<int>> MainPanel::GetEnemyGroup(const std::vector<int>& total)
{
    constexpr std::size_t kWaveSize = 3;
    std::vector<std::vector<int>> waves;
    for (std::size_t i = 0; i < total.size(); i += kWaveSize) {
        const std::size_t end = std::min(i + kWaveSize, total.size());
        waves.emplace_back(total.begin() + static_cast<std::ptrdiff_t>(i), total.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return waves;
}

// --- fight-strength estimates (nothing in the screen's flow calls them) ------------------------------------

float MainPanel::GetPartnerFightValue(int enemyCount, const std::vector<float>& reduce) const
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return 0;
    float total = 0;
    for (const auto& partner : player->partners) {
        if (!partner) continue;
        const float crit = static_cast<float>(partner->GetFightAttr(FightAttrType::Crit)) / 100.f;
        const float critDamage = static_cast<float>(partner->GetFightAttr(FightAttrType::CritDamage)) / 100.f;
        const int targets = std::min(enemyCount, partner->GetFightAttr(FightAttrType::AtkAimCount));
        total += (1.f - crit + crit * critDamage) * ReducedLife(*partner, reduce) * AtkTimesSpeed(*partner) *
            static_cast<float>(targets);
    }
    return total;
}

float MainPanel::GetEnemyFightValue(int id, const std::vector<float>& reduce, int count) const
{
    const auto enemy = NewEnemy(id, true);
    if (enemy == nullptr) return 0;
    const int targets = std::min(count, enemy->GetFightAttr(FightAttrType::AtkAimCount));
    return ReducedLife(*enemy, reduce) * AtkTimesSpeed(*enemy) * static_cast<float>(targets);
}

float MainPanel::GetEnemyFightValue(const std::vector<int>& ids, const std::vector<float>& reduce, int count) const
{
    float total = 0;
    for (const int id : ids) total += GetEnemyFightValue(id, reduce, count);
    return total;
}

float MainPanel::GetFightValueHelp(const Logic::CharacterLogic& c, int enemyCount, const std::vector<float>& reduce)
{
    const int aims = c.GetFightAttr(FightAttrType::AtkAimCount);
    const int targets = enemyCount > 0 ? std::min(enemyCount, aims) : aims;
    return ReducedLife(c, reduce) * AtkTimesSpeed(c) * static_cast<float>(targets);
}

std::pair<bool, float> MainPanel::JudgeEnemyFightHelp(const std::vector<int>& enemies, const std::vector<float>& reduce,
                                                      int count, const std::vector<float>& rightReduce) const
{
    if (enemies.empty()) return {true, 0.f};
    const float partners = GetPartnerFightValue(static_cast<int>(enemies.size()), reduce);
    const float foes = GetEnemyFightValue(enemies, rightReduce, count);
    if (partners < foes) return {false, 0.f};
    // Both sides worth nothing (no party against enemies without records) is no contest: ratio 0, not 0/0.
    if (partners <= 0.f) return {true, 0.f};
    return {true, foes / partners};
}

bool MainPanel::JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>&,
                                 const std::vector<std::vector<int>>&) const
{
    return true;
}

// --- the conditions of a triggered event --------------------------------------------------------------

bool MainPanel::JudgeTriEventCondition(const std::vector<Config::ConditionData>& conditions)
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

void MainPanel::SimulateRollResult()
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
