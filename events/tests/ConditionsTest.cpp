/*
 * Checks event conditions by building them directly, setting their fields and asking for an
 * answer, with no graph around them. The answers come from the shared player and from the event
 * manager, so within a test the order of the lines matters: each check sees what the earlier lines
 * have set. NormalCheck, CheckOnce and CheckWithData are tested apart because they follow
 * different rules for inversion, for the enable switch and for passed data.
 */
#include "EventTestSupport.h"

#include "data/mgr/EventMgr.h"
#include "events/conditions/Conditions.h"

namespace Halvek::Testing {
namespace {

namespace C = EventEditor::Task::Condition;
using Config::CompareType;

TEST_F(EventTest, AttrConditionReadsMoreAsMoreEqualAndNormalCheckUsesProgress)
{
    C::AttrCondition attr;
    attr.CompareType = CompareType::More;
    attr.NeedValue = 10;
    // Both numbers are 10, so a strict comparison would answer false.
    attr.SetFinalValue(10);
    EXPECT_TRUE(attr.JudgePlayerAttr());

    player->OverMainEves.assign(4, "x"); // (16 + 36) * 0.25 = 13
    attr.CurAttr = Logic::AttrType::Luck;
    attr.CompareType = CompareType::MoreEqual;
    player->SetAttr(Logic::AttrType::Luck, 13, false);
    // The progress value stands on the left of the comparison and the attribute on the right: 13
    // >= 13 holds, 13 >= 14 does not. More luck therefore makes this check fail.
    EXPECT_TRUE(attr.NormalCheck());
    player->SetAttr(Logic::AttrType::Luck, 14, false);
    EXPECT_FALSE(attr.NormalCheck());
    attr.CompareType = CompareType::More;
    // The answer is of no interest here, only whether the call rewrites the field.
    attr.NormalCheck();
    EXPECT_EQ(attr.CompareType, CompareType::More); // the stored field keeps the content's wording
}

TEST_F(EventTest, PartyConditionsFollowTheirCountingRules)
{
    struct Case {
        std::vector<int> party;
        bool needAll;
        int needCount;
        std::vector<int> list;
        bool expected;
    };
    // NeedAll asks that nobody in the party is outside the list: {1} passes against {1, 2}, {1, 3}
    // fails because of 3, and an empty party passes. Otherwise the listed members present are
    // counted: {2, 3, 5} has two of {1, 2, 3} and passes, {2, 5} has one and fails.
    for (const Case& c : {Case{{1}, true, 1, {1, 2}, true}, Case{{1, 3}, true, 1, {1, 2}, false}, Case{{}, true, 1, {1, 2}, true},
                          Case{{2, 3, 5}, false, 2, {1, 2, 3}, true}, Case{{2, 5}, false, 2, {1, 2, 3}, false}}) {
        player->partners.clear();
        for (int id : c.party) Member(id);
        C::HasParteners cond;
        cond.NeedAll = c.needAll;
        cond.NeedCount = c.needCount;
        cond.PartnerId = c.list;
        EXPECT_EQ(cond.NormalCheck(), c.expected) << c.party.size() << " " << c.needAll;
    }
    player->partners.clear();
    Member(1);
    Member(2);
    C::PartnerCount count;
    count.NeedCount = 2;
    count.CompareType = CompareType::More;
    // Here More is strict, unlike in AttrCondition: two partners are not more than two.
    EXPECT_FALSE(count.NormalCheck());
    C::HasAimPartner aim;
    aim.PartnerId = 2;
    EXPECT_TRUE(aim.NormalCheck());
    EXPECT_EQ(count.GetDescription(), "需要2个徒弟");
}

TEST_F(EventTest, StateConditionsReadThePlayerAndTheRunningEvent)
{
    C::RestReEveState rest;
    player->willRebornByAdCount = 0;
    EXPECT_TRUE(rest.NormalCheck());
    player->curFightEndState = FightEndState::Lose;
    C::FightEndCondition fight;
    fight.CurState = FightEndState::Lose;
    EXPECT_TRUE(fight.NormalCheck());
    Mgr::EventMgr::Instance().SetCurResult(Mgr::ActionResult::Failed);
    C::ApprenticeCondition apprentice;
    apprentice.Result = Mgr::ActionResult::Failed;
    EXPECT_TRUE(apprentice.NormalCheck());
    // The result lives in a singleton, so it is put back for the checks that run later.
    Mgr::EventMgr::Instance().SetCurResult(Mgr::ActionResult::Success);
    player->chosenReasoningPerson = 4;
    C::ReasoningCondition reasoning;
    // One matching id is enough; the chosen person 4 is the second entry.
    reasoning.PersonIds = {3, 4};
    EXPECT_TRUE(reasoning.NormalCheck());
    C::CheckNpcAttr npc;
    npc.AimNpc.value = 7;
    EXPECT_FALSE(npc.NormalCheck()); // no such NPC
    // The same condition object now finds its NPC, whose favour of 6 is more than 5.
    player->AddNpc("temple", 7)->SetAttr(EventEditor::Task::Action::NpcAttrType::Favorability, 6, false);
    npc.Value = 5;
    npc.CompareType = CompareType::More;
    EXPECT_TRUE(npc.NormalCheck());
}

TEST_F(EventTest, EndConditionsAcceptOnlyTheirOwnBoxedState)
{
    C::EndCondition end;
    end.state = Event::EndState::Fail;
    EXPECT_TRUE(end.CheckWithData(std::any(Event::EndState::Fail)));
    // The type has to match exactly: an int is refused whatever its number, and so is an empty
    // box.
    EXPECT_FALSE(end.CheckWithData(std::any(1)));
    EXPECT_FALSE(end.CheckWithData(std::any()));
    EXPECT_TRUE(end.NormalCheck());
}

TEST_F(EventTest, CheckOnceHonoursInvertAndTheEnableSwitch)
{
    C::DelayCondition always;
    // The condition passes by itself, so inverting it gives false. NormalCheck takes no notice of
    // invert, and a disabled condition answers false without being inverted.
    always.invert = true;
    EXPECT_FALSE(always.CheckOnce(nullptr, nullptr));
    EXPECT_TRUE(always.NormalCheck());
    always.invert = false;
    always.isUserEnabled = false;
    EXPECT_FALSE(always.CheckOnce(nullptr, nullptr));
}

TEST_F(EventTest, ConditionsWithoutAPlayerAnswerTheirNeutralValue)
{
    // The player is put back at the end for the tests that follow. The checks between are EXPECTs,
    // since a failing ASSERT would leave the test before that line.
    Logic::LogicContext::SetPlayer(nullptr);
    C::HasAimItemGroup group;
    C::HasAimItem item;
    C::HasParteners all;
    all.PartnerId = {1};
    EXPECT_TRUE(group.NormalCheck());
    EXPECT_FALSE(item.NormalCheck());
    EXPECT_TRUE(all.NormalCheck());
    Logic::LogicContext::SetPlayer(player);
}

} // namespace
} // namespace Halvek::Testing
