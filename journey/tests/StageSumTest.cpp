/*
 * Checks the stage summary: pooled partner cards, favour bars, the gains and distance texts, and
 * what confirming does. The tests that open the panel set the player's partners, distance and
 * gains first, then look up widgets by path once the panel stands. OpenSummary and Confirm work as
 * a pair: a summary has to be gone before the next one is opened, and the cards carry over from
 * one opening to the next. The bar's two ends are also checked without a panel, on a bare
 * PartnerLogic.
 */
#include "journey/tests/JourneyFixture.h"

#include "journey/StageSumPanel.h"

#include "data/config/CharacterRecords.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

constexpr const char* kSummaryConfirm = "StageSumPanel/Rim/Confirm";

class StageSumTest : public JourneyFixture {
protected:
    std::shared_ptr<Logic::PartnerLogic> Partner(int id, int favour, int preFavor)
    {
        // An id without a record leaves the partner without Init, yet its favour is still set.
        // PreFavor is written last, so the value asked for stands whatever the calls before it
        // left there.
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        partner->SetFavorability(favour);
        partner->PreFavor = preFavor;
        return partner;
    }
    StageSumPanel* OpenSummary(const std::any& payload = {})
    {
        StageSumPanel* panel = OpenPanel<StageSumPanel>(payload);
        if (panel == nullptr) return nullptr;
        // The cards are refreshed over frames, so a list read right after the opening could still
        // be unfinished.
        harness->StepUntil([panel] { return !panel->IsRefreshingPartners(); }, 60, "the partner cards");
        return panel;
    }
    bool Confirm()
    {
        // True only once the panel is really gone, not merely tapped; the next opening relies on
        // that.
        EXPECT_TRUE(Tap(kSummaryConfirm)) << driver->LastFailure();
        return harness->StepUntil([this] { return UI().Get<StageSumPanel>() == nullptr; }, 60, "the summary to close");
    }
    static std::vector<PartnerSum*> Cards(const StageSumPanel& panel)
    {
        std::vector<PartnerSum*> cards;
        for (const auto& card : panel.CurPartnerSums()) cards.push_back(card.Get());
        return cards;
    }
};

TEST_F(StageSumTest, PartnerCardsArePooledAndReusedByPositionTheSurplusDestroyed)
{
    const auto a = Partner(1, 40, 10), b = Partner(5, 0, 0), c = Partner(9, 90, 90);
    Player().partners = {a, b, c};
    StageSumPanel* panel = OpenSummary();
    ASSERT_NE(panel, nullptr);
    const std::vector<PartnerSum*> first = Cards(*panel);
    // The Refs are kept beside the raw pointers because the third card is destroyed later: its Ref
    // then reads null, while a raw pointer could not tell.
    const std::vector<Engine::Ref<PartnerSum>> firstRefs = panel->CurPartnerSums();
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(first[i], nullptr);
        EXPECT_EQ(first[i]->CurLogic(), Player().partners[i]);
    }
    EXPECT_EQ(Text("StageSumPanel/Rim/PartnerArea/" + first[0]->GetGameObject()->Name() + "/Name"), a->Name());
    // The favour bar runs in a second from the favour before to the favour now (a full bar is 100).
    Engine::Image* bar = first[0]->GetGameObject()->Find("ProRim/Process")->GetComponent<Engine::Image>();
    // The extra 0.1 s carries the bar past the end of its run, where 40 of 100 fills 0.4.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.4f);
    ASSERT_TRUE(Confirm());

    // The order is turned round on purpose: the first card showed a and must now show c, which
    // proves that reuse goes by position and not by partner.
    Player().partners = {c, a};
    panel = OpenSummary();
    ASSERT_NE(panel, nullptr);
    Step(); // the destroyed card goes at the end of the frame
    const std::vector<PartnerSum*> second = Cards(*panel);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(second[0]->CurLogic(), c);
    EXPECT_EQ(second[1]->CurLogic(), a);
    EXPECT_EQ(panel->CurPartnerSums().size(), 2u);
    EXPECT_EQ(firstRefs[2].Get(), nullptr) << "the third card is destroyed";
}

TEST_F(StageSumTest, TheFavourBarStartsAtTheFavourBeforeOrAtZeroAfterALevelUp)
{
    struct Case {
        int favour, preFavor, favorLv, preFavorLv;
        float start, end;
    };
    // Favour divided by 100 gives the fill: 10 to 40 runs from 0.1 to 0.4. In the second case 80
    // before would give 0.8, but level 1 against 0 before makes the start 0.
    const Case cases[] = {
        {40, 10, 0, 0, 0.1f, 0.4f},
        {25, 80, 1, 0, 0.f, 0.25f}, // levelled up: the bar starts empty
        {0, 0, 0, 0, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        Logic::PartnerLogic p;
        p.SetFavorability(c.favour);
        p.PreFavor = c.preFavor;
        p.FavorLv = c.favorLv;
        p.PreFavorLv = c.preFavorLv;
        EXPECT_FLOAT_EQ(PartnerSum::ProcessStart(p), c.start) << c.favour;
        EXPECT_FLOAT_EQ(PartnerSum::ProcessEnd(p), c.end) << c.favour;
    }
}

TEST_F(StageSumTest, TheDistanceComesAfterTheFadeAndConfirmingClearsTheGainsAndRunsTheCloseAction)
{
    Player().distance = 70000;
    Player().SetCurEveAttr(Logic::AttrType::Luck, 2.f);
    // The expected text is taken from the player before the opening, and must not be empty, or the
    // check that confirming clears it would prove nothing.
    const std::string gains = Player().GetCurEveRewardInfo();
    ASSERT_FALSE(gains.empty());
    int closed = 0;
    // Opened directly, because OpenSummary's wait for the cards steps further frames and the
    // distance text has to be seen empty before the fade ends.
    UI().Open<StageSumPanel>(OpenMode::Cover, std::function<void()>([&closed] { ++closed; }));
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<StageSumPanel>() != nullptr; }, 30, "the summary"));
    EXPECT_EQ(Text("StageSumPanel/Rim/RewardTip"), gains);
    EXPECT_EQ(Text("StageSumPanel/Rim/DistanceBkg/DistanceInfo"), "") << "not before the fade has ended";
    StepSeconds(StageSumPanel::kFadeDura + 0.05f);
    EXPECT_EQ(Text("StageSumPanel/Rim/DistanceBkg/DistanceInfo"), "距离终点还有：70000里");

    ASSERT_TRUE(Confirm());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Player().GetCurEveRewardInfo(), "");
    // This opening brings no action, so the count staying at 1 shows that the earlier action is
    // not kept for later closings.
    ASSERT_NE(OpenSummary(), nullptr);
    EXPECT_EQ(Text("StageSumPanel/Rim/RewardTip"), "");
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(closed, 1) << "an opening without an action has none";
}

TEST_F(StageSumTest, ReferencePictureOfTheSummary)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    Player().partners = {Partner(1, 60, 20), Partner(5, 30, 30)};
    Player().distance = 64000;
    Player().SetCurEveAttr(Logic::AttrType::Luck, 2.f);
    Player().SetCurEveAttr(Logic::AttrType::Willpower, -1.f);
    ASSERT_NE(OpenSummary(), nullptr);
    // Longer than the one second the favour bars run, so the picture is taken with them at rest.
    StepSeconds(1.2f);
    ExpectMatchesReference("StageSummary");
}

} // namespace

} // namespace Halvek::Testing
