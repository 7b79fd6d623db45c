/*
 * Builds a partner from its configuration record and lets it grow with the distance walked.
 * AddFollowDistance leads to UpgradeAttr, which raises the attributes and at some levels draws a
 * skill. Skills sit in _extraSkills; they are applied when added and must be taken off before they
 * are dropped, because their effects act on this partner. Most lookups go through GetData, which
 * needs the _id that Init sets. Story unlocks and resentment also depend on the current player.
 */
#include "data/logic/PartnerLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Halvek::Logic {

namespace {

// High and God gain 3 attack and 10 hit point limit a level, the other types 2 and 7.
bool Strong(Config::MonsterType type)
{
    return type == Config::MonsterType::High || type == Config::MonsterType::God;
}

// Without a player the distance counts as 0, which makes a new partner level 1.
int OverDistance()
{
    const auto* player = LogicContext::Player();
    return player != nullptr ? player->GetOverDistance() : 0;
}

} // namespace

// The order matters: the configured attributes come first because AddExtraFightAttr adds to them,
// and _monsterType must be set by then because it picks the growth per level. SetBaseInfo comes
// last, once the level is final.
void PartnerLogic::Init(const Config::PartnerData& data, bool hasSkill)
{
    CharacterLogic::Init();
    _lv = 1;
    _curType = Config::CharacterType::Monster;
    desc = data.Desc;
    _id = data.Id;
    _name = data.Name;
    curEmotion = {};
    _monsterType = data.MonsterType;
    for (const auto& [type, value] : data.FightAttr) {
        SetFightAttr(type, value, false, false);
        // The configuration gives the limit, and the partner starts with full hit points.
        if (type == FightAttrType::HpLimit) {
            SetFightAttr(FightAttrType::Hp, value, false, false);
        }
    }
    if (!_fightAttrs.ContainsKey(FightAttrType::AtkAimCount)) {
        SetFightAttr(FightAttrType::AtkAimCount, 1, false, false);
    }
    AddExtraFightAttr();
    // The experience map is built before the first skills, so the bonuses they bring are kept.
    _extraExpAttr = {};
    if (hasSkill && _lv - 1 >= 3) {
        // One skill for every three levels above the first: level 8 gives (8 - 1) / 3 = 2.
        for (int i = 0; i < (_lv - 1) / 3; ++i) {
            GetNewSkill();
        }
    }
    ResetDefence();
    InitSpecialAttr(data);
    _begRate = data.BegRate;
    BodyRate = data.BodyRate;
    SetBaseInfo();
}

// Both names are stored even when the result is false. The full match is tested first because it
// pays more: twice the High growth, 6 attack and 20 hit point limit, against 2 and 7 for matching
// the original name alone. _monsterType stays as it was.
bool PartnerLogic::SetName(const std::string& ori, const std::string& real)
{
    OriName = ori;
    _name = real;
    const auto* data = GetData();
    if (data == nullptr) {
        return false;
    }
    if (real == data->OriGrade + data->OriName) {
        SetUpgradeAttr(Config::MonsterType::High, 2);
        return true;
    }
    if (ori == data->OriName) {
        SetUpgradeAttr(Config::MonsterType::Primary, 1);
        return true;
    }
    return false;
}

// Notes where the partner started, for ShowExpInfo to report.
void PartnerLogic::SetBaseInfo()
{
    BaseDistance = OverDistance();
    FightDistance = 0;
    BaseLv = _lv;
}

std::string PartnerLogic::GetMonsterTypeName(Config::MonsterType type)
{
    switch (type) {
    case Config::MonsterType::Primary: return "妖";
    case Config::MonsterType::High: return "怪";
    case Config::MonsterType::God: return "佛";
    case Config::MonsterType::Person: return "人";
    default: return "";
    }
}

const Config::PartnerData* PartnerLogic::GetData() const
{
    return Mgr::ConfigDataMgr::Instance().GetPartnerDataById(_id);
}

