/*
 * Checks how the partner figures on the main panel follow the party: their order, scale, spacing,
 * pose, speech, catch and upgrade effects, and with them the pilgrim's hp row. A test opens the
 * walking panel, fills Player().partners, calls RefreshCharacter and steps through Settle before
 * it reads panel->Characters, since the figures arrive over several frames. RefreshCharacter also
 * sorts the saved party by body size, so positions in Player().partners match the figures after
 * it, not before. Further changes go in as direct calls or UI messages, and their effect is read
 * from the figures, the log or the recorded channel.
 */
#include "journey/tests/JourneyFixture.h"

#include "journey/CharacterUI.h"
#include "journey/PlayerUI.h"

#include "challenges/HpBlock.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Halvek::Testing {
namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// Records the payloads a key carries over the bus.
struct Recorder {
    // Payloads are kept in order of arrival, so a test can check both how often a message came and
    // what type it carried.
    std::vector<std::any> payloads;
    void Handle(const std::any& p) { payloads.push_back(p); }
};

// The helpers change the fixture's live party and leave the rebuild to the test, which decides
// when RefreshCharacter runs and how many rebuilds overlap.
class PartyFiguresTest : public JourneyFixture {
protected:
    // A partner made from its record, at a body size of its own.
    std::shared_ptr<Logic::PartnerLogic> MakePartner(int id, float body = 1.f)
    {
        auto p = std::make_shared<Logic::PartnerLogic>();
        const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
        if (data != nullptr) p->Init(*data, false);
        // Set even when no record was found, so an unknown id still gives a partner. The body
        // follows Init as well, so the size asked for wins over whatever the record brought.
        p->SetId(id);
        p->BodyRate = body;
        return p;
    }
    // Replaces the party. The partners share one id by default, so their figures can be told apart
    // by the logic pointer alone, which is what ExpectFiguresShowParty compares.
    void SetParty(const std::vector<float>& bodies, int id = 5)
    {
        Player().partners.clear();
        for (float b : bodies) Player().partners.push_back(MakePartner(id, b));
    }
    // Lets the rebuild's instances and skeleton loads arrive.
    void Settle() { Step(12); }
    Engine::HorizontalLayoutGroup* Row(MainPanel* panel)
    {
        return panel->PartnerPart()->GetGameObject()->GetComponent<Engine::HorizontalLayoutGroup>();
    }
    // Partner figures under the row that are not on their way out.
    int FiguresInRow(MainPanel* panel)
    {
        int count = 0;
        for (Engine::GameObject* go : panel->PartnerPart()->GetGameObject()->Children()) {
            // An object marked for destruction can still be among the children, and counting it
            // would report a figure too many right after the party shrinks.
            if (go->GetComponent<CharacterUI>() != nullptr && !go->IsDestroyPending()) ++count;
        }
        return count;
    }
    // Each figure shows the partner at its place in the saved order.
    void ExpectFiguresShowParty(MainPanel* panel)
    {
        const auto& partners = Player().partners;
        // The sizes must agree before the loop indexes both lists. The count under the row is a
        // second check: a leftover figure that the panel has dropped from Characters would show up
        // there alone.
        ASSERT_EQ(panel->Characters.size(), partners.size());
        EXPECT_EQ(FiguresInRow(panel), static_cast<int>(partners.size()));
        for (std::size_t i = 0; i < partners.size(); ++i)
            EXPECT_EQ(panel->Characters[i]->CurLogic(), partners[i].get()) << "figure " << i;
    }
};

