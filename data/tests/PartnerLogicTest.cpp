/*
 * Checks how a partner grows and changes: levels from distance walked, skills gained, swapped and
 * cleared, naming bonuses, feelings, favour and stories. A partner is built from its record and
 * from player->distance, so a test sets the distance, and any queued draw, before it calls
 * Partner(). Rules that depend on the party need AddPartner first. Effects outside the partner are
 * read back from services as tips, forms and call counts.
 */
#include "LogicTestSupport.h"

#include "data/logic/RunStateParas.h"

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

constexpr const char* PartnerJson = R"({
  "GradeNames":["甲"],
  "LvInfoDatas":[{"Type":"Primary","NameDatas":[{"MinLv":1,"Name":"小妖"},{"MinLv":4,"Name":"山精"}]}],
  "HasAniPartners":[1],
  "BaseItemList":[
    {"Id":1,"Name":"悟石","MonsterType":"Primary","OriGrade":"悟","OriName":"石","BegRate":0.5,"BodyRate":1.5,
     "FightAttr":{"HpLimit":60,"Atk":9},
     "StoryDatas":[{"Id":3,"Name":"花果旧梦","ConditionType":"Fight","KillCount":2}],
     "TravelWords":["西行路远"]},
    {"Id":2,"Name":"黑熊","MonsterType":"High","FightAttr":{"HpLimit":80,"Atk":12,"AtkAimCount":2}},
    {"Id":70,"Name":"小徒","MonsterType":"Primary","OriName":"徒","SpecialName":["乙","丙"]},
    {"Id":71,"Name":"无名","MonsterType":"Primary","OriName":"名"}
  ]})";

// The order matters: tests queue an index into the common pool, where index 0 is skill 1 and index
// 1 is skill 2. Skill 9 is limited to partner 1.
constexpr const char* SkillJson = R"({"BaseItemList":[
    {"Id":1,"SkillName":"疾行","SkillDesc":"{0}走得快","TrainDatas":[{"$type":"ExpSkillData","Id":1,"ExpSkillType":"Travel","Value":10}]},
    {"Id":2,"SkillName":"铁壁","SkillDesc":"坚固","TrainDatas":[{"$type":"FightSkillData","Id":1,"FightAttrType":"Atk","Value":3,"EffectNormal":true}]},
    {"Id":3,"SkillName":"群妖","SkillDesc":"同类","TrainDatas":[{"$type":"MonsTypeSkillData","Id":1,"ExtraRateByType":true,"type":"Primary","FightAttrType":"Atk","Value":2,"EffectNormal":true}]},
    {"Id":4,"SkillName":"神行","SkillDesc":"路","TrainDatas":[{"$type":"TravelSkillData","Id":1,"TravelAttrType":"Speed","Value":5}]},
    {"Id":5,"SkillName":"拾遗","SkillDesc":"拾","TrainDatas":[{"$type":"GetAttrSkillData","Id":1,"Distance":1000,"AttrType":"Luck","Value":1}]},
    {"Id":6,"SkillName":"半血","SkillDesc":"怒","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"Self",
      "Conditions":[{"ConditionType":"LimitAttr","FightAttrType":"Hp","CompareType":"Less","Value":50}],
      "FightAttrDatas":[{"AttrType":"Atk","Value":4}]}]},
    {"Id":9,"SkillName":"独门","SkillDesc":"专属","IsLimit":true,"CharacterId":1,"TrainDatas":[]}
  ]})";

class Partners : public Testing::RunStateTest {
protected:
    void SetUp() override
    {
        Asset("PartnerConfig", PartnerJson);
        Asset("PrimarySkillConfig", SkillJson);
        player->Init();
    }
    std::shared_ptr<SkillLogic> Skill(int id)
    {
        auto skill = std::make_shared<SkillLogic>();
        skill->Init(*config.GetTrainSkillData(id));
        return skill;
    }
};

} // namespace

