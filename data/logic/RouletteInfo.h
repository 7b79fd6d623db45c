#pragma once

#include "data/logic/LogicEnums.h"
#include "data/logic/NetDictionary.h"
#include "data/logic/RouletteEquip.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Logic {

// The reincarnation wheel's persistent record: soul score, soul attribute points, wheel slots and every
// soul equipment gained. Fields are public, in declaration order under their saved names ("RouletteInfo"
// save schema); the two events are not saved.
class RouletteInfo {
public:
    static RouletteInfo& Instance();
    static std::shared_ptr<RouletteInfo> InstancePtr();
    static void SetInstance(std::shared_ptr<RouletteInfo> info);
    static bool HasInstance();

    float SoulScore() const { return _soulScore; }
    // Stores max(value, 0), then tells OnSoulScore.
    void SetSoulScore(float value);
    int SoulAttrPoint() const { return _soulAttrPoint; }
    void SetSoulAttrPoint(int value);
    // The four soul attributes are always present; missing ones are added at 0, held points are kept.
    NetDictionary<AttrType, int>& SoulAttr();
    // Slots 0 to 2 are always open.
    std::vector<int>& UnlockWheelSlotsList();
    std::vector<std::shared_ptr<RouletteEquip>>& EquipList() { return equipList; }

    void AddSoulScore(float tmpSoulScore);
    void GetSoulScore(float tmpSoulScore) { SetSoulScore(_soulScore + tmpSoulScore); }
    int GetNextLimitSoulScore();
    bool JudgeCanUpgradeAttr();
    bool UpgradeSoulAttr(AttrType type);
    int GetSoulAttrByType(AttrType type);
    void UpgradeSoulLv();
    void InitRoulette() {}
    // Takes a newly won equipment; an id already held is not taken twice.
    void GetEquip(const std::shared_ptr<RouletteEquip>& tmpEquip, bool showGetTip);
    bool JudgeUnlockAimEquipById(int aimId) const;
    bool HoldsEquipId(int id) const;
    // Opens a wheel slot and tells the treasure tab to fade its lock; an open slot is left as it is.
    void UnlockWheelSlot(int slotId);
    bool IsWheelSlotUnlocked(int slotId);
    // Every slot, 0 to 7, is open.
    bool IsWheelFull();

    // Putting a treasure on the wheel and taking it off, whether or not a screen shows the wheel.
    enum class TakeOnResult {
        Equipped,   // on the slot it names now (CurWheelSlotId)
        NotOwned,   // "未解锁，无法装备！"
        NoFreeSlot, // "无法继续装备！请先解锁转生轮槽位！"
        WheelFull,  // "法宝莲轮已满！无法继续装备！"
    };
    static constexpr int kWheelSlotCount = 8;
    // The treasure on a slot: the first equipped one of the list naming it, or null.
    std::shared_ptr<RouletteEquip> EquipOnSlot(int slotId) const;
    // The first unlocked slot, by position, that holds no treasure; -1 when there is none.
    int FirstFreeWheelSlot();
    // An owned treasure goes onto the first free unlocked slot, and everything is saved. A treasure
    // already on the wheel stays where it is.
    TakeOnResult TakeOnEquip(const std::shared_ptr<RouletteEquip>& equip);
    // Takes a treasure off its slot and saves everything; false when it was not on the wheel.
    bool TakeOffEquip(const std::shared_ptr<RouletteEquip>& equip);
    static const char* TakeOnTip(TakeOnResult result);
    bool AddMetNpcNames(const std::string& n);

    // Saved fields, in declaration order.
    float _soulScore = 0;
    float _canGetSoulScore = 0;
    float _soulLv = 1;
    int _soulAttrPoint = 0;
    NetDictionary<AttrType, int> _soulAttr;
    bool hasNewUnlockEquipTip = false;
    std::vector<int> unlockWheelSlotsList;
    int _soulAttrPointLimit = 0;
    std::vector<std::shared_ptr<RouletteEquip>> equipList;
    // Told of every new soul score and soul attribute point count; subscribers remove themselves with the
    // id AddListener gave them. Neither is saved, and a copy of the record starts without subscribers.
    Engine::UiEvent<float> OnSoulScore;
    Engine::UiEvent<int> OnSoulAttrPoint;
    std::vector<std::string> MetNpcNames;

private:
    static std::shared_ptr<RouletteInfo>& Slot();
};

} // namespace Halvek::Logic