// The row's length is 275 + the figures' widths + 30 per partner; times 0.4 it must stay within
// 950, and the excess is shared out as negative spacing. Bodies 1, 1, 1, 1, 1.5, 1.5 give 275 + 4
// x 247.5 + 2 x 556.875 + 180 = 2558.75, x 0.4 = 1023.5, so the spacing is -(73.5 / 6) = -12.25.
// Bodies 1, 1, 1, 2 give 851, and the 30 stays.
TEST_F(PartyFiguresTest, TheRowSortsScalesAndSpacesOneToSixFigures)
{
    struct Case {
        std::vector<float> bodies;
        std::vector<float> savedOrder;
        // Shrinks the whole party when its largest body is too big: 3.9 is brought down to 2.6,
        // and the pilgrim and the smaller partners shrink by the same factor. A largest body of 2
        // still gives 1.
        float extra;
        float spacing;
        // Half of 275 times the largest body, rounded up: 1.5 gives 206.25 and so 207, 3.9 gives
        // 536.25 and so 537.
        float padding; // -1: left as it was
    };
    const std::vector<Case> cases = {
        {{}, {}, 1.f, 30.f, -1.f},
        {{1.f}, {1.f}, 1.f, 30.f, 138.f},
        {{1.5f, 1.f}, {1.f, 1.5f}, 1.f, 30.f, 207.f},
        {{1.f, 3.9f, 1.3f}, {1.f, 1.3f, 3.9f}, 2.6f / 3.9f, -125.8f, 537.f},
        // 0.4 x (275 + 3 x 990 + 3 x 30) = 1334: pulled together by (1334 - 950) / 3.
        {{2.f, 2.f, 2.f}, {2.f, 2.f, 2.f}, 1.f, -128.f, 275.f},
        {{1.f, 1.f, 2.f, 1.f}, {1.f, 1.f, 1.f, 2.f}, 1.f, 30.f, 275.f},
        {{1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, 1.f, 30.f, 165.f},
        {{1.f, 1.f, 1.f, 1.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f, 1.f, 1.f}, 1.f, 30.f, 138.f},
        {{1.5f, 1.f, 1.f, 1.5f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f, 1.5f, 1.5f}, 1.f, -12.25f, 207.f},
    };
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Engine::HorizontalLayoutGroup* row = Row(panel);
    ASSERT_NE(row, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bodies.size() << " partners, first body "
                                          << (c.bodies.empty() ? 0.f : c.bodies[0]));
        SetParty(c.bodies);
        // The cases share one row, so a spacing such as -125.8 left by an earlier case would
        // otherwise enter the next sum.
        row->spacing = MainPanel::kRowSpacing; // the template's spacing, which the sum starts from
        // A marker that no expected padding equals, so it shows whether the rebuild wrote the
        // padding; with an empty party it must survive.
        row->padding.left = -1.f;
        panel->RefreshCharacter();
        Settle();
        ExpectFiguresShowParty(panel);
        // Read from the player after the rebuild, because the sort has to reach the saved party
        // and not just the figures.
        std::vector<float> saved;
        for (const auto& p : Player().partners) saved.push_back(p->BodyRate);
        EXPECT_EQ(saved, c.savedOrder);
        EXPECT_NEAR(row->spacing, c.spacing, 1e-3f);
        EXPECT_FLOAT_EQ(row->padding.left, c.padding);
        EXPECT_NEAR(panel->Player()->GetRealRate(), c.extra * 0.9f, 1e-5f);
        EXPECT_NEAR(panel->Player()->Transform()->LocalScale().x, c.extra * 0.9f, 1e-5f);
        for (std::size_t i = 0; i < panel->Characters.size(); ++i) {
            const CharacterUI* figure = panel->Characters[i];
            const float scale = c.savedOrder[i] * c.extra * 0.9f;
            EXPECT_FLOAT_EQ(figure->GetExtraRate(), c.extra);
            EXPECT_NEAR(figure->Transform()->LocalScale().y, scale, 1e-5f);
            // The body counts twice, once in the unscaled width and once in the scale: a body of 2
            // gives 2 x 275 x (2 x 0.9) = 990.
            EXPECT_NEAR(figure->GetWidth(), c.savedOrder[i] * 275.f * scale, 1e-3f);
        }
    }
}

// A rebuild asked for while an earlier one is unfinished must not add its figures on top of the
// others. The party stays the same, grows and shrinks around such overlaps, and each time the row
// has to match the latest party.
TEST_F(PartyFiguresTest, OverlappingRebuildsLeaveExactlyOneFigurePerPartner)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);

    // Two in one frame.
    SetParty({1.f, 1.4f, 1.2f});
    panel->RefreshCharacter();
    panel->RefreshCharacter();
    Settle();
    ExpectFiguresShowParty(panel);

    // One asked while another is still creating its figures, with a partner more.
    auto newcomer = MakePartner(9, 1.1f);
    Player().partners.push_back(MakePartner(13, 1.3f));
    Player().partners.push_back(MakePartner(70, 0.9f));
    panel->RefreshCharacter();
    Step(1);
    // A body of 1.1 sorts between 1 and 1.2, so the late partner lands in the middle, and the
    // figures after it must show other partners than the first rebuild had in hand.
    Player().partners.push_back(newcomer);
    panel->RefreshCharacter();
    Settle();
    ExpectFiguresShowParty(panel);
    // 3 + 2 + 1. The figures are compared with the saved party, so a partner lost from that party
    // would go unnoticed without this count.
    EXPECT_EQ(Player().partners.size(), 6u);

    // A smaller party after that: the extra figures go, the last first.
    SetParty({1.f});
    panel->RefreshCharacter();
    panel->RefreshCharacter();
    Settle();
    ExpectFiguresShowParty(panel);
}