std::string PartnerLogic::GetHeadIconAddress() const
{
    const auto* data = GetData();
    if (data == nullptr) {
        return {};
    }
    return !data->Head.empty() ? data->Head : data->Icon;
}

// Gives a new partner the level it would have reached by walking the player's whole distance
// without bonuses, the inverse of summing GetUpgradeLvNeed. At distance 0, 28665 / 260 = 110.25,
// whose root 10.5 gives c = 0 and level 1; at 5720 the root is 11.5, so c = 1 and level 2.
void PartnerLogic::AddExtraFightAttr()
{
    const int d = OverDistance();
    const float base = static_cast<float>(d + 28665) / 260.0f;
    const int c = static_cast<int>(std::floor(std::sqrt(base) - 10.5f));
    _lv = c + 1;
    const bool strong = Strong(_monsterType);
    SetFightAttr(FightAttrType::Atk, (strong ? 3 : 2) * c, true, false);
    SetFightAttr(FightAttrType::HpLimit, (strong ? 10 : 7) * c, true, false);
    SetFightAttrToLimit(FightAttrType::Hp);
}

// The need grows by 520 a level and shrinks by the bonus percentage: level 1 needs 5720, or about
// 4576 with a bonus of 20. A bonus of 100 or more would give zero or less, so the result is held
// at 1 or above.
int PartnerLogic::GetUpgradeLvNeed() const
{
    const float r = GetAddExpRate();
    const float rate = r / -100.0f + 1.0f;
    const float base = (static_cast<float>(_lv) * 0.1f + 1.0f) * 5200.0f;
    const float product = rate * base;
    const int need = static_cast<int>(std::ceil(product));
    return need < 2 ? 1 : need;
}

void PartnerLogic::AddFollowDistance(int d)
{
    _followDistance += d;
    TotalDistance += d;
    // Read before the upgrade, since UpgradeAttr raises _lv and with it the need. The surplus
    // carries over: 5700 walked at level 1 plus 100 leaves 80. One call raises at most one level.
    const int need = GetUpgradeLvNeed();
    if (_followDistance >= need) {
        _followDistance -= need;
        UpgradeAttr(Config::MonsterType::None, true);
    }
}

// Adds to the total rather than replacing it, rounding up: 11 with a fight bonus of 50 adds 17.
void PartnerLogic::SetFightDistance(int value)
{
    const float* f = _extraExpAttr.Find(Config::ExpSkillType::Fight);
    const float rate = (f != nullptr ? *f : 0.0f) / 100.0f + 1.0f;
    FightDistance += static_cast<int>(std::ceil(rate * static_cast<float>(value)));
}

void PartnerLogic::UpgradeAttr(Config::MonsterType type, bool showTip)
{
    ++_lv;
    SetUpgradeAttr(type, 1);
    // Sent at every level-up, with or without a new skill. The payload holds a PartnerLogic*, the
    // exact type an any_cast needs.
    LogicContext::Send("MainPanelShowUpgradeTip", this);
    const int held = static_cast<int>(_extraSkills.size());
    // Skills are due at levels 4, 7, 10 and so on, while fewer are held than the level allows and
    // never beyond three. At level 7 a partner holding one skill draws, one holding two does not.
    if (!(_lv >= 2 && _lv % 3 == 1 && held <= 2 && held < (_lv - 1) / 3)) {
        return;
    }
    // The skill is added and applied even when showTip is false; only the panel is left out.
    const std::string info = GetNewSkill();
    // No skill left to draw: nothing to show.
    if (!showTip || info.empty()) {
        return;
    }
    // Travel stops before the form opens and resumes when FinishAc is called.
    LogicContext::Send("MainPanelChangeTravelPauseState", true);
    UpgradePara para;
    // Null when no shared pointer owns this partner.
    para.CurPartner = std::static_pointer_cast<PartnerLogic>(weak_from_this().lock());
    para.Info = info;
    para.FinishAc = [] { LogicContext::Send("MainPanelChangeTravelPauseState", false); };
    UIChannel::Current().OpenForm("PartnerUpgradeInfo", para);
}

