/*
 * Gives callers one object through which to read and change characters, partners and the player.
 * Methods that are handed a character or partner pass the call on to it. Most others fetch the
 * current player from LogicContext on each call, keep no pointer between calls, and answer with
 * null, false, zero or an empty list when there is no player.
 */
#include "data/logic/LogicBridge.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"

#include <algorithm>

namespace Halvek::Logic {

int LogicBridge::GetFightAttr(const CharacterLogic& c, FightAttrType type) const { return c.GetFightAttr(type); }
int LogicBridge::GetFightAttrLimit(const CharacterLogic& c, FightAttrType type) const
{
    return c.GetFightAttrLimit(type);
}
int LogicBridge::CurFightHp(const CharacterLogic& c) const { return c.CurFightHp; }
int LogicBridge::GetAttr(const CharacterLogic& c, AttrType type) const { return c.GetAttr(type); }
void LogicBridge::SetAttr(CharacterLogic& c, AttrType type, int value, bool isAdd) { c.SetAttr(type, value, isAdd); }
void LogicBridge::SetFightAttr(CharacterLogic& c, FightAttrType type, int value, bool isAdd, bool isFight)
{
    c.SetFightAttr(type, value, isAdd, isFight);
}
void LogicBridge::SetExtraFightAttr(CharacterLogic& c, FightAttrType type, int value, bool isAdd)
{
    c.SetExtraFightAttr(type, value, isAdd);
}
void LogicBridge::SetSpecialEffect(CharacterLogic& c, Config::SpecialFightAttr type) { c.SetSpecialEffect(type); }
void LogicBridge::RemoveSpecialEffect(CharacterLogic& c, Config::SpecialFightAttr type)
{
    c.RemoveSpecialEffect(type);
}
void LogicBridge::SetGetDefValue(CharacterLogic& c, float value) { c.GetDefValue = value; }
void LogicBridge::SetActPartnerId(CharacterLogic& c, int id) { c.ActPartnerId = id; }
// The cast yields null for a character of another kind and for a null input, so it doubles as a
// type test and callers must check the result.
PartnerLogic* LogicBridge::AsPartner(CharacterLogic* c) const { return dynamic_cast<PartnerLogic*>(c); }
PlayerLogic* LogicBridge::AsPlayer(CharacterLogic* c) const { return dynamic_cast<PlayerLogic*>(c); }

int LogicBridge::PartnerId(const PartnerLogic& p) const { return p.Id(); }
Config::MonsterType LogicBridge::PartnerMonsterType(const PartnerLogic& p) const { return p.MonsterType(); }
bool LogicBridge::PartnerIsDead(const PartnerLogic& p) const { return p.IsDead(); }
int LogicBridge::TeamKill(const PartnerLogic& p) const { return p.TeamKill; }
int LogicBridge::KillCount(const PartnerLogic& p) const { return p.KillCount; }
float LogicBridge::TotalDistance(const PartnerLogic& p) const { return static_cast<float>(p.TotalDistance); }
void LogicBridge::SetExpAttr(PartnerLogic& p, Config::ExpSkillType type, float value, bool isAdd)
{
    p.SetExpAttr(type, value, isAdd);
}
CharacterLogic* LogicBridge::LastAtkCharacter(const PartnerLogic& p) const { return p.LastAtkCharacter; }
// Drops const so that the partner can go where a mutable character is expected. Changes made
// through the result reach the partner itself.
CharacterLogic* LogicBridge::AsCharacter(const PartnerLogic* p) const { return const_cast<PartnerLogic*>(p); }

PlayerLogic* LogicBridge::Player() const { return LogicContext::Player(); }
CharacterLogic* LogicBridge::PlayerAsCharacter() const { return LogicContext::Player(); }
// The pointers are borrowed from the player's own list and keep its order. They must not be kept
// past a change to the party, and a null entry is passed on as null.
std::vector<PartnerLogic*> LogicBridge::Partners() const
{
    std::vector<PartnerLogic*> party;
    if (const auto* player = LogicContext::Player()) {
        for (const auto& p : player->partners) {
            party.push_back(p.get());
        }
    }
    return party;
}

namespace {

// Exact, case-sensitive match by linear search, so the cost grows with the length of the list.
bool Holds(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

bool LogicBridge::HasTraveledEvent(const std::string& guid) const
{
    const auto* player = LogicContext::Player();
    return player != nullptr && Holds(player->TraveledEvents, guid);
}
bool LogicBridge::HasOccuredEvent(const std::string& guid) const
{
    const auto* player = LogicContext::Player();
    return player != nullptr && Holds(player->occuredEvent, guid);
}
bool LogicBridge::HasDefeatedEnemy(int id) const
{
    auto* player = LogicContext::Player();
    return player != nullptr && std::find(player->defeatEnemy.begin(), player->defeatEnemy.end(), id) !=
                                    player->defeatEnemy.end();
}
int LogicBridge::GetFinishedEveCount() const
{
    const auto* player = LogicContext::Player();
    return player != nullptr ? player->GetFinishedEveCount() : 0;
}
float LogicBridge::GetOverDistance() const
{
    const auto* player = LogicContext::Player();
    return player != nullptr ? static_cast<float>(player->GetOverDistance()) : 0.0f;
}
int LogicBridge::TitleAddGetItemCountRate() const
{
    const auto* player = LogicContext::Player();
    return player != nullptr ? player->titleAddGetItemCountRate : 0;
}
// Passes on just the first two elements of the player's record, in their stored order.
std::pair<int, int> LogicBridge::AttrIncByFood() const
{
    const auto* player = LogicContext::Player();
    if (player == nullptr) {
        return {0, 0};
    }
    return {std::get<0>(player->r_AttrIncByFood), std::get<1>(player->r_AttrIncByFood)};
}
void LogicBridge::SetExtraTravelAttr(PlayerLogic& p, Config::TravelAttrType type, float value, bool isAdd)
{
    p.SetExtraTravelAttr(type, value, isAdd);
}
// The item is given first because the description is read from the player's own entry, which is
// looked up afterwards. A false result leaves effectDesc untouched, and it can come after the give
// call has already run, when no entry is found.
bool LogicBridge::GiveFoundItem(Config::ItemType type, int id, int count, std::string& effectDesc)
{
    auto* player = LogicContext::Player();
    if (player == nullptr) {
        return false;
    }
    player->GetItemByType(type, id, count, false);
    const auto entry = player->GetPlayerItem(id, type);
    if (!entry) {
        return false;
    }
    // Describes the pieces just found, using count rather than the total the player now holds.
    effectDesc = entry->GetEffectDesc(count);
    return true;
}
// Looks the entry up afresh by id and type instead of relying on an earlier GiveFoundItem. If the
// player or the entry is gone by then, nothing is used and the caller is not told.
void LogicBridge::UseFoundItem(Config::ItemType type, int id, int count)
{
    if (auto* player = LogicContext::Player()) {
        if (const auto entry = player->GetPlayerItem(id, type)) {
            entry->Use(count, false);
        }
    }
}
std::string LogicBridge::GetAttrTypeName(AttrType type) const { return PlayerLogic::GetAttrTypeName(type); }

} // namespace Halvek::Logic