TEST_F(PartyFiguresTest, FiguresShownWhileThePilgrimWalksFallInWithTheWalk)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    // The new figures are expected to join a walk already under way, so the pilgrim has to be
    // walking before the party is set.
    ASSERT_EQ(panel->Player()->Skeleton()->CurrentAnimation(), "Walk");
    SetParty({1.f, 1.2f});
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 2u);
    for (CharacterUI* c : panel->Characters) EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Walk");

    // Held on the road, a rebuild leaves them standing.
    panel->ChangeTravelPauseState(true);
    panel->RefreshCharacter();
    Settle();
    for (CharacterUI* c : panel->Characters) EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Idle_1");
}

TEST_F(PartyFiguresTest, PartnersFiveAndFiftyTwoStandOnTheirOwnPivots)
{
    struct Case {
        int id;
        Engine::Vector2 pivot;
    };
    // 9 shows the plain case, x 0.5 and y 0. It runs after 52 on the same row, so without the
    // reset in the loop it could inherit the x of 0.6.
    const Case cases[] = {{5, {0.5f, 0.3f}}, {52, {0.6f, 0.f}}, {9, {0.5f, 0.f}}};
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Player().partners = {MakePartner(c.id)};
        panel->RefreshCharacter();
        Settle();
        ASSERT_EQ(panel->Characters.size(), 1u);
        // Taken before the second rebuild and read after it, so the test relies on a rebuild for a
        // party of the same size keeping the figure object.
        const CharacterUI* figure = panel->Characters[0];
        // The pivot is set from the current one; reset x so that the cases stand alone.
        panel->Characters[0]->Transform()->SetPivot({0.5f, 0.5f});
        panel->RefreshCharacter();
        Settle();
        EXPECT_FLOAT_EQ(figure->Transform()->Pivot().x, c.pivot.x);
        EXPECT_FLOAT_EQ(figure->Transform()->Pivot().y, c.pivot.y);
    }
    // 52 has no animated figure of its own: it borrows the fallback skeleton.
    EXPECT_EQ(panel->Characters[0]->Skeleton()->SkeletonName(), "Partner_9");
    EXPECT_EQ(CharacterUI::SkeletonKey(*MakePartner(52)), "Player_2");
    EXPECT_EQ(CharacterUI::SkeletonKey(Player()), "Player_0");
}

// The hint needs a party of one and an unfinished PartnerInfo guide. The tap finishes the guide in
// GeneralInfo, outside the figure, so a later rebuild finds it done and shows no hint.
TEST_F(PartyFiguresTest, TheOnlyPartnerInvitesATapThatOpensItsSheetAndEndsTheHint)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    SetParty({1.f});
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 1u);
    CharacterUI* figure = panel->Characters[0];
    EXPECT_TRUE(figure->IsShowWords());
    EXPECT_EQ(figure->WordsText(), "点击角色可查看详细信息");
    StepSeconds(3.f); // shown without hiding itself
    EXPECT_TRUE(figure->IsShowWords());
    EXPECT_TRUE(figure->GetGameObject()->Find("DialogRim")->ActiveSelf());

    // Invokes the click event directly, so this covers what a tap does and not whether the figure
    // can be hit on screen.
    figure->GetGameObject()->GetComponent<Engine::Button>()->OnClick().Invoke();
    EXPECT_FALSE(figure->IsShowWords());
    EXPECT_FALSE(figure->GetGameObject()->Find("DialogRim")->ActiveSelf());
    ASSERT_FALSE(channel.opened.empty());
    EXPECT_EQ(channel.opened.back(), "PartnerInfo");
    // Given a pointer, any_cast returns null for another payload type, which the next check
    // reports as a failure instead of an exception.
    const auto* para = std::any_cast<Logic::PartnerInfoPara>(&channel.paras.back());
    ASSERT_NE(para, nullptr);
    EXPECT_EQ(para->CurLogic, Player().partners[0].get());
    EXPECT_TRUE(Logic::GeneralInfo::Instance().JudgeGuideFinished(UI::GuideType::PartnerInfo));

    // Finished, the hint stays away; a second partner never gets it either.
    panel->RefreshCharacter();
    Settle();
    EXPECT_FALSE(panel->Characters[0]->IsShowWords());
}

