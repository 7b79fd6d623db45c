#include "MetaTestSupport.h"

#include <string>
#include <vector>

using namespace Halvek;
using namespace Halvek::Logic;

namespace {

constexpr const char* PartnerJson = R"({"BaseItemList":[
    {"Id":1,"Name":"悟石","MonsterType":"Primary","FightAttr":{"HpLimit":100,"Atk":10}},
    {"Id":2,"Name":"黑熊","MonsterType":"High","FightAttr":{"HpLimit":100,"Atk":10}}]})";

// 3 and 10 are composition bonuses (stored attack by Primary count, fight-only crit by High count);
// 11 to 13 switch on below half HP and scale with the party (11, 13) or the enemies (12).
constexpr const char* SkillJson = R"({"BaseItemList":[
    {"Id":3,"SkillName":"群妖","TrainDatas":[{"$type":"MonsTypeSkillData","Id":1,"ExtraRateByType":true,"type":"Primary","FightAttrType":"Atk","Value":2,"EffectNormal":true}]},
    {"Id":10,"SkillName":"群怪","TrainDatas":[{"$type":"MonsTypeSkillData","Id":1,"ExtraRateByType":true,"type":"High","FightAttrType":"Crit","Value":3}]},
    {"Id":11,"SkillName":"众志","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"Self",
      "Conditions":[{"ConditionType":"LimitAttr","FightAttrType":"Hp","CompareType":"Less","Value":50}],
      "FightAttrDatas":[{"AttrType":"Atk","Value":4,"HasExtraRate":true,"IsPartnerExtra":true}]}]},
    {"Id":12,"SkillName":"以寡","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"Self",
      "Conditions":[{"ConditionType":"LimitAttr","FightAttrType":"Hp","CompareType":"Less","Value":50}],
      "FightAttrDatas":[{"AttrType":"Atk","Value":4,"HasExtraRate":true}]}]},
    {"Id":13,"SkillName":"同心","TrainDatas":[{"$type":"FightLimitSkillData","Id":1,"EffectRole":"AllPartner",
      "Conditions":[{"ConditionType":"LimitAttr","FightAttrType":"Hp","CompareType":"Less","Value":50}],
      "FightAttrDatas":[{"AttrType":"AtkSpeed","Value":1,"HasExtraRate":true,"IsPartnerExtra":true}]}]}
  ]})";

// Every fight attribute as a fight reads it: stored value, fight-only extra and bonuses.
std::vector<int> FightAttrs(const CharacterLogic& c)
{
    std::vector<int> values;
    for (auto type : {FightAttrType::HpLimit, FightAttrType::Atk, FightAttrType::Defence, FightAttrType::AtkAimCount,
                      FightAttrType::AtkSpeed, FightAttrType::Crit, FightAttrType::CritDamage}) {
        values.push_back(c.GetFightAttr(type));
    }
    return values;
}

class PartyBonus : public Testing::MetaStateTest {
protected:
    void SetUp() override
    {
        Asset("PartnerConfig", PartnerJson);
        Asset("PrimarySkillConfig", SkillJson);
        player->Init();
    }

    std::shared_ptr<PlayerLogic> NewLife()
    {
        auto life = std::make_shared<PlayerLogic>();
        life->Init();
        LogicContext::SetPlayer(life);
        return life;
    }

    std::shared_ptr<PartnerLogic> Join(PlayerLogic& life, int id)
    {
        auto p = Partner(id);
        life.AddPartner(p, nullptr, false);
        return p;
    }

    // Saves the life as the game does and reads it back as the title page does: the saved life becomes the
    // current one, then its Load runs.
    std::shared_ptr<PlayerLogic> SaveAndReload()
    {
        const auto before = LogicContext::PlayerPtr();
        auto& profile = Mgr::ProfileMgr::Get();
        profile.Save();
        profile.LoadAllPlayerLogic();
        Mgr::GameMgr::Instance().InitSave();
        auto loaded = LogicContext::PlayerPtr();
        EXPECT_NE(loaded, nullptr);
        EXPECT_NE(loaded, before);
        if (loaded != nullptr) {
            loaded->Load();
        }
        return loaded;
    }
};

} // namespace

// A partner leaves, the life is saved and reloaded, another partner joins: the bonus follows the party
// and comes off by what it added.
TEST_F(PartyBonus, ACompositionBonusFollowsThePartyAcrossASaveAndReload)
{
    const auto a = Partner(1);
    a->GetNewSkill(3);
    player->AddPartner(a, nullptr, false); // one Primary: +2
    const auto b = Join(*player, 1);       // two: +4
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 14);
    player->RemovePartner(b.get(), true); // one again: +2
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 12);
    EXPECT_EQ(b->GetFightAttr(FightAttrType::Atk), 10);

    const auto life = SaveAndReload();
    ASSERT_NE(life, nullptr);
    ASSERT_EQ(life->partners.size(), 1u);
    const auto loaded = life->partners[0];
    EXPECT_EQ(loaded->GetFightAttr(FightAttrType::Atk), 12);
    for (int i = 0; i < 3; ++i) {
        loaded->FightSkillTakeEffect(); // fight triggers do not add a stored bonus again
    }
    EXPECT_EQ(loaded->GetFightAttr(FightAttrType::Atk), 12);
    Join(*life, 2); // a High joins: still one Primary
    EXPECT_EQ(loaded->GetFightAttr(FightAttrType::Atk), 12);
    Join(*life, 1); // two Primary
    EXPECT_EQ(loaded->GetFightAttr(FightAttrType::Atk), 14);
    loaded->ClearSkill();
    EXPECT_EQ(loaded->GetFightAttr(FightAttrType::Atk), 10);
}

