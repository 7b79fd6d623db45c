/*
 * Checks skills by teaching them to partners and reading attributes back after refreshes, resets,
 * fights and walking. The fixture loads two small JSON tables and initialises the player; each
 * test then teaches a skill through Learn and, where the party matters, adds the partner to it.
 * Both partners start from an Atk of 10, so anything above that came from a skill.
 */
#include "LogicTestSupport.h"

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

constexpr const char* PartnerJson = R"({"BaseItemList":[
    {"Id":1,"Name":"悟石","MonsterType":"Primary","FightAttr":{"HpLimit":100,"Atk":10}},
    {"Id":2,"Name":"黑熊","MonsterType":"High","FightAttr":{"HpLimit":100,"Atk":10}}]})";

// Skill 2 carries EffectNormal and skill 8 does not, which is the difference between the permanent
// and the fight-only test. Skill 6 has a threshold to compare with, while skill 7 names just a
// trigger.
constexpr const char* SkillJson = R"({"BaseItemList":[
    {"Id":2,"SkillName":"铁壁","SkillDesc":"{0}坚固","TrainDatas":[{"$type":"FightSkillData","Id":1,"FightAttrType":"Atk","Value":3,"EffectNormal":true}]},
    {"Id":3,"SkillName":"群妖","TrainDatas":[{"$type":"MonsTypeSkillData","Id":1,"ExtraRateByType":true,"type":"Primary","FightAttrType":"Atk","Value":2,"EffectNormal":true}]},
    {"Id":4,"SkillName":"神行","TrainDatas":[{"$type":"TravelSkillData","Id":1,"TravelAttrType":"Speed","Value":5}]},
    {"Id":5,"SkillName":"拾遗","TrainDatas":[{"$type":"GetAttrSkillData","Id":1,"Distance":1000,"AttrType":"Luck","Value":1}]},
    {"Id":6,"SkillName":"半血","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"Self",
      "Conditions":[{"ConditionType":"LimitAttr","FightAttrType":"Hp","CompareType":"Less","Value":50}],
      "FightAttrDatas":[{"AttrType":"Atk","Value":4}]}]},
    {"Id":7,"SkillName":"连击","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"Self",
      "Conditions":[{"ConditionType":"Atk"}],"FightAttrDatas":[{"AttrType":"Crit","Value":1}]}]},
    {"Id":8,"SkillName":"快攻","TrainDatas":[{"$type":"FightSkillData","Id":1,"FightAttrType":"AtkSpeed","Value":2}]}
  ]})";

class Skills : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("PartnerConfig", PartnerJson);
        Asset("PrimarySkillConfig", SkillJson);
        player->Init();
    }
    // Dereferences the record it looks up, so the id must be in SkillJson. The partner and the
    // caller share the same skill object, which lets a test inspect its counters later. TakeEffect
    // runs here once by hand, before the partner has joined any party.
    std::shared_ptr<SkillLogic> Learn(PartnerLogic& p, int id)
    {
        auto skill = std::make_shared<SkillLogic>();
        skill->Init(*config.GetTrainSkillData(id));
        p._extraSkills.push_back(skill);
        skill->TakeEffect(&p);
        return skill;
    }
};

} // namespace

TEST_F(Skills, APermanentEffectIsAppliedOnceAndTakenOffWithTheSkill)
{
    const auto p = Partner(1);
    const auto skill = Learn(*p, 2);
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), 13);
    // The effect is already in force from Learn, so a second call reports false and Atk stays at
    // 10 + 3 = 13 instead of reaching 16.
    EXPECT_FALSE(skill->TakeEffect(p.get()));
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), 13);
    EXPECT_EQ(skill->GetDesc(p.get()), "悟石坚固");
    player->AddPartner(p, nullptr, false);
    player->RefreshPartnerSkill();
    player->ResetExtraFightAttr(); // after a fight: the stored bonus is still in force, not added again
    player->RefreshPartnerSkill();
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), 13);
    p->ClearSkill();
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), 10);
}

TEST_F(Skills, AFightOnlyEffectReturnsAfterEveryReset)
{
    const auto p = Partner(1);
    Learn(*p, 8);
    player->AddPartner(p, nullptr, false);
    EXPECT_EQ(p->GetFightAttr(FightAttrType::AtkSpeed), 2);
    player->ResetExtraFightAttr();
    // Read straight after the reset with no refresh between, so the reset itself has to bring the
    // bonus back. The refresh that follows must not turn 2 into 4.
    EXPECT_EQ(p->GetFightAttr(FightAttrType::AtkSpeed), 2);
    player->RefreshPartnerSkill();
    EXPECT_EQ(p->GetFightAttr(FightAttrType::AtkSpeed), 2);
}