TEST_F(PartyFiguresTest, TwoPartnersGetNoHintAndAnEmptyTravelLineIsStillSaid)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    // Bodies 1 and 1.2 keep this order through the sort, so figure 0 is partner 41, the one whose
    // empty travel line is replaced by babble.
    Player().partners = {MakePartner(41), MakePartner(5, 1.2f)};
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 2u);
    CharacterUI* silent = panel->Characters[0];
    EXPECT_FALSE(silent->IsShowWords());
    silent->ShowRandWords();
    EXPECT_EQ(silent->WordsText(), "叽哩哇啦叽哩哇啦");
    EXPECT_TRUE(silent->IsShowWords());
    // Grown in 0.2 s, mirrored on x, then gone 1.5 s later.
    StepSeconds(0.3f);
    // The bubble undoes the figure's scale: the figure stands at 1 x 0.9, so the bubble's own
    // scale is 1.8 / 0.9 = 2, which is 1.8 on screen.
    const float r = 1.8f / (1.f * 0.9f);
    EXPECT_NEAR(silent->GetGameObject()->Find("DialogRim")->Transform()->LocalScale().x, -r, 1e-4f);
    EXPECT_NEAR(silent->GetGameObject()->Find("DialogRim")->Transform()->LocalScale().y, r, 1e-4f);
    // Reaches 0.3 + 1.8 = 2.1 s, past the 0.2 + 1.5 = 1.7 s after which the bubble goes.
    StepSeconds(1.8f);
    EXPECT_FALSE(silent->IsShowWords());
    EXPECT_FALSE(silent->GetGameObject()->Find("DialogRim")->ActiveSelf());

    panel->Characters[1]->ShowRandWords();
    const std::string line = panel->Characters[1]->WordsText();
    // The line is picked at random, so both answers are right.
    EXPECT_TRUE(line == "西行路远，且慢些走。" || line == "前面好像有人家。") << line;
}

TEST_F(PartyFiguresTest, CaughtFiguresLeaveTheListAtOnceAndTheRowAfterTheirCatch)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    // Rising bodies keep this order through the sort, so figure i belongs to entry i.
    Player().partners = {MakePartner(1, 1.f), MakePartner(5, 1.1f), MakePartner(9, 1.2f), MakePartner(13, 1.3f)};
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 4u);
    // Copied after the sort. The shared pointers also keep the caught partners alive for the
    // comparisons below.
    const auto partners = Player().partners;

    // By list.
    CharacterUI* first = panel->Characters[0];
    CharacterUI* third = panel->Characters[2];
    // A Ref reads as null once its object is destroyed, while the raw pointers above may be used
    // just until then.
    const Engine::Ref<Engine::Object> firstAlive(first->GetGameObject());
    const Engine::Ref<Engine::Object> thirdAlive(third->GetGameObject());
    // The list names the third partner before the first, so the removal must not depend on it
    // running in the order of the row.
    UI().SendUIMessage("MainPanelCatchPartner", std::vector<std::shared_ptr<Logic::PartnerLogic>>{partners[2], partners[0]});
    ASSERT_EQ(panel->Characters.size(), 2u);
    EXPECT_EQ(panel->Characters[0]->CurLogic(), partners[1].get());
    EXPECT_EQ(panel->Characters[1]->CurLogic(), partners[3].get());
    Step(2);
    EXPECT_EQ(first->GetGameObject()->GetComponent<Engine::Animator>()->CurrentState(), "Catch");
    // The object outlives its entry in Characters so that the catch can play: after about 1 s it
    // is still there, after about 1.3 s it is gone.
    StepSeconds(1.f);
    EXPECT_NE(firstAlive.Get(), nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(firstAlive.Get(), nullptr);
    EXPECT_EQ(thirdAlive.Get(), nullptr);

    // By an id no figure shows, and by a wrong payload: nothing.
    UI().SendUIMessage("MainPanelCatchAimPartner", 70);
    UI().SendUIMessage("MainPanelCatchPartner", 5);
    EXPECT_EQ(panel->Characters.size(), 2u);

    // By id.
    const Engine::Ref<Engine::Object> aimAlive(panel->Characters[1]->GetGameObject());
    UI().SendUIMessage("MainPanelCatchAimPartner", 13);
    ASSERT_EQ(panel->Characters.size(), 1u);
    EXPECT_EQ(panel->Characters[0]->CurLogic(), partners[1].get());
    StepSeconds(1.3f);
    EXPECT_EQ(aimAlive.Get(), nullptr);
    // Counts the children of the row instead of Characters, which shows that the caught objects
    // have left the scene too.
    EXPECT_EQ(FiguresInRow(panel), 1);
}