// Single-precision rounding makes levels 2, 9 and 13 one above the exact product.
TEST_F(Partners, LevelNeedsFollowTheSinglePrecisionFormula)
{
    // The exact value is 520 * (level + 10): 5720 at level 1, and 6240 at level 2, which comes out
    // as 6241.
    const std::vector<int> needs{5720, 6241, 6760, 7280, 7800, 8320, 8840, 9360, 9881, 10400, 10920, 11440, 11961};
    PartnerLogic p;
    for (int lv = 1; lv <= 13; ++lv) {
        p._lv = lv;
        EXPECT_EQ(p.GetUpgradeLvNeed(), needs[static_cast<std::size_t>(lv - 1)]) << "level " << lv;
    }
    p._lv = 1;
    // A 10 percent bonus lowers the need: 5720 * 0.9 = 5148. At 300 percent the product would be
    // negative, so the need stops at 1.
    p.SetExpAttr(Config::ExpSkillType::Travel, 10, true);
    EXPECT_EQ(p.GetUpgradeLvNeed(), 5148);
    p.SetAddExpRate(300);
    EXPECT_EQ(p.GetUpgradeLvNeed(), 1);
}

TEST_F(Partners, TheLevelAtCreationComesFromTheTravelledDistance)
{
    struct Case {
        int travelled;
        int level;
        int atk;
        int hpLimit;
    };
    for (const Case k : {Case{0, 1, 9, 60}, Case{30000, 5, 17, 88}, Case{108000, 13, 33, 144}}) {
        // player->distance is what is left of 108000. For 30000 travelled, levels 1 to 4 cost 5720
        // + 6241 + 6760 + 7280 = 26001, and the remaining 3999 do not pay the 7800 of level 5, so
        // the partner starts at 5. Partner 1 gains 2 attack and 7 health a level: 9 + 2 * 4 = 17
        // and 60 + 7 * 4 = 88.
        player->distance = 108000 - k.travelled;
        const auto p = Partner(1);
        EXPECT_EQ(p->Lv(), k.level) << k.travelled;
        EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), k.atk) << k.travelled;
        EXPECT_EQ(p->GetFightAttr(FightAttrType::HpLimit), k.hpLimit) << k.travelled;
        EXPECT_EQ(p->GetFightAttr(FightAttrType::Hp), k.hpLimit) << k.travelled;
        EXPECT_EQ(p->GetFightAttr(FightAttrType::AtkAimCount), 1);
        EXPECT_EQ(p->BaseDistance, k.travelled);
        EXPECT_EQ(p->BaseLv, k.level);
    }
    player->distance = 108000 - 30000;
    const auto strong = Partner(2);
    // The High partner gains 3 attack and 10 health for each of the four levels above the first.
    EXPECT_EQ(strong->GetFightAttr(FightAttrType::Atk), 12 + 3 * 4);
    EXPECT_EQ(strong->GetFightAttr(FightAttrType::HpLimit), 80 + 10 * 4);
    EXPECT_EQ(strong->GetFightAttr(FightAttrType::AtkAimCount), 2);
    EXPECT_FLOAT_EQ(Partner(1)->BodyRate, 1.5f);
}

TEST_F(Partners, SkillsComeWithTheStartingLevelWithoutACap)
{
    player->distance = 108000 - 30000;
    EXPECT_EQ(Partner(1, true)->_extraSkills.size(), 1u);
    player->distance = 0;
    // All 108000 travelled means level 13 and four skills, more than the three at which UpgradeLv
    // stops adding.
    EXPECT_EQ(Partner(1, true)->_extraSkills.size(), 4u);
    EXPECT_TRUE(Partner(1, false)->_extraSkills.empty());
}

TEST_F(Partners, TheExperienceBonusOfAStartingSkillIsKept)
{
    random.shared.ints = {0}; // the common pool's first skill: +10 percent travel experience
    player->distance = 108000 - 30000;
    const auto p = Partner(1, true);
    ASSERT_EQ(p->_extraSkills.size(), 1u);
    EXPECT_EQ(p->_extraSkills[0]->_id, 1);
    EXPECT_FLOAT_EQ(p->GetAddExpRate(), 10);
    player->AddPartner(p, nullptr, false);
    // The refresh must not add the bonus on top of the one already held, which would make it 20.
    player->RefreshPartnerSkill();
    EXPECT_FLOAT_EQ(p->GetAddExpRate(), 10);
}

