/*
 * Drives the astrology panel through the running UI by taps on scene paths, from opening with an
 * event, through the cast and the reading, to the four cards and the confirmed result. Random
 * draws are scripted, so star names, distances and card order can be compared exactly. Cast must
 * come before Deal, because Deal taps a button that appears with the reading. Results come back
 * through a message receiver registered by the fixture and pile up in a list until a test clears
 * it.
 */
#include "hub/tests/HubFixture.h"

#include "challenges/AstrologyPanel.h"
#include "challenges/AstrologyStarUI.h"
#include "data/tests/TestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/TransitionPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Config::AuxStarType;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// These strings are lookup keys for scene objects, so odd spellings such as NameRIm here or
// fthCard below must be kept as long as the scene uses them.
const std::string kStart = "AstrologyPanel/ChoosePart/DownRim/Start";
const std::string kConfirmBtn = "AstrologyPanel/ChoosePart/DownRim/Confirm";
const std::string kConfirmStar = "AstrologyPanel/ResultPart/ConfirmStar";
const std::string kOmen = "AstrologyPanel/ChoosePart/InfoRim/Info";
const std::string kMainName = "AstrologyPanel/ChoosePart/MainStar/NameRim/MainStarName";
const std::string kLeftName = "AstrologyPanel/ChoosePart/LeftStar/NameRim/LeftStarName";
const std::string kRightName = "AstrologyPanel/ChoosePart/RightStar/NameRIm/RightStarName";
const char* const kCards[] = {"FstCard", "SecCard", "TrdCard", "fthCard"};

std::string CardPath(int i)
{
    return std::string("AstrologyPanel/ChoosePart/CardArea/") + kCards[i];
}

class AstrologyPanelTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           // The pointer form of any_cast gives null instead of
                                           // throwing when the payload holds no int. Such a
                                           // message is stored as nullopt, so it still counts as a
                                           // result and fails the comparison.
                                           const int* index = std::any_cast<int>(&p);
                                           results.push_back(index != nullptr ? std::optional<int>(*index) : std::nullopt);
                                       }));
    }

    // Null once the panel has closed, which the first test relies on. ConfirmInteractable and
    // Frame dereference it unchecked, so they need an open panel.
    AstrologyPanel* Panel() { return UI().Get<AstrologyPanel>(); }
    bool Shown(const std::string& path) { return driver->CenterOf("/UIRoot/Root/" + path).has_value(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Taps the cast button and waits for the reading behind the transition.
    bool Cast()
    {
        if (!Tap(kStart)) return false;
        return harness->StepUntil([this] { return Shown(kConfirmStar) && !Covered(); }, 120, "the reading");
    }
    // Goes on from the reading to the four cards.
    bool Deal()
    {
        if (!Tap(kConfirmStar)) return false;
        return harness->StepUntil([this] { return Shown(CardPath(0)); }, 30, "the cards");
    }
    bool ConfirmInteractable()
    {
        // This path starts below the panel's own object, so it lacks the AstrologyPanel prefix of
        // kConfirmBtn.
        return Panel()->SceneObject()->Find("ChoosePart/DownRim/Confirm")->GetComponent<Engine::Button>()->Interactable();
    }
    Engine::Color Frame(int i)
    {
        return Panel()->Cards()[static_cast<std::size_t>(i)]->SceneObject()->GetComponent<Engine::Image>()->GetColor();
    }

    // Scripted ints are handed out as draws, and intCalls records the ranges that were asked for.
    ScopedRandom random;
    std::vector<std::optional<int>> results;
};

} // namespace

