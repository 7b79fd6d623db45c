// PlayerLogic: apprentices joining, leaving, captured and rescued, and the party's fight support.

#include "data/logic/PlayerLogic.h"

#include "data/logic/EffectLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

using PartnerList = std::vector<std::shared_ptr<PartnerLogic>>;

// Matches by address, so a second partner with the same id is left alone. A partner not in the
// list is ignored.
void Erase(PartnerList& list, const PartnerLogic* logic)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == logic; });
    if (it != list.end()) {
        list.erase(it);
    }
}

// Returns a shared pointer, so the partner outlives its removal from the list; several callers
// erase it and then go on using it.
std::shared_ptr<PartnerLogic> FirstWithId(const PartnerList& list, int id)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p->Id() == id; });
    return it != list.end() ? *it : nullptr;
}

} // namespace

// The iterator is valid only until partners next changes, and it equals partners.end() when the
// partner is absent.
std::vector<std::shared_ptr<PartnerLogic>>::iterator PlayerLogic::FindPartner(const PartnerLogic* logic)
{
    return std::find_if(partners.begin(), partners.end(), [&](const auto& p) { return p.get() == logic; });
}

// New partners and rescued ones both join here. The rescue methods pass giveName as false, which
// skips the naming form and the entry in the event summary.
void PlayerLogic::AddPartner(const std::shared_ptr<PartnerLogic>& logic, std::function<void()> ac, bool giveName)
{
    if (!logic) {
        return;
    }
    auto& meta = GeneralInfo::Instance();
    if (logic->Id() == 70) {
        const auto* record = logic->GetData();
        // The grade is taken from the context's player when there is one, and from this object
        // otherwise.
        const std::string grade = LogicContext::Player() != nullptr ? LogicContext::Player()->CurPartnerGrade : CurPartnerGrade;
        // Without special names the grade goes before the record's own name.
        if (record != nullptr && !record->SpecialName.empty()) {
            logic->_name = grade + Mgr::GameMgr::GetRandData(record->SpecialName);
        } else {
            logic->_name = grade + (record != nullptr ? record->OriName : logic->OriName);
        }
    }
    // The partner has to be in the list before the talents run, since TriggerParterTalentEffect
    // recognises the first partner by a party size of 1.
    partners.push_back(logic);
    LogicContext::Send("MainPanelRefreshCharacter");
    if (giveName) {
        UIChannel::Current().OpenForm("GiveNamePanel", GiveNamePara{logic, std::move(ac)});
        SetCurEvePartner(logic);
    }
    meta.AddManualItemByType(UI::ManualItemType::Partner, logic->Id());
    meta.AddAchieveCountByType(Config::AchieveActionType::CharacterType_GetApprentice, 1);
    if (logic->Id() == 1) {
        meta.AddAchieveCountByType(Config::AchieveActionType::CharacterType_GetAimApprentice0, 1);
    }
    meta.CheckAimTypeAchieve(Config::AchieveActionType::CharacterType_FixedTeamType);
    TriggerParterTalentEffect(logic);
    meta.AddREquipConditionProcess(Config::RUnlockConditionType::GetAimTypePartner, 1, 0, AttrType::None, FightAttrType::None,
                                   logic->MonsterType(), Config::ItemType::Food, WeatherType::Normal, 0, "");
    // Comes last so that the rebuilt skill effects include the newcomer.
    RefreshPartnerSkill();
}

