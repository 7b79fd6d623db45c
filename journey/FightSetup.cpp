// What a journey's fight is set up with: our side, the enemy waves and their level rules, and the
// fight-strength estimates.

#include "journey/FightSetup.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigEnums.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "events/nodes/FightNodes.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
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
    // Holds raw pointers into the player's party, so the party must outlive any fight set up with
    // this side. Without a current player the side is returned empty.
    FightPara::Side side;
    Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return side;
    for (const auto& partner : player->partners) {
        if (partner) side.push_back(partner.get());
    }
    // Tested on the gathered side rather than on `partners`, so a party holding nothing but null
    // entries also falls back to the player alone.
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
    // With Defence 10, HpLimit 100 and `reduce` {0.5, 0.2} this gives 120 x 0.5 x 0.8 = 48. The
    // fractions multiply rather than add up, an empty list leaves the value whole, and a fraction
    // of 1 brings it to zero.
    float life = static_cast<float>(2 * c.GetFightAttr(FightAttrType::Defence) + c.GetFightAttr(FightAttrType::HpLimit));
    for (const float fraction : reduce) life *= 1.f - fraction;
    return life;
}

// Both factors become floats before they are multiplied, so a large product can't overflow an int.
float AtkTimesSpeed(const Logic::CharacterLogic& c)
{
    return static_cast<float>(c.GetFightAttr(FightAttrType::Atk)) * static_cast<float>(c.GetFightAttr(FightAttrType::AtkSpeed));
}

} // namespace

// --- the open bags of the fights ----------------------------------------------------------------------

FightPara FightSetup::MakeFightPara(const Event::FightNode& node)
{
    // The single enemy of a fight node keeps its record's values: no beginner or level rules.
    FightPara::Wave first;
    // A missing record leaves the wave empty, and the right side is still set with it.
    if (auto enemy = NewEnemy(node.EnemyId, false)) first.push_back(std::move(enemy));
    FightPara para;
    para.SetLeft(OurSide()).SetRight(std::move(first));
    return para;
}

// A fixed line-up of three waves, where only the enemies of the third are created with `hasSkill`.
// Unlike `OurSide`, the player doesn't step in here: without partners the left side stays empty.
FightPara FightSetup::DeveloperFightPara()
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

// Builds one flat list of ids, cuts it into waves with `GetEnemyGroup`, then turns each wave into
// enemies with `GetEnemyHelp`. The player's enemy count is a target that extras fill up to, not a
// cap on the main enemies: with a count of 5 and 2 mains, 3 extras are drawn and the waves hold 3
// and 2 ids; with a count of 1 and 2 mains, both mains stay and nothing is drawn.
FightPara FightSetup::MakeMulFightPara(const Event::MulFightNode& node)
{
    const Logic::PlayerLogic* player = CurPlayer();
    const int n = player != nullptr ? player->GetEnemyCount() : 1;
    const int mains = static_cast<int>(node.MainEnemies.size());

    // The drawn extras come first, then every main enemy in order.
    std::vector<int> ids;
    if (n > mains && !node.ExtraEnemies.empty()) {
        // Each draw is made from the full list, so nothing here keeps the same extra from coming
        // up twice.
        for (int i = 0; i < n - mains; ++i) ids.push_back(Mgr::GameMgr::GetRandData(node.ExtraEnemies));
    }
    ids.insert(ids.end(), node.MainEnemies.begin(), node.MainEnemies.end());
    const std::vector<std::vector<int>> waves = GetEnemyGroup(ids);

    FightPara para;
    para.SetLeft(OurSide());
    // Rounds that get no wave are set to empty ones explicitly. With no ids at all, `SetRight`
    // isn't called.
    if (waves.size() <= 1) para.SetSecondRoundEnemies({}).SetThirdRoundEnemies({});
    if (waves.size() == 2) para.SetThirdRoundEnemies({});
    // Waves beyond the third are dropped.
    if (waves.size() >= 1) para.SetRight(GetEnemyHelp(waves[0]));
    if (waves.size() >= 2) para.SetSecondRoundEnemies(GetEnemyHelp(waves[1]));
    if (waves.size() >= 3) para.SetThirdRoundEnemies(GetEnemyHelp(waves[2]));
    return para;
}