TEST_F(AstrologyPanelTest, TheStarsAreCastOnceThenConfirmWaitsForACardAndHandsBackWhetherItWasTheAim)
{
    struct Case {
        int eventId;
        const char* omen;
        AuxStarType aim;
        std::vector<int> auxDraws; // engine: the left and the right star
        int mainDraw;              // shared: among the main stars of the event's kind
        const char* mainName;
        const char* governs;
        const char* left;
        const char* right;
        const char* leftInfo;
        const char* rightInfo;
        std::vector<int> dealDraws; // engine: three other fortunes, then the aim's position
        std::vector<std::string> cardNames;
        int tapped;
        int result;
        const char* picture;
    };
    // The first case's distances fit a main star at index 9: |9 - 4| = 5 and |9 - 1| = 8, so the
    // left star is nearer and auspicious. Its deal takes index 0 three times from a shrinking pool
    // without the aim, giving 中吉, 末吉 and 平, then puts 大吉 at position 3. Tapping card 3 hits the
    // aim and yields 0; the second case taps card 1 while the aim lies at 0 and yields 1.
    const Case cases[] = {
        {2,
         "气力大增",
         AuxStarType::VeryGood,
         {4, 1},
         1,
         "武曲星",
         "主管力量",
         "擎羊",
         "红鸾",
         "距离主星5丈，是为祥瑞",
         "距离主星8丈，是为不详",
         {0, 0, 0, 3},
         {"中吉", "末吉", "平", "大吉"},
         3,
         0,
         "Astrology"},
        // The same star twice: a tie, read in favour of the right one.
        {1,
         "名声受损",
         AuxStarType::Bad,
         {3, 3},
         0,
         "声名星",
         "主管名声",
         "太阴",
         "太阴",
         "距离主星2丈，是为不详",
         "距离主星2丈，是为祥瑞",
         {0, 0, 0, 0},
         {"凶", "大吉", "中吉", "末吉"},
         1,
         1,
         nullptr},
    };
    for (const Case& c : cases) {
        results.clear();
        random.engine.ints.assign(c.auxDraws.begin(), c.auxDraws.end());
        random.shared.ints = {c.mainDraw};
        // The log is emptied before opening, so the count checked after the cast covers both
        // steps: with a fixed event id, neither may add a shared draw beyond the main star.
        random.shared.intCalls.clear();
        AstrologyPanel* panel = OpenPanel<AstrologyPanel>(c.eventId);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Text(kOmen), c.omen);
        EXPECT_EQ(panel->AimType(), c.aim);
        EXPECT_EQ(Text(kMainName), "主星");
        EXPECT_EQ(Text(kLeftName), "辅星");
        EXPECT_TRUE(Shown(kStart));
        EXPECT_FALSE(Shown(kConfirmBtn));
        EXPECT_FALSE(Shown(CardPath(0)));
        EXPECT_FALSE(Shown(kConfirmStar));

        ASSERT_TRUE(Cast()) << c.omen;
        EXPECT_EQ(random.shared.intCalls.size(), 1u) << "one main star for the names and the reading";
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/FirstStar/NameRim/Name"), c.mainName);
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/FirstStar/Info"), c.governs);
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/SecondStar/NameRim/Name"), c.left);
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/SecondStar/Info"), c.leftInfo);
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/ThirdStar/NameRim/Name"), c.right);
        EXPECT_EQ(Text("AstrologyPanel/ResultPart/ThirdStar/Info"), c.rightInfo);
        EXPECT_FALSE(Shown(kStart));
        if (c.picture != nullptr) ExpectMatchesReference(std::string(c.picture) + "Reading");

        // assign replaces the queue, so no leftover star draw can shift the four numbers of the
        // deal.
        random.engine.ints.assign(c.dealDraws.begin(), c.dealDraws.end());
        ASSERT_TRUE(Deal());
        EXPECT_EQ(Text(kMainName), c.mainName) << "the choose part names the star of the reading";
        EXPECT_EQ(Text(kLeftName), c.left);
        EXPECT_EQ(Text(kRightName), c.right);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(CardPath(i) + "/Info"), c.cardNames[static_cast<std::size_t>(i)]) << i;

        // Confirm shows, but takes no tap before a card is chosen.
        EXPECT_TRUE(Shown(kConfirmBtn));
        EXPECT_FALSE(ConfirmInteractable());
        if (c.picture != nullptr) ExpectMatchesReference(std::string(c.picture) + "Dealt");
        Tap(kConfirmBtn);
        StepSeconds(1.f);
        EXPECT_FALSE(Covered());
        EXPECT_TRUE(results.empty());
        ASSERT_NE(Panel(), nullptr);

        ASSERT_TRUE(Tap(CardPath(c.tapped)));
        StepSeconds(AstCard::kChooseDura + 0.05f);
        EXPECT_TRUE(ConfirmInteractable());
        if (c.picture != nullptr) ExpectMatchesReference(std::string(c.picture) + "Cards");
        ASSERT_TRUE(Tap(kConfirmBtn)) << driver->LastFailure();
        Tap(kConfirmBtn); // a second tap before the cover: still one result
        ASSERT_TRUE(harness->StepUntil([this] { return !results.empty() && !Covered(); }, 120, "the result"));
        // The half second gives a second, unwanted result time to arrive; comparing the whole list
        // then fails if there is more than one.
        StepSeconds(0.5f);
        EXPECT_EQ(results, (std::vector<std::optional<int>>{c.result})) << c.omen;
        EXPECT_EQ(Panel(), nullptr) << "closed behind the cover";
        EXPECT_TRUE(Opened("MainPanel"));
    }
}

