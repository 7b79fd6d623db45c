#pragma once

#include "data/logic/LogicEnums.h"
#include "data/logic/NetDictionary.h"
#include "data/logic/RouletteEquip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Logic {

// The reincarnation wheel's persistent record: soul score, soul attribute points, wheel slots and every
// soul equipment gained. Fields are public, in declaration order under their saved names ("RouletteInfo"
// save schema); the two callbacks are not saved.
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
    void UnlockWheelSlot(int slotId);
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
    std::function<void(float)> OnSoulScore;
    std::function<void(int)> OnSoulAttrPoint;
    std::vector<std::string> MetNpcNames;

private:
    static std::shared_ptr<RouletteInfo>& Slot();
};

} // namespace Halvek::Logic
