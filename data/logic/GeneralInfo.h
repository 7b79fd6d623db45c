#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/LogicEnums.h"
#include "data/logic/NetDictionary.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

HALVEK_ENUM(Halvek::UI, GuideType, Roulette, PartnerInfo, Catapult, HitDragon)
HALVEK_ENUM(Halvek::Logic, AdType, RefreshTalent, ExtraTalent, Dice, DoubleSoul, RestartCurEve, RestartRestEve, RefreshSkill,
            UnlockWheelSlot)

namespace Halvek::Logic {

// Everything that survives the end of a life. Fields are public, in declaration order under their saved
// names: they are the schema of the "GeneralInfo" save. Lists and maps only grow.
class GeneralInfo {
public:
    // The loaded record (from "GeneralInfo", or a fresh one when there is none); the same object later.
    static GeneralInfo& Instance();
    static std::shared_ptr<GeneralInfo> InstancePtr();
    // Replaces the process record (tests, the save upgrade); null forgets it so the next use loads again.
    static void SetInstance(std::shared_ptr<GeneralInfo> info);
    static bool HasInstance();

    // Accessors that repair what an older or damaged save lacks.
    std::vector<int>& UnlockedProfessionsList();
    std::vector<std::shared_ptr<AchieveLogic>>& Achieves() { return achieves; }
    NetDictionary<UI::ManualItemType, std::vector<int>>& ManualItemDic();

    // Tutorials
    void AddFinishGuide(UI::GuideType type);
    bool JudgeGuideFinished(UI::GuideType type) const;

    // Roles, talents, titles and the codex
    void UnlockProfession(const std::vector<int>& ids);
    void GetNewCharacter(int tmpId);
    void UnlockNewCharacter();
    void UnlockTalentByType(Config::UnlockConditionType type);
    void GetTitle(int tmpTitleId);
    void AddManualItemByType(UI::ManualItemType type, int id);

    // Achievements
    void InitAllAchieves();
    void CheckAllAchieve();
    void CheckAimTypeAchieve(Config::AchieveActionType achieveType);
    void AddAchieveCountByType(Config::AchieveActionType type, int tmpValue);
    bool GetAimAchieveHasFinishedById(int id) const;
    // The progress of a type, 0 when it has no counter.
    int AchieveProcess(Config::AchieveActionType type) const;

    // Wheel-unlock counters
    void AddREquipConditionProcess(Config::RUnlockConditionType type, int Value_X, int Value_Y, AttrType Value_Z,
                                   FightAttrType Value_ZF, Config::MonsterType Value_W, Config::ItemType Value_T,
                                   WeatherType Value_P, int Value_Q, const std::string& eventGuid);

    // Ads, opening events, store review
    // Reports the paid-out ad to the analytics ("#show_ads" with "#show" = the type's name) and counts it.
    void SetAdRecord(AdType type, int count);
    std::string ShowAdRecord() const;
    int GetFirstEveIndex(int playerId);
    void SetFirstEveIndex(int playerId, int index);
    // The confirm panel is reached through the UI bus; `open` stands for its confirm dialog in tests.
    void ConfirmJump2Tap(std::function<void()> cb);
    void Jump2Tap();

    // Saved fields, in declaration order.
    std::vector<int> unlockedProfessionsList;
    std::vector<std::shared_ptr<AchieveLogic>> achieves;
    NetDictionary<Config::AchieveActionType, int> achieveProcessDic;
    NetDictionary<UI::ManualItemType, std::vector<int>> manualItemDic;
    std::vector<int> getManualRewardList;
    int curTitleId = -1;
    std::vector<int> unlockedTalentList;
    float curFightTimeScale = 1.5f;
    int lastCharacterId = 0;
    std::vector<UI::GuideType> finishGuides;
    int r_FightCount = 0;
    NetDictionary<Config::ItemType, int> r_UseItemCount;
    NetDictionary<AttrType, int> r_GetTotalAimTypeAttrValue;
    NetDictionary<Config::MonsterType, int> r_KillAimTypeEnemyCount;
    NetDictionary<Config::MonsterType, int> r_GetAimTypePartnerCount;
    NetDictionary<AttrType, int> r_GetMaxAttrs;
    NetDictionary<FightAttrType, int> r_GetMaxFightAttrs;
    std::vector<int> defeatAimCharacterId;
    NetDictionary<Config::MonsterType, int> r_AimTypePartnerFightCounts;
    int r_PlaySpellGameCount = 0;
    std::vector<std::string> r_FinishAimEvents;
    NetDictionary<WeatherType, int> r_PassWeatherCount;
    int totalPlayTime = 0;
    int totalWinTime = 0;
    int totalFinishGameCount = 0;
    NetDictionary<AdType, int> AdRecord;
    bool HasFreeAd = false;
    NetDictionary<int, int> FirstEveIndexDic;
    bool hasJump2Tap = false;
    bool canShowJump2TapTip = false;

private:
    static std::shared_ptr<GeneralInfo>& Slot();
};

} // namespace Halvek::Logic