// Drops the progress towards the next level, so the new level starts from zero.
void PartnerLogic::UpgradeLv()
{
    _followDistance = 0;
    UpgradeAttr(Config::MonsterType::None, true);
}

void PartnerLogic::SetUpgradeAttr(Config::MonsterType type, int rate)
{
    // None stands for the partner's own type; SetName passes another type to get that type's
    // growth.
    if (type == Config::MonsterType::None) {
        type = _monsterType;
    }
    const bool strong = Strong(type);
    SetFightAttr(FightAttrType::Atk, rate * (strong ? 3 : 2), true, false);
    SetFightAttr(FightAttrType::HpLimit, rate * (strong ? 10 : 7), true, false);
    // Comes after the limit is raised, so Hp follows the new limit.
    SetFightAttrToLimit(FightAttrType::Hp);
}

// The travel skill bonus counts here; the fight bonus applies only in SetFightDistance.
float PartnerLogic::GetAddExpRate() const
{
    const float* travel = _extraExpAttr.Find(Config::ExpSkillType::Travel);
    return addExpRate + (travel != nullptr ? *travel : 0.0f);
}

void PartnerLogic::SetExpAttr(Config::ExpSkillType type, float value, bool isAdd)
{
    if (float* entry = _extraExpAttr.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        _extraExpAttr.Set(type, value);
    }
}

// Skills already held are not subtracted, so a second call draws again.
void PartnerLogic::InitSkill()
{
    if (_lv - 1 >= 3) {
        for (int i = 0; i < (_lv - 1) / 3; ++i) {
            GetNewSkill();
        }
    }
}

std::string PartnerLogic::GetNewSkill()
{
    const auto held = HeldSkillIds();
    const auto& config = Mgr::ConfigDataMgr::Instance();
    // From the third skill on, the draw also depends on this partner's id.
    const auto* data = held.size() >= 2 ? config.GetRandSkillData(_id, &held) : config.GetRandSkillData(&held);
    if (data == nullptr) {
        return {};
    }
    const auto skill = AddSkill(*data);
    // The level named is the one after the current: kept as the game shows it.
    return FormatText("提升至{0}阶段\n获得新能力<{1}>\n{2}",
                      {Mgr::ConfigDataMgr::Instance().GetLvName(_monsterType, _lv + 1), skill->Name, skill->GetDesc(this)});
}

void PartnerLogic::GetNewSkill(int skillId)
{
    const auto* data = Mgr::ConfigDataMgr::Instance().GetTrainSkillData(skillId);
    if (data == nullptr) {
        return;
    }
    const auto skill = AddSkill(*data);
    LogicContext::ShowTip(FormatText("获得新能力<{0}>\n{1}", {skill->Name, skill->GetDesc(this)}));
}

// Draws the replacement first, so the old skill stays when nothing can be drawn. With a null skill
// the new one is simply added.
void PartnerLogic::ChangeSkill(const std::shared_ptr<SkillLogic>& skill)
{
    const auto held = HeldSkillIds();
    const auto& config = Mgr::ConfigDataMgr::Instance();
    // The list still includes the skill being replaced, so more than two here matches two or more
    // in GetNewSkill.
    const auto* data = held.size() > 2 ? config.GetRandSkillData(_id, &held) : config.GetRandSkillData(&held);
    if (data == nullptr) {
        return;
    }
    // The copy keeps the skill alive and fixed while the vector changes, since the parameter may
    // refer to an element of it.
    if (const auto old = skill) {
        old->TakeEffectOff(this);
        std::erase(_extraSkills, old);
    }
    const auto added = AddSkill(*data);
    LogicContext::ShowTip(FormatText("{0}已完成重造，获得了新能力{1}\n{2}", {_name, added->Name, added->GetDesc(this)}));
}

