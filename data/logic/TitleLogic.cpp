/*
 * Turns a title id into its config record and writes the record's effects onto the current player,
 * and supplies display names for consumables and missions. ApplyWornTitle is the entry point: it
 * copies the worn id to the player, then runs TakeEffect. Some effects add to what the player
 * holds, so a second run would count them twice.
 */
#include "data/logic/TitleLogic.h"

#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"

namespace Halvek::Logic {

void TitleLogic::TakeEffect() const
{
    const Config::TitleItemData* data = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(id);
    if (!data) return;
    for (const auto& e : data->Effects) {
        PlayerLogic* p = LogicContext::Player();
        if (!e || !p) continue;
        using E = Config::EffectType;
        switch (e->EffectType) {
        case E::GetPartnerGameBaseCountChange: p->beginLeafCount += e->Value; break;
        case E::InfluenceDice: p->influenceDiceValue += e->Value; break;
        case E::IncAimPartnerEventOccurRate: {
            auto& rates = p->RIncAimPartnerEveRate();
            for (int pid : e->PartnerIds) {
                // A partner without an entry in the table is passed over; no entry is created.
                if (int* rate = rates.Find(pid)) *rate += e->Value;
            }
            break;
        }
        // Assigned, not added: with two such effects the later one wins.
        case E::TitleAddGetItemCountRate: p->titleAddGetItemCountRate = e->Value; break;
        case E::TitleGetAttrFinishMainEvent:
            // The first value stored for an attribute stays.
            if (!p->titleInfAttr.ContainsKey(e->Value_Z)) p->titleInfAttr.Set(e->Value_Z, e->Value);
            break;
        case E::TitleGetFAttrEquipedREquips:
            if (!p->curLifeRouletteEquips.empty()) {
                // Scales with the equips held now: a Value of 5 with 3 equips gives 15.
                p->SetFightAttr(e->Value_ZF, e->Value * static_cast<int>(p->curLifeRouletteEquips.size()), true, false);
            }
            break;
        case E::TitleGetSoulScoreDead: p->titleInfGetSoulScoreDead = e->Value; break;
        default: break;
        }
    }
}

void TitleLogic::ApplyWornTitle()
{
    PlayerLogic* p = LogicContext::Player();
    if (!p) return;
    p->curTitleId = GeneralInfo::Instance().curTitleId;
    // -1 means no title is worn.
    if (p->curTitleId == -1) return;
    TitleLogic title;
    title.Init(p->curTitleId);
    title.TakeEffect();
}

std::string MissionLogic::GetConsumableName(ConsumablesType type)
{
    switch (type) {
    case ConsumablesType::Money: return "金币";
    case ConsumablesType::WishPower: return "愿";
    case ConsumablesType::Soul: return "精魄";
    }
    return "";
}

std::string MissionLogic::GetTitleName(Config::MissionType type)
{
    switch (type) {
    case Config::MissionType::Main: return "主线任务";
    case Config::MissionType::Normal: return "日常任务";
    default: return "其他任务";
    }
}

} // namespace Halvek::Logic
