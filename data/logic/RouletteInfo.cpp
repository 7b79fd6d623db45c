/*
 * Holds the wheel record that outlasts a single life and the operations on it: soul score,
 * attribute upgrades, slots and owned equipment. One shared instance is loaded from the profile at
 * first use. Score and point changes go through setters that tell the listeners. Which equipment
 * sits on which slot is not stored apart; it is worked out from the flags of the equipment in the
 * list. Putting on and taking off save the profile themselves, while the other changes here leave
 * saving to the caller.
 */
#include "data/logic/RouletteInfo.h"

#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"

#include <algorithm>

namespace Halvek::Logic {

std::shared_ptr<RouletteInfo>& RouletteInfo::Slot()
{
    static std::shared_ptr<RouletteInfo> instance;
    return instance;
}

RouletteInfo& RouletteInfo::Instance()
{
    // The reference lasts only while the record lives. Code that holds it across SetInstance
    // should keep the pointer from InstancePtr instead.
    return *InstancePtr();
}

std::shared_ptr<RouletteInfo> RouletteInfo::InstancePtr()
{
    std::shared_ptr<RouletteInfo>& slot = Slot();
    if (!slot) {
        // A profile without a wheel record starts a new one, so callers always get an object.
        slot = Mgr::ProfileMgr::Get().LoadRouletteInfo();
        if (!slot) slot = std::make_shared<RouletteInfo>();
    }
    return slot;
}

void RouletteInfo::SetInstance(std::shared_ptr<RouletteInfo> info)
{
    Slot() = std::move(info);
}

bool RouletteInfo::HasInstance()
{
    // Looks at the slot directly, so asking does not load or create a record.
    return Slot() != nullptr;
}

void RouletteInfo::SetSoulScore(float value)
{
    _soulScore = std::max(value, 0.f);
    OnSoulScore.Invoke(_soulScore);
}

void RouletteInfo::SetSoulAttrPoint(int value)
{
    _soulAttrPoint = value;
    OnSoulAttrPoint.Invoke(value);
}

NetDictionary<AttrType, int>& RouletteInfo::SoulAttr()
{
    // Missing attributes are added; points already bought are never wiped.
    for (AttrType type : {AttrType::Wish, AttrType::Luck, AttrType::Fatigue, AttrType::Willpower}) {
        if (!_soulAttr.ContainsKey(type)) _soulAttr.Set(type, 0);
    }
    return _soulAttr;
}

std::vector<int>& RouletteInfo::UnlockWheelSlotsList()
{
    // The defaults are filled in only when the list is empty; a filled list is used as it stands.
    if (unlockWheelSlotsList.empty()) unlockWheelSlotsList = {0, 1, 2};
    return unlockWheelSlotsList;
}

void RouletteInfo::AddSoulScore(float tmpSoulScore)
{
    // The record is clamped at 0, but the current life's tally receives the amount exactly as
    // passed. GetSoulScore changes the record alone.
    SetSoulScore(_soulScore + tmpSoulScore);
    if (PlayerLogic* player = LogicContext::Player()) player->AddCurLifeSoulScore(tmpSoulScore);
}

int RouletteInfo::GetNextLimitSoulScore()
{
    int sum = 0;
    for (const auto& e : SoulAttr()) sum += e.value;
    // The price rises by 5 with every point held: 15 with none, 30 with three points over all
    // attributes.
    return 5 * sum + 15;
}

bool RouletteInfo::JudgeCanUpgradeAttr()
{
    int sum = 0;
    for (const auto& e : SoulAttr()) sum += e.value;
    return _soulScore >= 5.f * static_cast<float>(sum) + 25.f;
}

bool RouletteInfo::UpgradeSoulAttr(AttrType type)
{
    const int cost = GetNextLimitSoulScore();
    if (_soulScore < static_cast<float>(cost)) {
        LogicContext::ShowTip("精魄不足");
        return false;
    }
    // The price was read before the point is added. With three points and a score of 40, 30 is
    // paid and 10 is left, and the next point costs 35.
    SetSoulScore(_soulScore - static_cast<float>(cost));
    SoulAttr()[type] += 1;
    return true;
}

int RouletteInfo::GetSoulAttrByType(AttrType type)
{
    const int* v = SoulAttr().Find(type);
    return v ? *v : 0;
}

void RouletteInfo::UpgradeSoulLv()
{
    _soulLv += 1;
    SetSoulAttrPoint(_soulAttrPoint + 1);
}

bool RouletteInfo::HoldsEquipId(int id) const
{
    return std::any_of(equipList.begin(), equipList.end(), [id](const auto& e) { return e && e->id == id; });
}

void RouletteInfo::GetEquip(const std::shared_ptr<RouletteEquip>& tmpEquip, bool showGetTip)
{
    // One equipment per id: a second object with a held id would double its effects in every life.
    if (!tmpEquip || HoldsEquipId(tmpEquip->id)) return;
    // Brings a newly initialised equipment from level 0 to level 1, the first level with its own
    // table entry.
    tmpEquip->Upgrade();
    equipList.push_back(tmpEquip);
    if (PlayerLogic* player = LogicContext::Player()) {
        auto& got = player->curLifeGetSoulEquips;
        if (std::find(got.begin(), got.end(), tmpEquip) == got.end()) got.push_back(tmpEquip);
    }
    // TakeOnEquip accepts only equipment with this flag; being in the list is not enough.
    tmpEquip->isUnlocked = true;
    hasNewUnlockEquipTip = true;
    if (showGetTip) {
        const Config::RouletteEquipData* data = tmpEquip->GetConfigData();
        LogicContext::ShowTip(FormatText("获得转生法宝<{0}>", {data ? data->Name : tmpEquip->name}));
    }
    GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_GetSoulEquip, 1);
}

