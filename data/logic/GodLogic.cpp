/*
 * Prepares a god from its config record, decides whether it may be summoned, and applies its part
 * in a fight. Init stores the id, and the icon, capture and fight-effect methods use it to look
 * the record up again on each call, so Init has to come first. The summon check is static and
 * works on a record before a god object exists.
 */
#include "data/logic/GodLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"

#include <algorithm>

namespace Halvek::Logic {

void GodLogic::SetGodIconHelp(Engine::Image* img) const
{
    const Config::GodData* data = Mgr::ConfigDataMgr::Instance().GetGodDataById(_id);
    if (data == nullptr || data->Icon.empty()) return;
    Mgr::ResMgr::Instance().SetSpriteHelp(img, data->Icon).Forget();
}

void GodLogic::Init(const Config::GodData& data)
{
    CharacterLogic::Init();
    _id = data.Id;
    _name = data.Name;
    _curType = Config::CharacterType::Varnholt;
    appearRound = data.AppearRound;
}

// The needs are alternatives, tried in config order, while the partners and items inside one need
// are all required. An empty list counts as met, so a need that names only items ignores partners.
std::pair<bool, int> GodLogic::JudgeSummonCondition(const Config::GodData& data)
{
    if (data.NpcNeedDatas.empty()) {
        return {true, -1};
    }
    const auto* player = LogicContext::Player();
    if (player == nullptr) {
        return {false, -1};
    }
    for (const auto& need : data.NpcNeedDatas) {
        const bool partnersMet =
            std::all_of(need.PartnerIds.begin(), need.PartnerIds.end(), [&](int id) { return player->JudgeHasAimPartner(id); });
        const bool itemsMet =
            std::all_of(need.ItemNeedData.begin(), need.ItemNeedData.end(), [&](const Config::ItemNeedData& item) {
                return player->JudgeHasItem(item.ItemTypeData.Id, item.ItemTypeData.Type);
            });
        if (partnersMet && itemsMet) {
            return {true, need.Id};
        }
    }
    return {false, -1};
}

// Each enemy gets its own roll, so one call can capture several. Without a player the names are
// still gathered and the result can be true, but nobody is added.
bool GodLogic::Rein(const std::vector<std::shared_ptr<CharacterLogic>>& enemy)
{
    const auto* data = Mgr::ConfigDataMgr::Instance().GetGodDataById(_id);
    auto* player = LogicContext::Player();
    if (enemy.empty() || data == nullptr) {
        return false;
    }
    std::string names;
    bool caught = false;
    for (const auto& e : enemy) {
        if (!e) {
            continue;
        }
        const auto rein = std::find_if(data->ReinDatas.begin(), data->ReinDatas.end(),
                                       [&](const Config::ReinData& r) { return r.CharacterId == e->Id(); });
        // The roll is drawn only for an enemy that has a capture entry. With a rate of 0.3, a draw
        // of 0.25 captures and 0.3 does not.
        if (rein == data->ReinDatas.end() || !(Mgr::GameRandom::Engine().Range(0.0f, 1.0f) < rein->ReinRate)) {
            continue;
        }
        if (player != nullptr) {
            player->AddReinCharacter(e);
        }
        names += e->Name();
        caught = true;
    }
    if (caught) {
        LogicContext::ShowTip("成功收服" + names);
    }
    return caught;
}

void GodLogic::TakeFightEffect(const std::vector<CharacterLogic*>& enemy)
{
    const auto* data = Mgr::ConfigDataMgr::Instance().GetGodDataById(_id);
    if (data == nullptr) {
        return;
    }
    for (const auto& effect : data->FightEffects) {
        if (effect.ExtraFightAttr != Config::ExtraFightAttr::RemoveDefence) {
            continue;
        }
        for (auto* e : enemy) {
            if (e != nullptr) {
                // Defence stops at zero: 10 less 3 leaves 7, and 5 less 8 gives 0 rather than -3.
                e->curDefence = std::max(e->curDefence - effect.Value, 0);
            }
        }
    }
}

void GodLogic::GodCome()
{
    LogicContext::Send("FightPanelShowGod", this);
}

} // namespace Halvek::Logic
