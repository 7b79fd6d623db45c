// PlayerLogic: talents and the wheel-treasure accumulators.

#include "data/logic/PlayerLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

// Keeps the player's talents and a few counters that belong to them. A list of ids is reordered so
// that talents whose first effect averages attributes come last, and each id then goes through the
// single add, which builds a talent from its config record. Later questions about effects go back
// to the config by talent id, so a talent without a record there is passed over. The partner rate
// table is built on demand, so readers must reach it through its accessor.
bool Averages(int id)
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetTalentById(id);
    return record != nullptr && !record->EffectData.empty() && record->EffectData.front() &&
        record->EffectData.front()->EffectType == Config::EffectType::SetAverageAttr;
}

} // namespace

// Talents that average attributes come after those that raise them. A stable partition keeps every talent
// in its chosen order within its group; a single index pass would skip a neighbour that shifts into place.
void PlayerLogic::AddTalent(const std::vector<int>& ids)
{
    std::vector<int> ordered = ids;
    // With ids 7, 3, 9 where only 7 averages, the order becomes 3, 9, 7.
    std::stable_partition(ordered.begin(), ordered.end(), [](int id) { return !Averages(id); });
    for (int id : ordered) {
        AddTalent(id, false);
    }
}

void PlayerLogic::AddTalent(int id, bool showTip)
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetTalentById(id);
    // An unknown id is logged and skipped, so the rest of a list is still added.
    if (record == nullptr) {
        Engine::Log::Info(FormatText("talentdata id is :{0} is null!!!", {std::to_string(id)}));
        return;
    }
    auto talent = std::make_shared<TalentLogic>();
    talent->Init(*record);
    talents.push_back(talent);
    if (showTip) {
        LogicContext::ShowTip(FormatText("获得天赋{0}", {talent->name}));
    }
}

void PlayerLogic::RemoveTalent(const TalentLogic* logic)
{
    // Compares the object itself, so another talent with the same id stays.
    const auto it = std::find_if(talents.begin(), talents.end(), [&](const auto& t) { return t.get() == logic; });
    if (it != talents.end()) {
        talents.erase(it);
    }
}

void PlayerLogic::RemoveTalent(int id)
{
    // Removes the first match; a talent added twice keeps its second copy.
    const auto it = std::find_if(talents.begin(), talents.end(), [&](const auto& t) { return t->id == id; });
    if (it != talents.end()) {
        talents.erase(it);
    }
}

bool PlayerLogic::CheckHasCopySelfTalent() const
{
    const auto& config = Mgr::ConfigDataMgr::Instance();
    for (const auto& talent : talents) {
        const auto* record = config.GetTalentById(talent->id);
        if (record == nullptr) {
            continue;
        }
        for (const auto& effect : record->EffectData) {
            if (effect && effect->EffectType == Config::EffectType::CopySelf) {
                return true;
            }
        }
    }
    return false;
}

void PlayerLogic::TriggerSpTalentEffect(Config::EffectType type)
{
    const auto& config = Mgr::ConfigDataMgr::Instance();
    for (const auto& talent : talents) {
        const auto* record = config.GetTalentById(talent->id);
        if (record == nullptr) {
            continue;
        }
        // One matching effect per talent counts, however many its record holds.
        const auto effect = std::find_if(record->EffectData.begin(), record->EffectData.end(),
                                         [&](const auto& e) { return e && e->EffectType == type; });
        if (effect == record->EffectData.end()) {
            continue;
        }
        if (type == Config::EffectType::AddItemEffect) {
            babelItemEffectRate += 0.3f;
        } else if (type == Config::EffectType::GetAttrByConsumeTi && fatigueConsumed >= (*effect)->Value) {
            // The remainder carries over: 25 consumed against a value of 10 leaves 15, and the
            // next talent is judged against that 15.
            fatigueConsumed -= (*effect)->Value;
        }
    }
}

void PlayerLogic::SetRefreshTalentCount(int value)
{
    refreshTalentCount = value;
    // The count is stored first, so a listener that reads it back sees the new value.
    if (OnRefreshTalentCount) {
        OnRefreshTalentCount(value);
    }
}

NetDictionary<int, int>& PlayerLogic::RIncAimPartnerEveRate()
{
    // Three entries or fewer count as not yet built; the table then restarts with four keys at 0.
    if (r_IncAimPartnerEveRate.Count() <= 3) {
        r_IncAimPartnerEveRate.Clear();
        for (int key : {1, 5, 9, 13}) {
            r_IncAimPartnerEveRate.Set(key, 0);
        }
    }
    return r_IncAimPartnerEveRate;
}

int PlayerLogic::GetAimPartnerEveRateByPartnerId(int key)
{
    const int* rate = RIncAimPartnerEveRate().Find(key);
    return rate != nullptr ? *rate : 0;
}

} // namespace Halvek::Logic