void PlayerLogic::TriggerParterTalentEffect(const std::shared_ptr<PartnerLogic>& newPartnerLogic)
{
    const auto& config = Mgr::ConfigDataMgr::Instance();
    // Works on a copy, so an effect that changes talents cannot invalidate the loop.
    const auto owned = talents;
    for (const auto& talent : owned) {
        const auto* record = config.GetTalentById(talent->id);
        if (record == nullptr) {
            continue;
        }
        for (const auto& effect : record->EffectData) {
            if (!effect) {
                continue;
            }
            switch (effect->EffectType) {
            case Config::EffectType::FirstPartnerFightAttr:
                // The newcomer is already in the party, so a size of 1 means that nobody was there
                // before.
                if (partners.size() == 1) {
                    EffectLogic::TakeEffectByData(*effect, 1, nullptr);
                }
                break;
            case Config::EffectType::AllPartnerFightAttr:
            case Config::EffectType::AddPartnerExpIncSpeed:
                EffectLogic::TakeEffectByData(*effect, 1, newPartnerLogic.get());
                break;
            case Config::EffectType::AimPartnerFightAttr:
                for (int id : effect->PartnerIds) {
                    // The effect runs only when the newcomer's id is among the ids the talent
                    // names, and once for each time it is listed.
                    if (id == newPartnerLogic->Id()) {
                        EffectLogic::TakeEffectByData(*effect, 1, nullptr);
                    }
                }
                break;
            default: break;
            }
        }
    }
}

void PlayerLogic::RemovePartner(const PartnerLogic* logic, bool needRefresh)
{
    const auto it = FindPartner(logic);
    if (it == partners.end()) {
        return;
    }
    // Keeps the partner alive after the erase. The list may hold the last reference, and
    // RefreshCompositionSkill still needs the object.
    const auto left = *it;
    partners.erase(it);
    RefreshCompositionSkill({left});
    if (needRefresh) {
        LogicContext::Send("MainPanelRefreshCharacter");
    }
}

void PlayerLogic::RemovePartner(int id)
{
    if (const auto p = FirstWithId(partners, id)) {
        Erase(partners, p.get());
        RefreshCompositionSkill({p});
    }
}

void PlayerLogic::RemovePartnerByCount(int count)
{
    if (partners.empty()) {
        return;
    }
    const auto drawn = Mgr::GameMgr::GetRandDatasList(count, partners, false);
    for (const auto& p : drawn) {
        Erase(partners, p.get());
    }
    // One refresh after all the removals, so the composition is judged on the final party and not
    // on each step between.
    RefreshCompositionSkill(drawn);
}

// Moves random partners between two lists: from partners to caughtPartner, or back again when
// isRescued is true. A count of 0 or an empty source list changes nothing.
void PlayerLogic::CatchPartner(int count, bool isRescued)
{
    if (count == 0) {
        return;
    }
    if (isRescued) {
        if (caughtPartner.empty()) {
            return;
        }
        const auto drawn = Mgr::GameMgr::GetRandDatasList(count, caughtPartner, false);
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            (*it)->SetIsCaught(false);
            Erase(caughtPartner, it->get());
            // AddPartner refreshes the skills and sends the panel message itself, so this branch
            // returns without doing either.
            AddPartner(*it, nullptr, false);
        }
        return;
    }
    if (partners.empty()) {
        return;
    }
    const auto drawn = Mgr::GameMgr::GetRandDatasList(count, partners, false);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        (*it)->SetIsCaught(true);
        caughtPartner.push_back(*it);
        // The partner is already in caughtPartner and in drawn, so taking it out of the party does
        // not destroy it.
        Erase(partners, it->get());
    }
    RefreshCompositionSkill(drawn);
    LogicContext::Send("MainPanelCatchPartner", drawn);
}

void PlayerLogic::RescuePartnerById(int id)
{
    // p holds its own reference, which carries the partner across the gap between leaving
    // caughtPartner and joining the party.
    if (const auto p = FirstWithId(caughtPartner, id)) {
        p->SetIsCaught(false);
        Erase(caughtPartner, p.get());
        AddPartner(p, nullptr, false);
    }
}

void PlayerLogic::CatchPartnerById(const std::vector<int>& ids)
{
    for (int id : ids) {
        if (const auto p = FirstWithId(partners, id)) {
            caughtPartner.push_back(p);
            RemovePartner(p.get(), true);
        }
    }
}

void PlayerLogic::CatchParterById(int id)
{
    if (const auto p = FirstWithId(partners, id)) {
        p->SetIsCaught(true);
        caughtPartner.push_back(p);
        // RemovePartner also refreshes the composition skills and sends the panel message, so
        // neither is repeated here.
        RemovePartner(p.get(), true);
    }
}