TEST_F(Partners, WalkingRaisesOneLevelAtATimeAndLevelFourTeachesASkill)
{
    const auto p = Partner(1);
    player->AddPartner(p, nullptr, false);
    p->AddFollowDistance(20000);
    EXPECT_EQ(p->Lv(), 2);
    // 20000 - 5720 = 14280 would also pay the 6241 of level 2, but one call raises one level and
    // keeps the rest. TotalDistance is not reduced by the cost.
    EXPECT_EQ(p->_followDistance, 14280);
    EXPECT_EQ(p->TotalDistance, 20000);
    EXPECT_EQ(services.Count("MainPanelShowUpgradeTip"), 1);
    EXPECT_TRUE(services.forms.empty());

    p->_lv = 3;
    random.shared.ints = {1}; // the common pool's second skill
    p->UpgradeLv();
    EXPECT_EQ(p->Lv(), 4);
    ASSERT_EQ(p->_extraSkills.size(), 1u);
    ASSERT_EQ(services.forms.size(), 1u);
    EXPECT_EQ(services.forms[0].key, "PartnerUpgradeInfo");
    const auto para = std::any_cast<UpgradePara>(services.forms[0].payload);
    EXPECT_EQ(para.CurPartner, p);
    // The level named is the next one, as the game shows it.
    EXPECT_EQ(para.Info, "提升至山精阶段\n获得新能力<铁壁>\n坚固");
    para.FinishAc();
    EXPECT_EQ(services.Count("MainPanelChangeTravelPauseState"), 2);

    p->_lv = 9;
    // Fills the list up to three pointers to one skill; only the count matters here.
    p->_extraSkills.resize(3, p->_extraSkills[0]);
    p->UpgradeLv();
    EXPECT_EQ(p->_extraSkills.size(), 3u);
}

TEST_F(Partners, FightExperienceUsesTheFightBonus)
{
    PartnerLogic p;
    p.SetExpAttr(Config::ExpSkillType::Fight, 50, false);
    // 7 with a 50 percent bonus is 10.5, kept as 11; cutting the fraction off would give 10.
    p.SetFightDistance(7);
    EXPECT_EQ(p.FightDistance, 11);
}

TEST_F(Partners, NamingGivesItsBonusOnlyWithTheRecord)
{
    const auto p = Partner(1);
    const int atk = p->GetFightAttr(FightAttrType::Atk);
    const int hpLimit = p->GetFightAttr(FightAttrType::HpLimit);
    // The name 悟石 brings 6 attack and 20 health although x is not the record's OriName. The match
    // on 石 below adds 2 attack to those 6, which stay when the name changes.
    EXPECT_TRUE(p->SetName("x", "悟石"));
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), atk + 6);
    EXPECT_EQ(p->GetFightAttr(FightAttrType::HpLimit), hpLimit + 20);
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Hp), hpLimit + 20);
    EXPECT_TRUE(p->SetName("石", "阿石"));
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), atk + 8);
    EXPECT_FALSE(p->SetName("y", "阿y"));

    PartnerLogic orphan;
    orphan._id = 999;
    // Without a record there is no bonus and the result is false, but both names are still stored.
    EXPECT_FALSE(orphan.SetName("甲", "乙"));
    EXPECT_EQ(orphan.Name(), "乙");
    EXPECT_EQ(orphan.OriName, "甲");
}

TEST_F(Partners, ResentmentAboveTwentyDrivesThePartnerAway)
{
    const auto p = Partner(1);
    player->AddPartner(p, nullptr, false);
    p->SetEmotionValue(EmotionType::Resentment, 20, false);
    EXPECT_EQ(player->partners.size(), 1u);
    // This adds to the 20 already set and makes 21, the first value above the limit. The local p
    // keeps the partner alive after the party has let go of it.
    p->SetEmotionValue(EmotionType::Resentment, 1, true);
    EXPECT_TRUE(player->partners.empty());
    EXPECT_TRUE(p->JudgeHasEmotion(EmotionType::Resentment));
}

