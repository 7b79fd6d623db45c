/*
 * Opens guide panels, presses their buttons and checks the state a guide leaves behind. While a
 * guide runs, the static IsInGuide is set and the profile refuses to save; finishing records the
 * guide in the general info and writes it out. The tests follow guides to their last card, then
 * end or break them in other ways to show that saving becomes possible again, and finally compare
 * one screen with a reference.
 */
#include "GuideTestSupport.h"

namespace Halvek::Testing {
namespace {

using UI::GuideType;

class GuidePanelTest : public GuideFixture {};

// `group` is the stem of the scene object names and `steps` the number of cards: "Catapult" with 5
// has the cards Catapult1 to Catapult5 and the button CatapultContinue.
struct TextGuide {
    GuideType type;
    std::string group;
    int steps;
};

// The pinball guide and then, on the same pooled panel, the dragon guide: one card per press, the label
// turns to "我已了解" for the last card, and the last press finishes the guide.
TEST_F(GuidePanelTest, TextGuidesAdvanceOnePressAtATimeAndFinishRecordedAndSaved)
{
    for (const TextGuide& guide :
         {TextGuide{GuideType::Catapult, "Catapult", 5}, TextGuide{GuideType::HitDragon, "HitDragon", 4}}) {
        SCOPED_TRACE(guide.group);
        int finished = 0;
        GuidePanel* panel = OpenGuide(guide.type, [&] { ++finished; });
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(GuidePanel::IsInGuide);
        EXPECT_FALSE(Mgr::ProfileMgr::Get().JudgeCanSave());
        EXPECT_TRUE(Mgr::ProfileMgr::Hooks().IsInGuide && Mgr::ProfileMgr::Hooks().IsInGuide());
        EXPECT_TRUE(GuideChild(guide.group)->ActiveSelf());
        const std::string button = "GuidePanel/" + guide.group + "/" + guide.group + "Continue";
        const std::string label = guide.group + "/" + guide.group + "Continue/" + guide.group + "ContinueInfo";
        EXPECT_EQ(Label(panel, label), "继续");
        // Press n shows card n + 1 and hides the others. For Catapult, four presses lead to card
        // 5, and the fourth also changes the label.
        for (int press = 1; press < guide.steps; ++press) {
            ASSERT_TRUE(Tap(button)) << "press " << press;
            EXPECT_EQ(panel->CurStep(), press);
            for (int card = 1; card <= guide.steps; ++card)
                EXPECT_EQ(GuideChild(guide.group + "/" + guide.group + std::to_string(card))->ActiveSelf(), card == press + 1);
            EXPECT_EQ(Label(panel, label), press == guide.steps - 1 ? "我已了解" : "继续");
        }
        // Showing the last card does not finish the guide; that takes one more press.
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(GuidePanel::IsInGuide);

        ASSERT_TRUE(Tap(button));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(UI().Get<GuidePanel>(), nullptr);
        EXPECT_FALSE(GuidePanel::IsInGuide);
        EXPECT_FALSE(Mgr::ProfileMgr::Hooks().IsInGuide && Mgr::ProfileMgr::Hooks().IsInGuide());
        // The closed panel can no longer be fetched through UI(), but its scene object lives on in
        // the pool, so the old pointer is used to check that the group was hidden for the next
        // guide.
        EXPECT_FALSE(panel->SceneObject()->Find(guide.group)->ActiveSelf());
        EXPECT_TRUE(Has(Logic::GeneralInfo::Instance().finishGuides, guide.type));
        // Checks the stored copy as well as the one in memory, so recording the guide without
        // saving it would fail.
        EXPECT_TRUE(Has(SavedGuides(), guide.type));
        EXPECT_EQ(GuidePanel::CurGuideType, guide.type);
    }
}

// A guide that cannot run, or a panel taken away mid-guide, never leaves the saves blocked.
TEST_F(GuidePanelTest, IsInGuideClearsWheneverTheGuideClosesOrFails)
{
    struct Case {
        const char* what;
        std::function<void(int&)> run;
        // How often the finish callback is expected to run, which depends on the way the guide
        // ends.
        int finishRuns;
    };
    auto open = [this](std::any payload) {
        UI().Open<GuidePanel>(OpenMode::Cover, payload);
        Step(3);
    };
    auto guide = [](GuideType type, int& n) { return std::any(UI::GuidePara().SetType(type).SetFinish([&n] { ++n; })); };
    // A guide that cannot start and one that is closed both run their finish callback once.
    // Releasing the panel or destroying its scene object drops the callback, and a payload that is
    // no GuidePara brings none.
    const Case cases[] =
        {
            {"no GuidePara", [&](int&) { open(std::any(42)); }, 0},
            {"PartnerInfo", [&](int& n) { open(guide(GuideType::PartnerInfo, n)); }, 1},
            {"wheel guide without the hub's screens", [&](int& n) { open(guide(GuideType::Roulette, n)); }, 1},
            {"closed mid-guide",
             [&](int& n) {
        open(guide(GuideType::Catapult, n));
        ASSERT_TRUE(Tap("GuidePanel/Catapult/CatapultContinue"));
        UI().Close<GuidePanel>();
             },
             1},
            {"released mid-guide",
             [&](int& n) {
        open(guide(GuideType::Catapult, n));
        ASSERT_TRUE(GuidePanel::IsInGuide);
        UI().Release<GuidePanel>();
             },
             0},
               {"destroyed mid-guide",
                [&](int& n) {
        open(guide(GuideType::HitDragon, n));
        ASSERT_TRUE(GuidePanel::IsInGuide);
        // Destroys the object directly instead of going through UI(), so the flag has to clear
        // without a close or release call.
        Engine::GameObject::Destroy(UI().Get<GuidePanel>()->SceneObject());
                },
                0},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int finishRuns = 0;
        c.run(finishRuns);
        Step(2);
        EXPECT_FALSE(GuidePanel::IsInGuide);
        EXPECT_EQ(finishRuns, c.finishRuns);
        EXPECT_TRUE(Mgr::ProfileMgr::Get().JudgeCanSave());
        // Saves and loads for real: saving must work again, and a guide that was not played to its
        // end must not be stored as finished.
        Mgr::ProfileMgr::Get().SaveGeneralInfo();
        std::shared_ptr<Logic::GeneralInfo> saved = Mgr::ProfileMgr::Get().LoadGeneralInfo();
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(saved->finishGuides.empty());
        // Leaves no panel from this case for the next one to reuse.
        UI().Release<GuidePanel>();
        Step();
    }
}

TEST_F(GuidePanelTest, ThePinballGuideLooksLikeAFinishedScreen)
{
    // Without a font for the Chinese labels the picture could not match the reference, so the test
    // is skipped rather than failed.
    if (!HasFont()) GTEST_SKIP() << "no CJK font";
    // The backdrop and table are part of the compared picture, so changing their sizes or colours
    // also calls for a new reference.
    Engine::GameObject* game = MakeScreen("PinballBackdrop", 100, {0.23f, 0.16f, 0.11f, 1.f});
    MakeBox("Table", game, {540.f, 900.f}, {860.f, 1400.f}, "Guide_Parchment", {0.55f, 0.42f, 0.3f, 1.f});
    ASSERT_NE(OpenGuide(GuideType::Catapult), nullptr);
    Step(2);
    ExpectMatchesReference("GuidePanelPinball");
}

} // namespace
} // namespace Halvek::Testing