// Looks at the present party only; captured partners and those in leavingCharacters do not count.
bool PlayerLogic::JudgeHasAimPartner(int id) const
{
    return FirstWithId(partners, id) != nullptr;
}

// Compares addresses, not ids. RefreshCompositionSkill relies on this to tell those who left from
// members with the same id.
bool PlayerLogic::JudgeInParty(const PartnerLogic* logic) const
{
    return std::any_of(partners.begin(), partners.end(), [&](const auto& p) { return p.get() == logic; });
}

// The raw pointer is owned by the party, so it must not be kept past the partner's removal. The
// draw does not look at whether the partner is dead.
CharacterLogic* PlayerLogic::GetRandPartner() const
{
    if (partners.empty()) {
        return nullptr;
    }
    return Mgr::GameMgr::GetRandData(partners).get();
}

// The first living partner in party order comes before the player, who is the last resort. Null
// means that nobody is left alive.
CharacterLogic* PlayerLogic::GetNextUsefulPartner()
{
    for (const auto& p : partners) {
        if (!p->IsDead()) {
            return p.get();
        }
    }
    return _isDead ? nullptr : this;
}

void PlayerLogic::AddFollowDistance(int dis)
{
    // Loops over a copy, so the party may change during the calls without breaking the loop.
    const auto party = partners;
    for (const auto& p : party) {
        p->AddFollowDistance(dis);
    }
}

void PlayerLogic::CheckPartnerStory()
{
    const auto party = partners;
    for (const auto& p : party) {
        p->CheckLockStory();
    }
}

void PlayerLogic::ResetExtraFightAttr()
{
    CharacterLogic::ResetExtraFightAttr();
    for (const auto& p : partners) {
        p->ResetExtraFightAttr();
    }
}

void PlayerLogic::PartnerSkillTakeEffect()
{
    // Loops over the party itself, so a skill must not add or remove partners while it takes
    // effect. The same holds for the other skill loops below.
    for (const auto& p : partners) {
        p->FightSkillTakeEffect();
    }
}

void PlayerLogic::PartnerSkillTakeEffect(CharacterLogic* c)
{
    for (const auto& p : partners) {
        p->FightSkillTakeEffect(c);
    }
}

void PlayerLogic::PartnerSkillTakeEffect(const LimitConPara& para)
{
    for (const auto& p : partners) {
        p->SkillTakeEffect(para);
    }
}

void PlayerLogic::PartnerAllSkillTakeEffect()
{
    for (const auto& p : partners) {
        p->SkillTakeEffect(false);
    }
}

void PlayerLogic::ResetEffectNormalSkill()
{
    for (const auto& p : partners) {
        p->ResetEffectNormalSkill();
    }
}

// The order matters: both resets clear what earlier runs left behind before the skills apply
// again. Applying first would have the fresh bonuses wiped by the reset.
void PlayerLogic::RefreshPartnerSkill()
{
    ResetEffectNormalSkill();
    ResetExtraFightAttr();
    PartnerAllSkillTakeEffect();
}

// Those in left must already be out of partners. One still in the party is skipped by the first
// loop and handled as a member by the second. An empty list simply refreshes the present members.
void PlayerLogic::RefreshCompositionSkill(const std::vector<std::shared_ptr<PartnerLogic>>& left)
{
    for (const auto& p : left) {
        if (p && !JudgeInParty(p.get())) {
            p->RefreshCompositionSkill(false);
        }
    }
    for (const auto& p : partners) {
        p->RefreshCompositionSkill(true);
    }
}

// Clears the death flag as well as refilling health; with the flag still set, GetNextUsefulPartner
// would go on passing over the player.
void PlayerLogic::RecoverFullHp()
{
    _isDead = false;
    SetFightAttrToLimit(FightAttrType::Hp);
    for (const auto& p : partners) {
        p->_isDead = false;
        p->SetFightAttrToLimit(FightAttrType::Hp);
    }
}

void PlayerLogic::RecoverDefence()
{
    ResetDefence();
    for (const auto& p : partners) {
        p->ResetDefence();
    }
}

// Clearing leavingCharacters does not put those partners back into the party; RefreshFightRound
// does that when their rounds run out.
void PlayerLogic::ClearGod()
{
    calledGod.clear();
    reinedCharacters.clear();
    leavingCharacters.Clear();
}