TEST_F(Partners, FavourWrapsIntoLevels)
{
    PartnerLogic p;
    p.SetFavorability(50);
    // The value is replaced, not added: 130 is one level and 30 over, while 50 + 130 would leave
    // 80.
    p.SetFavorability(130);
    EXPECT_EQ(p.Favorability(), 30);
    EXPECT_EQ(p.PreFavor, 0);
    EXPECT_EQ(p.FavorLv, 1);
}

TEST_F(Partners, StoriesUnlockOnlyForPartyMembers)
{
    const auto p = Partner(1);
    p->TeamKill = 2;
    p->CheckLockStory();
    EXPECT_TRUE(p->UnlockedStory.empty());
    player->AddPartner(p, nullptr, false);
    p->CheckLockStory();
    // The repeated call finds story 3 already unlocked and must add neither an entry nor a tip.
    p->CheckLockStory();
    EXPECT_EQ(p->UnlockedStory, (std::vector<int>{3}));
    EXPECT_EQ(p->NewlyUnlockedStory, (std::vector<int>{3}));
    EXPECT_EQ(services.Tips(), (std::vector<std::string>{"悟石的背景故事<花果旧梦>已解锁"}));
}

TEST_F(Partners, SkillTextsRerollsAndClearing)
{
    const auto p = Partner(1);
    p->GetNewSkill(1);
    EXPECT_EQ(services.Tips().back(), "获得新能力<疾行>\n悟石走得快");
    p->GetNewSkill(2);
    EXPECT_EQ(p->GetSkillDesc(false), "疾行\n铁壁");
    EXPECT_EQ(p->GetSkillDesc(true), "<b>疾行</b>\n悟石走得快\n——————————\n<b>铁壁</b>\n坚固");
    const int atk = p->GetFightAttr(FightAttrType::Atk);
    random.shared.ints = {0};
    p->ChangeSkill(p->_extraSkills[1]); // 2 held: the common pool without 1 and 2 gives 3 first
    // The swap takes back the 3 attack of skill 2 and puts the new skill in the same slot, so the
    // count stays 2.
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), atk - 3);
    ASSERT_EQ(p->_extraSkills.size(), 2u);
    EXPECT_EQ(p->_extraSkills[1]->_id, 3);
    EXPECT_EQ(services.Tips().back(), "悟石已完成重造，获得了新能力群妖\n同类");
    p->ClearSkill();
    EXPECT_TRUE(p->_extraSkills.empty());
    // Clearing also takes back the 10 percent of skill 1, not just the list entry.
    EXPECT_FLOAT_EQ(p->GetAddExpRate(), 0);
    EXPECT_EQ(PartnerLogic::GetMonsterTypeName(Config::MonsterType::God), "佛");
    EXPECT_EQ(PartnerLogic::GetMonsterTypeName(Config::MonsterType::None), "");
    EXPECT_EQ(p->GetRandTravelDialog(), "西行路远");
    EXPECT_FALSE(Partner(2)->HasTravelDialog());
}

TEST_F(Partners, WheelBonusesForRandomPartnersCountByKind)
{
    const auto p = Partner(1);
    const int atk = p->GetFightAttr(FightAttrType::Atk);
    // Partner 1 is Primary: that entry gives 2, the None entry counts as well and gives 1, and the
    // 5 for High is passed over, so 3 in all. The bonus is held by the partner, and the player's
    // own table stays empty.
    p->CharacterLogic::r_RandPartnerAddFAttrs.Set(4,
                                                  {{Config::MonsterType::Primary, FightAttrType::Atk, 2},
                                                   {Config::MonsterType::High, FightAttrType::Atk, 5},
                                                   {Config::MonsterType::None, FightAttrType::Atk, 1}});
    EXPECT_EQ(p->GetFightAttr(FightAttrType::Atk), atk + 3);
    EXPECT_TRUE(player->r_RandPartnerAddFAttrs.Empty());
}