TEST_F(PartyFiguresTest, ANamedOrLevelledPartnerIsCheeredOnItsOwnFigureOnly)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    Player().partners = {MakePartner(1), MakePartner(5, 1.2f)};
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 2u);
    auto* confetti = Widget("Ground/Confetti_blast")->GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(confetti, nullptr);

    // A partner without a figure: no confetti, no tip anywhere.
    auto stranger = MakePartner(9);
    // The stranger goes first: once a known partner has started the confetti, it could no longer
    // show that a message did nothing.
    UI().SendUIMessage("MainPanelRefreshName", stranger);
    UI().SendUIMessage("MainPanelShowUpgradeTip", stranger);
    EXPECT_FALSE(confetti->IsPlaying());
    for (const CharacterUI* c : panel->Characters) EXPECT_FALSE(c->GetGameObject()->Find("UpgradeTip")->ActiveSelf());

    UI().SendUIMessage("MainPanelRefreshName", Player().partners[1]);
    EXPECT_TRUE(confetti->IsPlaying());

    Engine::GameObject* figure = panel->Characters[1]->GetGameObject();
    UI().SendUIMessage("MainPanelShowUpgradeTip", Player().partners[1]);
    EXPECT_TRUE(figure->Find("UpgradeTip")->ActiveSelf());
    EXPECT_TRUE(figure->Find("UpgradeFX")->ActiveSelf());
    EXPECT_FALSE(panel->Characters[0]->GetGameObject()->Find("UpgradeTip")->ActiveSelf());
    // The tip keeps one size on screen whatever the figure's scale.
    EXPECT_NEAR(figure->Find("UpgradeTip")->Transform()->LocalScale().x * figure->Transform()->LocalScale().x, 1.2f, 1e-5f);
    // The effect ends between 3.9 and 4.1 s after the message, while the tip is still up at that
    // time.
    StepSeconds(3.9f);
    EXPECT_TRUE(figure->Find("UpgradeFX")->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(figure->Find("UpgradeFX")->ActiveSelf());
    EXPECT_TRUE(figure->Find("UpgradeTip")->ActiveSelf());
}