// A conditional bonus that scales with the party or the enemies is on while the holder is below half HP;
// the count changes before it goes off, and every character ends where it started.
TEST_F(PartyBonus, AScaledConditionalBonusComesOffByWhatItAdded)
{
    struct Case {
        const char* name;
        int skill;
        int partnersOn;
        int partnersOff;
        int enemiesOn; // 0: no fight panel
        int enemiesOff;
    };
    const Case cases[] = {
        {"party of three becomes two", 11, 3, 2, 0, 0},        {"party of two becomes one", 11, 2, 1, 0, 0},
        {"three enemies become one", 12, 1, 1, 3, 1},          {"the fight panel closes", 12, 1, 1, 2, 0},
        {"on the others, one of whom leaves", 13, 3, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto life = NewLife();
        services.fightPanelOpen = false;
        services.enemyCount = 0;
        const auto holder = Partner(1);
        holder->GetNewSkill(c.skill);
        life->AddPartner(holder, nullptr, false);
        std::vector<std::shared_ptr<PartnerLogic>> members{holder};
        for (int i = 1; i < c.partnersOn; ++i) {
            members.push_back(Join(*life, 2));
        }
        std::vector<std::vector<int>> base;
        for (const auto& m : members) {
            base.push_back(FightAttrs(*m));
        }

        services.fightPanelOpen = c.enemiesOn > 0;
        services.enemyCount = c.enemiesOn;
        holder->CurFightHp = 40;
        holder->CheckSkillCondition();
        std::vector<std::vector<int>> on;
        for (const auto& m : members) {
            on.push_back(FightAttrs(*m));
        }
        EXPECT_NE(on, base);

        for (int n = c.partnersOn; n > c.partnersOff; --n) {
            life->RemovePartner(members[static_cast<std::size_t>(n - 1)].get(), true);
        }
        services.fightPanelOpen = c.enemiesOff > 0;
        services.enemyCount = c.enemiesOff;
        holder->CurFightHp = 60;
        holder->CheckSkillCondition();
        std::vector<std::vector<int>> off;
        for (const auto& m : members) {
            off.push_back(FightAttrs(*m));
        }
        EXPECT_EQ(off, base);
    }
    services.fightPanelOpen = false;
    services.enemyCount = 0;
}

// The bonuses in force when the life is saved come off after the reload by what they added: every fight
// attribute of the holder returns to what it was before it learnt them.
TEST_F(PartyBonus, AfterAReloadTakingTheBonusesOffLeavesEveryAttributeAtItsBase)
{
    enum class Removal { ClearSkills, JoinThenClearSkills };
    for (const auto removal : {Removal::ClearSkills, Removal::JoinThenClearSkills}) {
        SCOPED_TRACE(removal == Removal::ClearSkills ? "skills cleared" : "a partner joins, skills cleared");
        const auto life = NewLife();
        const auto a = Partner(1);
        const auto base = FightAttrs(*a);
        for (int skill : {3, 10, 11}) {
            a->GetNewSkill(skill);
        }
        life->AddPartner(a, nullptr, false);
        const auto b = Join(*life, 1);
        Join(*life, 2);
        const auto d = Join(*life, 2);
        life->RemovePartner(b.get(), true); // one Primary and one High are left besides a
        life->RemovePartner(d.get(), true);
        a->CurFightHp = 40;
        a->CheckSkillCondition();
        const auto inForce = FightAttrs(*a);
        EXPECT_NE(inForce, base);

        const auto loadedLife = SaveAndReload();
        ASSERT_NE(loadedLife, nullptr);
        ASSERT_EQ(loadedLife->partners.size(), 2u);
        const auto loaded = loadedLife->partners[0];
        EXPECT_EQ(FightAttrs(*loaded), inForce);
        if (removal == Removal::JoinThenClearSkills) {
            Join(*loadedLife, 2);
        }
        loaded->ClearSkill();
        EXPECT_EQ(FightAttrs(*loaded), base);
    }
}

// A captured partner keeps no composition bonus, and its skills still work when it is rescued after a
// reload.
TEST_F(PartyBonus, ACapturedPartnerIsRescuedAfterAReloadWithWorkingSkills)
{
    const auto a = Partner(1);
    a->GetNewSkill(3);
    player->AddPartner(a, nullptr, false);
    Join(*player, 1);
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 14);
    player->CatchParterById(1);
    ASSERT_EQ(player->caughtPartner.size(), 1u);
    EXPECT_EQ(a->GetFightAttr(FightAttrType::Atk), 10);

    const auto life = SaveAndReload();
    ASSERT_NE(life, nullptr);
    ASSERT_EQ(life->caughtPartner.size(), 1u);
    const auto caught = life->caughtPartner[0];
    life->RescuePartnerById(1);
    ASSERT_TRUE(life->JudgeInParty(caught.get()));
    EXPECT_EQ(caught->GetFightAttr(FightAttrType::Atk), 14);
    caught->ClearSkill();
    EXPECT_EQ(caught->GetFightAttr(FightAttrType::Atk), 10);
}