// A composition bonus is taken off by the amount it added, whatever the party has become since.
TEST_F(Skills, ACompositionBonusIsRevertedByTheAmountApplied)
{
    const auto a = Partner(1);
    Learn(*a, 3);
    player->AddPartner(a, nullptr, false); // one Primary: +2
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 12);
    const auto b = Partner(1);
    player->AddPartner(b, nullptr, false); // two Primary: +4
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 14);
    // The 4 applied for two Primary partners must come off before the new 2 goes on: 14 - 4 + 2 =
    // 12. Taking off the bonus for the current party instead would give 14 - 2 + 2 = 14.
    player->RemovePartner(b.get(), true); // one Primary again: +2
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 12);
    player->AddPartner(Partner(2), nullptr, false); // a High joins: still +2
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 12);
    // Fight triggers do not grow a stored composition bonus.
    for (int i = 0; i < 3; ++i) {
        a->FightSkillTakeEffect();
    }
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 12);
}

TEST_F(Skills, TravelSkillsReachThePlayerOnlyFromThePartyAndOnce)
{
    const auto outsider = Partner(1);
    Learn(*outsider, 4);
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::Speed), 0);
    player->AddPartner(outsider, nullptr, false);
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::Speed), 5);
    player->AddPartner(Partner(2), nullptr, false);
    player->RefreshPartnerSkill();
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::Speed), 5);
    // Clearing the partner's skills must also withdraw the 5 that the player received through it.
    outsider->ClearSkill();
    EXPECT_FLOAT_EQ(player->GetExtraTravelAttr(Config::TravelAttrType::Speed), 0);
}

TEST_F(Skills, DistanceEffectsPayThePlayerPerThousandWalked)
{
    const auto p = Partner(1);
    const auto skill = Learn(*p, 5);
    player->AddPartner(p, nullptr, false);
    std::vector<int> luck;
    for (int i = 0; i < 5; ++i) {
        player->ChangeDistance(400);
        luck.push_back(player->GetAttr(AttrType::Luck));
    }
    // The walked totals are 400, 800, 1200, 1600 and 2000, so Luck rises on the third and fifth
    // step. The 200 left over at 1200 has to carry on; dropping it would leave Luck at 1 after
    // 2000.
    EXPECT_EQ(luck, (std::vector<int>{0, 0, 1, 1, 2}));
    EXPECT_EQ(skill->EffectTimes, 2);

    const auto q = Partner(1);
    const auto long_ = Learn(*q, 5);
    // One long stretch counts as a single effect, although 3000 holds the distance of 1000 three
    // times.
    long_->RefreshDistance(3000);
    EXPECT_EQ(long_->EffectTimes, 1);
}

TEST_F(Skills, AStateLikeConditionSwitchesOnAndOffWithTheHpShare)
{
    const auto p = Partner(1);
    Learn(*p, 6);
    player->AddPartner(p, nullptr, false);
    const int atk = p->GetFightAttr(FightAttrType::Atk);
    std::vector<int> seen;
    // HpLimit is 100, so these values are also percentages. Below 50 the skill adds 4 to Atk, and
    // above it the 4 is taken off again.
    for (int hp : {40, 60, 30, 70}) {
        p->CurFightHp = hp;
        p->CheckSkillCondition();
        seen.push_back(p->GetFightAttr(FightAttrType::Atk) - atk);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 0, 4, 0}));
}

TEST_F(Skills, AnEventConditionFiresAtEveryTriggerWhileItHolds)
{
    const auto p = Partner(1);
    const auto skill = Learn(*p, 7);
    SetInFight(true);
    for (int i = 0; i < 3; ++i) {
        // Unlike the HP condition, repeated triggers stack: three calls give 3 Crit. Once the
        // fight flag is off, the same call returns false.
        EXPECT_TRUE(skill->TakeEffectOnFight(p.get()));
    }
    EXPECT_EQ(skill->_effectCount, 3);
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Crit), 3);
    SetInFight(false);
    EXPECT_FALSE(skill->TakeEffectOnFight(p.get()));
}

TEST_F(Skills, AfterLoadingTheEffectListComesBackFromTheRecord)
{
    const auto p = Partner(1);
    auto skill = Learn(*p, 2);
    // Empties what Init derived from the config, leaving the skill as if just read from a save.
    // The partner joins before Load so that Load can reach the skill through the party.
    skill->_curData.clear();
    skill->Name.clear();
    player->AddPartner(p, nullptr, false);
    player->Load();
    EXPECT_EQ(skill->Name, "铁壁");
    EXPECT_EQ(skill->_curData.size(), 1u);
    SkillLogic gone;
    // No record has id 99, so the skill stays without effects, refuses to take effect and
    // describes itself with an empty text.
    gone.Init(99);
    EXPECT_TRUE(gone._curData.empty());
    EXPECT_FALSE(gone.TakeEffect(p.get()));
    EXPECT_EQ(gone.GetDesc(p.get()), "");
}