bool RouletteInfo::JudgeUnlockAimEquipById(int aimId) const
{
    return std::any_of(equipList.begin(), equipList.end(),
                       [aimId](const auto& e) { return e && e->id == aimId && e->isUnlocked; });
}

void RouletteInfo::UnlockWheelSlot(int slotId)
{
    // A second unlock of one slot (a second ad, a replayed reward) would list it twice.
    if (IsWheelSlotUnlocked(slotId)) return;
    // The slot is listed before the message goes out, so a receiver that asks finds it open.
    UnlockWheelSlotsList().push_back(slotId);
    LogicContext::Send("RouletteFBWheelPanelHideWheelSlotLockBySlotId", std::any(slotId));
}

bool RouletteInfo::IsWheelSlotUnlocked(int slotId)
{
    const std::vector<int>& slots = UnlockWheelSlotsList();
    return std::find(slots.begin(), slots.end(), slotId) != slots.end();
}

bool RouletteInfo::IsWheelFull()
{
    // Each id is checked instead of the list's length, because a repeated or foreign id would make
    // the length misleading.
    for (int id = 0; id < kWheelSlotCount; ++id) {
        if (!IsWheelSlotUnlocked(id)) return false;
    }
    return true;
}

std::shared_ptr<RouletteEquip> RouletteInfo::EquipOnSlot(int slotId) const
{
    for (const auto& e : equipList) {
        // The flag and the slot id are read together, so they have to be changed together.
        if (e && e->isEquiped && e->curWheelSlotId == slotId) return e;
    }
    return nullptr;
}

int RouletteInfo::FirstFreeWheelSlot()
{
    for (int id = 0; id < kWheelSlotCount; ++id) {
        // With slots 0 to 2 open and 0 and 2 in use, the answer is 1. The order in which slots
        // were unlocked does not matter.
        if (IsWheelSlotUnlocked(id) && !EquipOnSlot(id)) return id;
    }
    return -1;
}

RouletteInfo::TakeOnResult RouletteInfo::TakeOnEquip(const std::shared_ptr<RouletteEquip>& equip)
{
    if (!equip || !equip->isUnlocked) return TakeOnResult::NotOwned;
    // Being marked as worn is not enough: if an earlier entry of the list claims the same slot,
    // this equipment moves on to a free one.
    if (equip->isEquiped && equip->curWheelSlotId >= 0 && EquipOnSlot(equip->curWheelSlotId) == equip)
        return TakeOnResult::Equipped;
    const int slot = FirstFreeWheelSlot();
    // The two refusals differ because the player can still unlock a slot in one case and not in
    // the other.
    if (slot < 0) return IsWheelFull() ? TakeOnResult::WheelFull : TakeOnResult::NoFreeSlot;
    equip->isEquiped = true;
    equip->curWheelSlotId = slot;
    Mgr::ProfileMgr::Get().Save();
    return TakeOnResult::Equipped;
}

bool RouletteInfo::TakeOffEquip(const std::shared_ptr<RouletteEquip>& equip)
{
    if (!equip || !equip->isEquiped) return false;
    equip->isEquiped = false;
    equip->curWheelSlotId = -1;
    Mgr::ProfileMgr::Get().Save();
    return true;
}

const char* RouletteInfo::TakeOnTip(TakeOnResult result)
{
    switch (result) {
    case TakeOnResult::Equipped: return "装备成功！";
    case TakeOnResult::NotOwned: return "未解锁，无法装备！";
    case TakeOnResult::NoFreeSlot: return "无法继续装备！请先解锁转生轮槽位！";
    case TakeOnResult::WheelFull: return "法宝莲轮已满！无法继续装备！";
    }
    return "";
}

bool RouletteInfo::AddMetNpcNames(const std::string& n)
{
    if (std::find(MetNpcNames.begin(), MetNpcNames.end(), n) != MetNpcNames.end()) return false;
    MetNpcNames.push_back(n);
    return true;
}

} // namespace Halvek::Logic
