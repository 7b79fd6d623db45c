#pragma once

#include "data/config/CharacterRecords.h"
#include "data/logic/CharacterLogic.h"
#include "data/logic/NetString.h"
#include "data/logic/SkillLogic.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Logic {

// The fight screen's request to fire the partners' conditional skills of one condition kind.
struct LimitConPara {
    Config::LimitConditionType ConditionType = Config::LimitConditionType::OnlyPartner;
    bool CheckCondition = false;
    bool CheckEffect = false;
};

// A partner built from a partner record: the player's apprentices and the enemies of fights. Its level
// grows with the distance walked together and fight experience; it learns trained skills at fixed levels,
// has emotions, favour, background stories and kill counters. Saved inside the player.
class PartnerLogic : public CharacterLogic {
public:
    // Creation and identity
    using CharacterLogic::Init;
    void Init(const Config::PartnerData& data, bool hasSkill);
    // Stores both names; the naming bonus needs the record (false without one).
    bool SetName(const std::string& ori, const std::string& real);
    void SetBaseInfo();
    static std::string GetMonsterTypeName(Config::MonsterType type);
    const Config::PartnerData* GetData() const;
    // The head picture's address: the record's Head, else its Icon; "" without a record.
    std::string GetHeadIconAddress() const;

    // Levels
    void AddExtraFightAttr();
    int GetUpgradeLvNeed() const;
    void AddFollowDistance(int d);
    void SetFightDistance(int value);
    void UpgradeAttr(Config::MonsterType type, bool showTip);
    void UpgradeLv();
    void SetUpgradeAttr(Config::MonsterType type, int rate);
    float GetAddExpRate() const;
    void SetAddExpRate(float tmpRate) { addExpRate = tmpRate; }
    void SetExpAttr(Config::ExpSkillType type, float value, bool isAdd);

    // Skills
    void InitSkill();
    std::string GetNewSkill();
    void GetNewSkill(int skillId);
    void ChangeSkill(const std::shared_ptr<SkillLogic>& skill);
    void ClearSkill();
    void LoadSkill();
    std::string GetSkillDesc(bool showDesc) const;
    // An empty learnt list draws one offer (shared source), records its skill id and answers its name.
    static std::string RollSkillHelp(std::vector<int>& learnt, const std::vector<Config::TrainSkillPara>* paras);
    void SkillTakeEffect(bool showInfo);
    void SkillTakeEffect(const LimitConPara& p);
    void FightSkillTakeEffect();
    void FightSkillTakeEffect(CharacterLogic* c);
    void CheckSkillCondition();
    void ResetEffectNormalSkill();
    // The party has changed: the composition bonuses follow it; none stay on a partner outside the party.
    void RefreshCompositionSkill(bool inParty);
    void RefreshSkillDistance(int val);
    int GetLimitMonsTypeDamage() const;

    // Fight attributes
    using CharacterLogic::SetFightAttr;
    void SetFightAttr(const NetDictionary<FightAttrType, int>& attr);
    int GetFightAttr(FightAttrType type) const override;
    void ResetExtraFightAttr() override;
    void Load() override;
    void InitSpecialAttr(const Config::PartnerData& data);
    float GetSpecialAttr(Config::SpecialEffectType type, bool isPer) const;
    void SetLastAtkCharacter(CharacterLogic* c) { LastAtkCharacter = c; }

    // Emotions, favour, stories, counters
    void SetEmotionValue(EmotionType type, int value, bool isAdd);
    bool CheckEmotion(EmotionType type) const;
    void EmotionTakeEffect(EmotionType type);
    bool JudgeHasEmotion(EmotionType type) const;
    int Favorability() const { return _favorability; }
    void SetFavorability(int value);
    void CheckLockStory();
    void ClearNewlyUnlockStory() { NewlyUnlockedStory.clear(); }
    void AddKillCount(int count) { KillCount += count; }
    void AddTeamKill(int count) { TeamKill += count; }
    void AddMendicityCount(int count);
    std::string GetRandTravelDialog() const;
    bool HasTravelDialog() const;

    // Developer log aids
    void ShowExpInfo() const;
    void ShowFightAttrInfo() const;

    int Lv() const { return _lv; }
    Config::MonsterType MonsterType() const { return _monsterType; }

    // Saved fields after the base ones, in declaration order. `LastAtkCharacter` is not saved.
    NetString desc;
    NetDictionary<EmotionType, int> emotions;
    std::vector<EmotionType> curEmotion;
    CharacterState _characterState = CharacterState::Normal;
    float _begRate = 0;
    int _lv = 0;
    NetString OriName;
    float addExpRate = 0;
    NetDictionary<Config::ExpSkillType, float> _extraExpAttr;
    Config::MonsterType _monsterType = Config::MonsterType::Primary;
    std::vector<std::shared_ptr<SkillLogic>> _extraSkills;
    CharacterLogic* LastAtkCharacter = nullptr;
    int _favorability = 0;
    int PreFavor = 0;
    int PreFavorLv = 0;
    int FavorLv = 0;
    std::vector<int> UnlockedStory;
    int KillCount = 0;
    int TeamKill = 0;
    int MendicityCount = 0;
    std::vector<int> NewlyUnlockedStory;
    int _followDistance = 0;
    int TotalDistance = 0;
    int FightDistance = 0;
    int BaseDistance = 0;
    int BaseLv = 0;

private:
    std::vector<int> HeldSkillIds() const;
    std::shared_ptr<SkillLogic> AddSkill(const Config::TrainSkillData& data);
    void SendSkillInfo(const std::string& names);
};

} // namespace Halvek::Logic