void PartnerLogic::ClearSkill()
{
    for (const auto& skill : _extraSkills) {
        // Clearing the list alone would leave the effects on the partner.
        skill->TakeEffectOff(this);
    }
    _extraSkills.clear();
}

void PartnerLogic::LoadSkill()
{
    for (const auto& skill : _extraSkills) {
        skill->SetData();
    }
}

std::string PartnerLogic::GetSkillDesc(bool showDesc) const
{
    std::string text;
    for (std::size_t i = 0; i < _extraSkills.size(); ++i) {
        const auto& skill = _extraSkills[i];
        if (i > 0) {
            text += showDesc ? "\n——————————\n" : "\n";
        }
        if (showDesc) {
            text += FormatText("<b>{0}</b>", {skill->Name}) + "\n" + skill->GetDesc(this);
        } else {
            text += skill->Name;
        }
    }
    return text;
}

// Rolls only while nothing has been learnt. An entry without a skill returns its name but leaves
// the list empty, so a later call can roll again.
std::string PartnerLogic::RollSkillHelp(std::vector<int>& learnt, const std::vector<Config::TrainSkillPara>* paras)
{
    if (!learnt.empty() || paras == nullptr || paras->empty()) {
        return {};
    }
    const auto para = Mgr::GameMgr::GetRandData(*paras);
    if (para.SkillData != nullptr) {
        learnt.push_back(para.SkillData->Id);
    }
    return para.Name;
}

void PartnerLogic::SkillTakeEffect(bool showInfo)
{
    std::string names;
    for (const auto& skill : _extraSkills) {
        // Every skill is tried whatever showInfo says; only those that report an effect are named.
        if (skill->TakeEffect(this)) {
            names += (names.empty() ? "" : "\n") + skill->Name;
        }
    }
    if (showInfo) {
        SendSkillInfo(names);
    }
}

void PartnerLogic::SkillTakeEffect(const LimitConPara& p)
{
    std::string names;
    for (const auto& skill : _extraSkills) {
        if (skill->TakeEffectByType(p.ConditionType, this, p.CheckCondition, p.CheckEffect)) {
            names += (names.empty() ? "" : "\n") + skill->Name;
        }
    }
    SendSkillInfo(names);
}

void PartnerLogic::FightSkillTakeEffect()
{
    for (const auto& skill : _extraSkills) {
        // Skills that aim at an attack target are skipped here, while the overload below applies
        // every skill to the given character.
        if (!skill->JudgeAtkAim()) {
            skill->TakeEffectOnFight(this);
        }
    }
}

void PartnerLogic::FightSkillTakeEffect(CharacterLogic* c)
{
    for (const auto& skill : _extraSkills) {
        skill->TakeEffectOnFight(c);
    }
}

void PartnerLogic::CheckSkillCondition()
{
    for (const auto& skill : _extraSkills) {
        skill->CheckCondition(this);
    }
}

void PartnerLogic::ResetEffectNormalSkill()
{
    for (const auto& skill : _extraSkills) {
        skill->ResetEffectNormal(this);
    }
}

void PartnerLogic::RefreshCompositionSkill(bool inParty)
{
    for (const auto& skill : _extraSkills) {
        skill->RefreshComposition(this, inParty);
    }
}

void PartnerLogic::RefreshSkillDistance(int val)
{
    for (const auto& skill : _extraSkills) {
        skill->RefreshDistance(val);
    }
}

int PartnerLogic::GetLimitMonsTypeDamage() const
{
    int sum = 0;
    for (const auto& skill : _extraSkills) {
        sum += skill->GetLimitMonsTypeDamage();
    }
    return sum;
}

void PartnerLogic::SetFightAttr(const NetDictionary<FightAttrType, int>& attr)
{
    // Attributes missing from the new map disappear. Defence is reset once all values are in.
    _fightAttrs.Clear();
    for (const auto& entry : attr) {
        SetFightAttr(entry.key, entry.value, false, false);
    }
    ResetDefence();
}