TEST_F(PartyFiguresTest, AnAnimationTheSkeletonLacksIsLoggedAndTheFigurePlaysOn)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    SetParty({1.f, 1.f});
    panel->RefreshCharacter();
    Settle();
    ASSERT_EQ(panel->Characters.size(), 2u);
    panel->ChangePlayerAni("Walk");
    Engine::SkeletonFigure* pilgrim = panel->Player()->Skeleton();
    ASSERT_EQ(pilgrim->CurrentAnimation(), "Walk");
    for (const CharacterUI* c : panel->Characters) ASSERT_EQ(c->Skeleton()->CurrentAnimation(), "Walk");

    Engine::LogCapture log;
    // std::any keeps the exact type, and a bare literal would be held as a const char*, so the
    // name is wrapped in a std::string.
    UI().SendUIMessage("MainPanelChangePlayerAni", std::string("Dance"));
    EXPECT_EQ(pilgrim->CurrentAnimation(), "Walk");
    for (const CharacterUI* c : panel->Characters) EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Walk");
    // One error per figure: both partners have id 5, which makes two for Partner_5, and the
    // pilgrim adds one for Player_0.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Partner_5"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Player_0"));

    // The shipped figures have every clip the journey plays: the pilgrim's second idle turns the
    // partners too, and their own sad look plays.
    log.Clear();
    panel->ChangePlayerAni("Idle_2");
    EXPECT_EQ(pilgrim->CurrentAnimation(), "Idle_2");
    for (const CharacterUI* c : panel->Characters) EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Idle_2");
    panel->ChangePartnerAni("Sad");
    for (const CharacterUI* c : panel->Characters) EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Sad");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

    panel->ChangePlayerAni("Idle_1");
    for (const CharacterUI* c : panel->Characters) {
        EXPECT_EQ(c->Skeleton()->CurrentAnimation(), "Idle_1");
        EXPECT_TRUE(c->Skeleton()->GetCurrent(0)->Loop());
    }
    // Idle_1 repeats and Die runs once, so looping has to be chosen for the clip and not carried
    // over from the one before.
    panel->ChangePartnerAni("Die");
    for (const CharacterUI* c : panel->Characters) EXPECT_FALSE(c->Skeleton()->GetCurrent(0)->Loop());
}

TEST_F(PartyFiguresTest, TwoHitsEmptyTheHpRowFromTheLastAndEndTheGameOnce)
{
    MainPanel* panel = OpenWalking();
    ASSERT_NE(panel, nullptr);
    PlayerUI* pilgrim = panel->Player();
    Engine::GameObject* hpPart = pilgrim->GetGameObject()->Find("HpPart");
    ASSERT_NE(hpPart, nullptr);
    EXPECT_FALSE(hpPart->ActiveSelf());
    EXPECT_TRUE(pilgrim->HpBlocks().empty());

    Recorder over;
    UI().RegisterUIMessageReceiver("RollStoneOverStone", MessageReceiver::Of(&over, &Recorder::Handle));
    pilgrim->ChangeHpPartState(true);
    Settle();
    EXPECT_TRUE(hpPart->ActiveSelf());
    ASSERT_EQ(pilgrim->HpBlocks().size(), 2u);
    // Asks for the blocks anew at each call, because hiding the hp part removes them and showing
    // it makes others.
    const auto full = [&pilgrim] {
        std::vector<bool> state;
        for (const HpBlock* b : pilgrim->HpBlocks()) state.push_back(b->IsFull);
        return state;
    };
    EXPECT_EQ(full(), (std::vector<bool>{true, true}));

    pilgrim->Hurt(1);
    EXPECT_EQ(pilgrim->curHp, 1);
    EXPECT_EQ(full(), (std::vector<bool>{true, false}));
    EXPECT_TRUE(over.payloads.empty());
    pilgrim->Hurt(1);
    EXPECT_EQ(pilgrim->curHp, 0);
    EXPECT_TRUE(pilgrim->isOver);
    EXPECT_EQ(full(), (std::vector<bool>{false, false}));
    pilgrim->Hurt(1);
    pilgrim->Hurt(5);
    // Two more hits, of 1 and 5, came after the end, so a single payload shows that they did not
    // announce it again.
    ASSERT_EQ(over.payloads.size(), 1u);
    const bool* value = std::any_cast<bool>(&over.payloads[0]);
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(*value);

    // The flash ends on the colour it started from.
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(pilgrim->Skeleton()->GetGameObject()->GetComponent<Engine::Image>()->GetColor().a, 1.f);

    // Hidden: the blocks go; shown again: full and playing.
    pilgrim->ChangeHpPartState(false);
    EXPECT_TRUE(pilgrim->HpBlocks().empty());
    pilgrim->ChangeHpPartState(true);
    // Blocks take some frames to arrive when the part is shown but are gone at once when it is
    // hidden, so just this side needs the wait.
    Settle();
    EXPECT_FALSE(pilgrim->isOver);
    EXPECT_EQ(pilgrim->curHp, 2);
    EXPECT_EQ(full(), (std::vector<bool>{true, true}));
    // The receiver points to the local recorder, so it has to leave the bus before this scope
    // ends. It is named by the same object and method it was registered with.
    UI().RemoveUIMessageReceiver("RollStoneOverStone", MessageReceiver::Of(&over, &Recorder::Handle));
}

} // namespace
} // namespace Halvek::Testing