TEST_F(AstrologyPanelTest, TheOmenComesFromTheEventOrARandomOneAndAnUnknownIdKeepsThePreviousOmen)
{
    ASSERT_NE(OpenPanel<AstrologyPanel>(1), nullptr);
    EXPECT_EQ(Text(kOmen), "名声受损");
    // Casting first leaves star names and a reading on the panel, so the later checks show that a
    // new opening resets them.
    ASSERT_TRUE(Cast());
    UI().Close<AstrologyPanel>();
    Step(2);

    // -1: a random event, drawn from the shared source among all six.
    random.shared.ints = {4};
    random.shared.intCalls.clear();
    AstrologyPanel* panel = OpenPanel<AstrologyPanel>(-1);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(random.shared.intCalls.empty());
    // The upper end of the range is excluded, so the scripted 4 picks the fifth of the six events.
    // The test looks at the first call because other shared draws may follow it.
    EXPECT_EQ(random.shared.intCalls[0], std::make_pair(0, 6));
    EXPECT_EQ(Text(kOmen), "行囊恐遭盗贼");
    EXPECT_EQ(panel->AimType(), AuxStarType::VeryBad);
    EXPECT_EQ(panel->MainStarType(), Config::MainStarType::Treasure);
    // A new opening starts over: names back to their captions, the cast button back.
    EXPECT_EQ(Text(kMainName), "主星");
    EXPECT_EQ(Text(kRightName), "辅星");
    EXPECT_TRUE(Shown(kStart));
    EXPECT_FALSE(Shown(kConfirmStar));

    // 99 is an int with no event behind it, and the string is not an int at all. Both leave the
    // omen and the main star's kind from the previous opening in place, while the aim falls back
    // to Normal. The second pass depends on the first having kept them.
    const std::any unknown[] = {99, std::string("1")};
    for (const std::any& payload : unknown) {
        UI().Close<AstrologyPanel>();
        Step(2);
        panel = OpenPanel<AstrologyPanel>(payload);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->AimType(), AuxStarType::Normal);
        EXPECT_EQ(Text(kOmen), "行囊恐遭盗贼");
        EXPECT_EQ(panel->MainStarType(), Config::MainStarType::Treasure);
    }
}

TEST_F(AstrologyPanelTest, AChosenCardTurnsCyanOverAThirdOfASecondAndThePreviousOneTurnsWhiteAtOnce)
{
    ASSERT_NE(OpenPanel<AstrologyPanel>(0), nullptr);
    ASSERT_TRUE(Cast());
    ASSERT_TRUE(Deal());
    ASSERT_TRUE(Tap(CardPath(0)));
    // White to cyan means that red falls from 1 to 0 while green stays at 1. Halfway, red is about
    // 0.5, and the tolerance of 0.1 allows for whole frames.
    StepSeconds(AstCard::kChooseDura / 2.f);
    EXPECT_NEAR(Frame(0).r, 0.5f, 0.1f) << "half way";
    EXPECT_FLOAT_EQ(Frame(0).g, 1.f);
    StepSeconds(AstCard::kChooseDura);
    EXPECT_FLOAT_EQ(Frame(0).r, 0.f);
    EXPECT_EQ(Panel()->ChosenCard(), Panel()->Cards()[0]);

    ASSERT_TRUE(Tap(CardPath(2)));
    Step(1);
    EXPECT_EQ(Frame(0), Engine::Color::White());
    EXPECT_FALSE(Panel()->Cards()[0]->IsChosen());
    EXPECT_EQ(Panel()->ChosenCard(), Panel()->Cards()[2]);
    StepSeconds(AstCard::kChooseDura + 0.05f);
    EXPECT_FLOAT_EQ(Frame(2).r, 0.f);

    // The chosen card tapped again stays as it is.
    ASSERT_TRUE(Tap(CardPath(2)));
    Step(1);
    // If the tap restarted the change from white, red would be close to 1 one step later; 0 shows
    // that it did not.
    EXPECT_TRUE(Panel()->Cards()[2]->IsChosen());
    EXPECT_FLOAT_EQ(Frame(2).r, 0.f);
}

} // namespace Halvek::Testing