// Adds the shared bonuses for this partner's type and for None at each read, without storing them.
// With Atk +2 for None and +3 for Primary, a Primary partner gains 5 and a High one 2.
int PartnerLogic::GetFightAttr(FightAttrType type) const
{
    int value = CharacterLogic::GetFightAttr(type);
    for (const auto& entry : CharacterLogic::r_RandPartnerAddFAttrs) {
        for (const auto& [kind, attr, amount] : entry.value) {
            if (attr == type && (kind == _monsterType || kind == Config::MonsterType::None)) {
                value += amount;
            }
        }
    }
    return value;
}

void PartnerLogic::ResetExtraFightAttr()
{
    CharacterLogic::ResetExtraFightAttr();
    for (const auto& skill : _extraSkills) {
        // Cleared first, so that the skill can put its attributes back after the base reset.
        skill->ClearEffectId();
        skill->TakeEffectFightAttr(this);
    }
}

void PartnerLogic::Load()
{
    CharacterLogic::Load();
    // Every skill gets its data before any applied effect is rebuilt from it.
    LoadSkill();
    for (const auto& skill : _extraSkills) {
        skill->RebuildApplied(this);
    }
}

void PartnerLogic::InitSpecialAttr(const Config::PartnerData&)
{
    SetSpecialAttr(Config::SpecialEffectType::FindFoodCount, 1, false);
}

float PartnerLogic::GetSpecialAttr(Config::SpecialEffectType type, bool isPer) const
{
    // An attribute never set reads as 0 in both forms.
    const auto* entry = specialAttr.Find(type);
    if (entry == nullptr) {
        return 0;
    }
    return isPer ? entry->perValue : entry->fixedValue;
}

void PartnerLogic::SetEmotionValue(EmotionType type, int value, bool isAdd)
{
    if (int* entry = emotions.Find(type)) {
        *entry = isAdd ? *entry + value : value;
    } else {
        emotions.Set(type, value);
    }
    // Tested at every change, so the effect runs again on each call that leaves the value over the
    // threshold, while curEmotion takes the type once.
    if (CheckEmotion(type)) {
        EmotionTakeEffect(type);
        if (!JudgeHasEmotion(type)) {
            curEmotion.push_back(type);
        }
    }
}

bool PartnerLogic::CheckEmotion(EmotionType type) const
{
    const int* value = emotions.Find(type);
    // Only resentment has an effect, and only above the threshold: 20 does nothing, 21 makes the
    // partner leave the party. Other emotions are just stored.
    return type == EmotionType::Resentment && value != nullptr && *value > 20;
}

void PartnerLogic::EmotionTakeEffect(EmotionType type)
{
    if (type != EmotionType::Resentment) {
        return;
    }
    if (auto* player = LogicContext::Player()) {
        player->RemovePartner(this, true);
    }
}

bool PartnerLogic::JudgeHasEmotion(EmotionType type) const
{
    return std::find(curEmotion.begin(), curEmotion.end(), type) != curEmotion.end();
}

// Takes the new total, not an increment. Setting 130 leaves 30, raises FavorLv by one and makes
// PreFavor 0, so the change counts from the start of the new level.
void PartnerLogic::SetFavorability(int value)
{
    PreFavor = _favorability;
    _favorability = value;
    if (value >= 100) {
        _favorability = value - 100;
        PreFavor = 0;
        ++FavorLv;
    }
}