// Creates the enemies of one wave and applies at most one of two rules to them: the beginner's
// fixed values, or the level's values from `Hardest` upwards. The beginner rule is checked first
// and wins. An id without a record is skipped, so the result can be shorter than `ids`, or empty.
std::vector<std::shared_ptr<Logic::CharacterLogic>> FightSetup::GetEnemyHelp(const std::vector<int>& ids)
{
    std::vector<std::shared_ptr<Logic::CharacterLogic>> enemies;
    const Logic::PlayerLogic* player = CurPlayer();
    // Needs at most 3 finished events and a `partners` list with no entries at all; a null entry
    // counts as an entry here, though `OurSide` skips it.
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
            // The current fight health is kept apart from the `Hp` attribute, so it has to be set
            // to the same 15 as well.
            enemy->CurFightHp = 15;
        } else if (level >= kHardest) {
            const bool strong =
                enemy->MonsterType() == Config::MonsterType::High || enemy->MonsterType() == Config::MonsterType::God;
            // Attack follows the level and health its square: at a level value of 10, a High or
            // God enemy is given 30 and 500, any other 20 and 300.
            enemy->SetFightAttr(FightAttrType::Atk, (strong ? 3 : 2) * level, true, false);
            enemy->SetFightAttr(FightAttrType::HpLimit, (strong ? 5 : 3) * level * level, true, false);
            // Comes after the new `HpLimit` is in place, since both the `Hp` attribute and the
            // current fight health are taken from that limit.
            enemy->SetFightAttrToLimit(FightAttrType::Hp);
            enemy->CurFightHp = enemy->GetFightAttr(FightAttrType::HpLimit);
        }
        enemies.push_back(std::move(enemy));
    }
    return enemies;
}

// Cuts the list into runs of three, keeping its order: 7 ids become waves of 3, 3 and 1. An empty
// list gives no waves, not one empty wave.
std::vector<std::vector<int>> FightSetup::GetEnemyGroup(const std::vector<int>& total)
{
    constexpr std::size_t kWaveSize = 3;
    std::vector<std::vector<int>> waves;
    for (std::size_t i = 0; i < total.size(); i += kWaveSize) {
        const std::size_t end = std::min(i + kWaveSize, total.size());
        waves.emplace_back(total.begin() + static_cast<std::ptrdiff_t>(i), total.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return waves;
}

// --- fight-strength estimates (nothing in the journey's flow calls them) ------------------------------

float FightSetup::GetPartnerFightValue(int enemyCount, const std::vector<float>& reduce)
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return 0;
    float total = 0;
    for (const auto& partner : player->partners) {
        if (!partner) continue;
        const float crit = static_cast<float>(partner->GetFightAttr(FightAttrType::Crit)) / 100.f;
        const float critDamage = static_cast<float>(partner->GetFightAttr(FightAttrType::CritDamage)) / 100.f;
        const int targets = std::min(enemyCount, partner->GetFightAttr(FightAttrType::AtkAimCount));
        // The first factor is the average damage over critical and normal hits: Crit 20 and
        // CritDamage 150 give 0.8 + 0.2 x 1.5 = 1.1. Targets are capped by the enemies present, so
        // a wide attack gains nothing against a small group.
        total += (1.f - crit + crit * critDamage) * ReducedLife(*partner, reduce) * AtkTimesSpeed(*partner) *
            static_cast<float>(targets);
    }
    return total;
}

// Uses a temporary enemy with its record's values; neither the beginner nor the level rules of
// `GetEnemyHelp` are applied, and critical hits aren't counted. A missing record is worth 0.
float FightSetup::GetEnemyFightValue(int id, const std::vector<float>& reduce, int count)
{
    const auto enemy = NewEnemy(id, true);
    if (enemy == nullptr) return 0;
    const int targets = std::min(count, enemy->GetFightAttr(FightAttrType::AtkAimCount));
    return ReducedLife(*enemy, reduce) * AtkTimesSpeed(*enemy) * static_cast<float>(targets);
}

float FightSetup::GetEnemyFightValue(const std::vector<int>& ids, const std::vector<float>& reduce, int count)
{
    float total = 0;
    for (const int id : ids) total += GetEnemyFightValue(id, reduce, count);
    return total;
}

float FightSetup::GetFightValueHelp(const Logic::CharacterLogic& c, int enemyCount, const std::vector<float>& reduce)
{
    const int aims = c.GetFightAttr(FightAttrType::AtkAimCount);
    // An `enemyCount` of 0 or less means no cap here, whereas the estimates above would come to
    // nothing with a count of 0.
    const int targets = enemyCount > 0 ? std::min(enemyCount, aims) : aims;
    return ReducedLife(c, reduce) * AtkTimesSpeed(c) * static_cast<float>(targets);
}

// The first value tells whether the party's strength at least matches the enemies', the second is
// the enemies' share of it: 50 against 200 gives {true, 0.25}, while 50 against 40 gives {false,
// 0}. A ratio of 0 therefore means little without the first value. `reduce` weakens the partners,
// `rightReduce` the enemies, and `count` caps the targets of each enemy.
std::pair<bool, float> FightSetup::JudgeEnemyFightHelp(const std::vector<int>& enemies, const std::vector<float>& reduce,
                                                       int count, const std::vector<float>& rightReduce)
{
    if (enemies.empty()) return {true, 0.f};
    const float partners = GetPartnerFightValue(static_cast<int>(enemies.size()), reduce);
    const float foes = GetEnemyFightValue(enemies, rightReduce, count);
    if (partners < foes) return {false, 0.f};
    // Both sides worth nothing (no party against enemies without records) is no contest: ratio 0, not 0/0.
    if (partners <= 0.f) return {true, 0.f};
    return {true, foes / partners};
}

bool FightSetup::JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>&, const std::vector<std::vector<int>>&)
{
    return true;
}

} // namespace Halvek