bool PlayerLogic::RefreshFightRound(int r)
{
    std::vector<std::shared_ptr<PartnerLogic>> returned;
    for (auto& entry : leavingCharacters) {
        entry.value -= r;
        if (entry.value < 1) {
            // Returning partners are collected first, because removing entries inside the loop
            // would disturb the map being walked. With 3 rounds to wait and r at 1, a partner
            // comes back on the third call.
            returned.push_back(entry.key);
        }
    }
    for (const auto& p : returned) {
        leavingCharacters.Remove(p);
        partners.push_back(p);
    }
    if (!returned.empty()) {
        // Nobody has left, so the list is empty and only the members, now including those who
        // returned, are refreshed.
        RefreshCompositionSkill({});
        LogicContext::Send("FightPanelResetLeftChosen");
    }
    for (const auto& god : calledGod) {
        god->appearRound -= r;
        if (god->appearRound <= 0) {
            god->GodCome();
            // Stops at the first god to arrive, so those after it in the list are not counted down
            // in this call. True tells the caller that one came.
            return true;
        }
    }
    return false;
}

void PlayerLogic::CostNeed(const Config::GodData* data, int index)
{
    // The index is checked for being negative before it is cast to an unsigned type, and data is
    // checked before its list is read.
    if (index < 0 || data == nullptr || index >= static_cast<int>(data->NpcNeedDatas.size())) {
        return;
    }
    const auto& need = data->NpcNeedDatas[static_cast<std::size_t>(index)];
    for (const auto& item : need.ItemNeedData) {
        CostAimItem(item.ItemTypeData.Id, item.Count, item.ItemTypeData.Type);
    }
    std::vector<std::shared_ptr<PartnerLogic>> left;
    for (int id : need.PartnerIds) {
        if (const auto p = FirstWithId(partners, id)) {
            Erase(partners, p.get());
            // AppearRound becomes the partner's waiting time, which RefreshFightRound counts down.
            // The local p keeps the partner alive between the erase and this line.
            leavingCharacters.TryAdd(p, data->AppearRound);
            left.push_back(p);
        }
    }
    if (!left.empty()) {
        RefreshCompositionSkill(left);
    }
}

void PlayerLogic::AddTeamKill(int count)
{
    _teamKill += count;
    for (const auto& p : partners) {
        p->AddTeamKill(count);
    }
}

float PlayerLogic::GetSpecialAttr(Config::SpecialEffectType type) const
{
    const auto* own = specialAttr.Find(type);
    const float f = own != nullptr ? own->fixedValue : 0.0f;
    const float p = own != nullptr ? own->perValue : 0.0f;
    // Fixed parts are summed first, then scaled by the summed percentages. Own 10 and partners' 5
    // with percentages of 20 and 30 give 15 * 1.5 = 22.5. Without an entry of the player's own,
    // the partners' share still counts.
    return (f + GetPartnerSpecialEffect(type, false)) * ((p + GetPartnerSpecialEffect(type, true)) / 100.0f + 1.0f);
}

// isPer selects the percentage part or the fixed part; an empty party adds 0.
float PlayerLogic::GetPartnerSpecialEffect(Config::SpecialEffectType type, bool isPer) const
{
    float sum = 0;
    for (const auto& p : partners) {
        sum += p->GetSpecialAttr(type, isPer);
    }
    return sum;
}

void PlayerLogic::PrintPartnersFightAttr() const
{
    std::string text;
    for (const auto& p : partners) {
        text += FormatText("--------------徒弟：{0} 战斗属性如下-----------------\n", {p->Name()});
        for (const auto& entry : p->_fightAttrs) {
            // The map supplies only the keys; the printed number comes from GetFightAttr, not from
            // the stored entry.
            text += FormatText("{0}值为：{1}\n", {GetFightAttrTypeName(entry.key), std::to_string(p->GetFightAttr(entry.key))});
        }
    }
    text += "--------------------------------------------";
    Engine::Log::Info(text);
}

} // namespace Halvek::Logic