// Stories unlock only while the partner is in the party.
void PartnerLogic::CheckLockStory()
{
    const auto* player = LogicContext::Player();
    const auto* data = GetData();
    if (player == nullptr || data == nullptr || !player->JudgeInParty(this)) {
        return;
    }
    for (const auto& story : data->StoryDatas) {
        if (std::find(UnlockedStory.begin(), UnlockedStory.end(), story.Id) != UnlockedStory.end() ||
            !story.CheckCondition(this)) {
            continue;
        }
        // Recorded so that later checks skip the story and its tip appears once.
        UnlockedStory.push_back(story.Id);
        LogicContext::ShowTip(FormatText("{0}的背景故事<{1}>已解锁", {_name, story.Name}));
        if (std::find(NewlyUnlockedStory.begin(), NewlyUnlockedStory.end(), story.Id) == NewlyUnlockedStory.end()) {
            NewlyUnlockedStory.push_back(story.Id);
        }
    }
}

void PartnerLogic::AddMendicityCount(int count)
{
    // Raised before the check, so a story condition that reads the count sees the new value.
    MendicityCount += count;
    CheckLockStory();
}

std::string PartnerLogic::GetRandTravelDialog() const
{
    const auto* data = GetData();
    if (data == nullptr || data->TravelWords.empty()) {
        return {};
    }
    return Mgr::GameMgr::GetRandData(data->TravelWords);
}

bool PartnerLogic::HasTravelDialog() const
{
    const auto* data = GetData();
    return data != nullptr && !data->TravelWords.empty();
}

void PartnerLogic::ShowExpInfo() const
{
    const float* travel = _extraExpAttr.Find(Config::ExpSkillType::Travel);
    const float* fight = _extraExpAttr.Find(Config::ExpSkillType::Fight);
    std::string text = FormatText("{0}的经验信息：\n", {_name});
    text += FormatText("收到时走过的里程数：{0}\n", {std::to_string(BaseDistance)});
    text += FormatText("收到时的等级：{0}\n", {std::to_string(BaseLv)});
    text += FormatText("一同走过的里程数(不包含战斗经验)：{0}\n", {std::to_string(TotalDistance - FightDistance)});
    text += FormatText("通过战斗获得的经验：{0}\n", {std::to_string(FightDistance)});
    text += FormatText("当前等级：{0}\n", {std::to_string(_lv)});
    text += FormatText("当前等级升级所需里程：{0}\n", {std::to_string(GetUpgradeLvNeed())});
    // This figure already includes the travel bonus on the next line: 10 of its own and 5 from
    // travel show as 15% and 5%.
    text += FormatText("额外经验加成：{0}%\n", {FloatText(GetAddExpRate())});
    text += FormatText("走路经验加成：{0}%\n", {FloatText(travel != nullptr ? *travel : 0.0f)});
    text += FormatText("战斗经验加成：{0}%\n", {FloatText(fight != nullptr ? *fight : 0.0f)});
    Engine::Log::Info(text);
}

void PartnerLogic::ShowFightAttrInfo() const
{
    std::string text = _name + "的战斗属性：\n";
    // Prints the stored values, without the shared bonuses GetFightAttr adds.
    for (const auto& entry : _fightAttrs) {
        text += FormatText("{0}：{1}\n", {PlayerLogic::GetFightAttrTypeName(entry.key), std::to_string(entry.value)});
    }
    Engine::Log::Info(text);
}

std::vector<int> PartnerLogic::HeldSkillIds() const
{
    std::vector<int> ids;
    for (const auto& skill : _extraSkills) {
        ids.push_back(skill->_id);
    }
    return ids;
}

std::shared_ptr<SkillLogic> PartnerLogic::AddSkill(const Config::TrainSkillData& data)
{
    auto skill = std::make_shared<SkillLogic>();
    skill->Init(data);
    _extraSkills.push_back(skill);
    // The skill is already in the list when its effect runs, so code that walks the skills finds
    // it.
    skill->TakeEffect(this);
    return skill;
}

void PartnerLogic::SendSkillInfo(const std::string& names)
{
    // With no skill named, no message goes to the fight panel.
    if (names.empty()) {
        return;
    }
    LogicContext::Send("FightPanelShowSkillInfo", SkillInfoPara{_id, names});
}

} // namespace Halvek::Logic
