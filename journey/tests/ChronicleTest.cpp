/*
 * Checks the end of a life, where a title card gives way to a story written character by character
 * and then to a summary whose close action ends the chronicle. The first group opens the form with
 * the story as payload, taps through it, and compares wins, soul score and the rebirth message
 * before and after closing. The second group puts the fade on a label of its own and measures it
 * in frames, without the form around it. Times are worked out from the fade's delay per character
 * and its length, so the steps between taps have to stay in order.
 */
#include "journey/tests/JourneyFixture.h"

#include "journey/EndInfoPanel.h"
#include "journey/TextFadeHelp.h"

#include "data/config/MetaRecords.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>
#include <functional>
#include <string>

namespace Halvek::Testing {

namespace {

constexpr const char* kStory = "十万八千里走完，真经到手，游方僧的功德圆满。";
constexpr const char* kReborn = "MainPanelRebornPlayer";

class ChronicleTest : public JourneyFixture {
protected:
    // The payload is wrapped as a std::string on purpose: std::any keeps the exact type, and a
    // bare literal would be stored as a character pointer.
    EndInfoPanel* Open(const std::any& payload = std::string(kStory)) { return OpenPanel<EndInfoPanel>(payload); }
    Engine::GameObject* Part(const std::string& path)
    {
        // Paths here start below the form's own object, while Tap and Text take paths that begin
        // with the form's name. A closed form gives null, which Shown reports as not shown, the
        // same as a hidden part.
        EndInfoPanel* panel = UI().Get<EndInfoPanel>();
        return panel != nullptr && panel->SceneObject() != nullptr ? panel->SceneObject()->Find(path) : nullptr;
    }
    bool Shown(const std::string& path)
    {
        Engine::GameObject* o = Part(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    int Reborns() const { return static_cast<int>(std::count(channel.sent.begin(), channel.sent.end(), kReborn)); }
    // The close action the story frame handed to the summary, when it opened one.
    std::function<void()> SummaryCloseAction() const
    {
        // Names and payloads share an index. An entry counts only if its payload is exactly a
        // std::function<void()>; without one an empty function comes back, which the caller's
        // ASSERT_TRUE turns into a failure.
        for (std::size_t i = 0; i < channel.opened.size(); ++i) {
            if (channel.opened[i] != "EndPartPanel") continue;
            if (const auto* ac = std::any_cast<std::function<void()>>(&channel.paras[i])) return *ac;
        }
        return {};
    }
    // Seconds of the whole writing of a story of `visible` characters laid in one slot each.
    static float FadeSeconds(int characters)
    {
        // The last of n characters waits n - 1 delays and then needs its own fade. With a delay of
        // 0.1 s and a fade of 0.5 s, 30 characters take 2.9 + 0.5 = 3.4 s.
        return TextFadeHelp::kWaitTime * static_cast<float>(characters - 1) + TextFadeHelp::kFadeInTime;
    }
};

TEST_F(ChronicleTest, TheTitleCardThenTheWrittenStoryThenTheSummaryWhoseEndBooksTheWinOnce)
{
    Logic::GeneralInfo& general = Logic::GeneralInfo::Instance();
    // Set to a known zero so that the count after closing can be compared with exactly 1. The soul
    // score is left as it is and compared by difference.
    general.achieveProcessDic.Set(Config::AchieveActionType::CharacterType_WinCount, 0);
    const float soulBefore = Logic::RouletteInfo::Instance().SoulScore();
    Player().curTitleId = 0;
    const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(0);
    ASSERT_NE(title, nullptr);

    EndInfoPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown("Bkg/ClickTip"));
    EXPECT_TRUE(Shown("ClickTipInfo"));
    EXPECT_FALSE(Shown("InfoBkg"));
    EXPECT_EQ(Part("Bkg/TitleRim")->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.f);

    ASSERT_TRUE(Tap("EndInfoPanel/Bkg"));
    EXPECT_TRUE(panel->IsShowTitleAni());
    EXPECT_FALSE(Shown("Bkg/ClickTip"));
    EXPECT_FALSE(Shown("ClickTipInfo"));
    EXPECT_EQ(Text("EndInfoPanel/Bkg/TitleRim/Title"), title->Title + "玄奘异闻录");

    // A second tap while the card shows starts nothing again: the card still leaves on the first
    // tap's time (0.3 s in, 0.8 s held, 0.3 s out).
    StepSeconds(0.5f);
    Tap("EndInfoPanel/Bkg");
    // The card takes 0.3 + 0.8 + 0.3 = 1.4 s and 0.5 + 0.95 = 1.45 s have passed since the first
    // tap. Had the second tap restarted it, the card would stay until 1.9 s and the story would
    // not be shown yet.
    StepSeconds(0.95f);
    ASSERT_TRUE(Shown("InfoBkg"));
    EXPECT_EQ(Part("Bkg/TitleRim")->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.f);
    EXPECT_EQ(Part("InfoBkg/StoryInfo")->GetComponent<Engine::TextGraphic>()->GetText(),
              std::string("<rotate=\"90\">") + kStory + "</rotate>");

    // Until the story is written the frame takes no tap.
    const int characters = Part("InfoBkg/StoryInfo")->GetComponent<Engine::TextGraphic>()->Layout().characterCount;
    // Stops roughly 0.3 s short of the end of the writing, where a tap must open nothing; the 0.4
    // s stepped afterwards carries it past the end, where the same tap opens the summary.
    StepSeconds(EndInfoPanel::kWordsDelay + FadeSeconds(characters) - 0.3f);
    Tap("EndInfoPanel/InfoBkg");
    EXPECT_FALSE(Opened("EndPartPanel"));
    StepSeconds(0.4f);
    ASSERT_TRUE(Tap("EndInfoPanel/InfoBkg"));
    const std::function<void()> closeChronicle = SummaryCloseAction();
    ASSERT_TRUE(closeChronicle);
    EXPECT_EQ(general.totalWinTime, 0) << "nothing is booked before the summary ends";
    EXPECT_EQ(Reborns(), 0);

    closeChronicle();
    Step();
    EXPECT_EQ(UI().Get<EndInfoPanel>(), nullptr);
    EXPECT_EQ(general.totalWinTime, 1);
    EXPECT_EQ(general.AchieveProcess(Config::AchieveActionType::CharacterType_WinCount), 1);
    const float soul = Logic::RouletteInfo::Instance().SoulScore() - soulBefore;
    EXPECT_GE(soul, 5.f);
    EXPECT_LE(soul, 10.f);
    EXPECT_EQ(Reborns(), 1);

    // The action is a copy held by the test, so it can be called after the form has gone. A second
    // call must neither book another win nor send another rebirth.
    closeChronicle();
    Step();
    EXPECT_EQ(general.totalWinTime, 1);
    EXPECT_EQ(Reborns(), 1);
}

TEST_F(ChronicleTest, AnOpeningWithoutTheStoryClosesAndBooksAndSendsNothing)
{
    Logic::GeneralInfo& general = Logic::GeneralInfo::Instance();
    const float soulBefore = Logic::RouletteInfo::Instance().SoulScore();
    // An empty payload, a number and a callable all lack the story string. The form has to close
    // itself within five frames, and this closing must skip the booking that a normal closing
    // does.
    for (const std::any& payload : {std::any(), std::any(42), std::any(std::function<void()>([] {}))}) {
        UI().Open<EndInfoPanel>(OpenMode::Cover, payload);
        Step(5);
        EXPECT_EQ(UI().Get<EndInfoPanel>(), nullptr);
    }
    EXPECT_EQ(general.totalWinTime, 0);
    EXPECT_EQ(Logic::RouletteInfo::Instance().SoulScore(), soulBefore);
    EXPECT_EQ(Reborns(), 0);

    // The form still works for a proper opening afterwards.
    ASSERT_NE(Open(), nullptr);
    // Closing directly, without a tap or the summary, books the win too: the booking hangs on
    // closing a form that was given its story.
    UI().Close<EndInfoPanel>();
    EXPECT_EQ(general.totalWinTime, 1);
    EXPECT_EQ(Reborns(), 1);
}

TEST_F(ChronicleTest, ClosingAddsFiveToTenSoulBothIncluded)
{
    // Both start outside the range of 5 to 10, so the first life replaces them.
    float least = 100.f, most = 0.f;
    // Both ends must turn up. If the gain is one of the six whole numbers with equal chance, 60
    // lives miss a given end about once in 56,000 runs.
    for (int life = 0; life < 60; ++life) {
        ASSERT_NE(Open(), nullptr);
        const float before = Logic::RouletteInfo::Instance().SoulScore();
        UI().Close<EndInfoPanel>();
        const float gained = Logic::RouletteInfo::Instance().SoulScore() - before;
        least = std::min(least, gained);
        most = std::max(most, gained);
    }
    EXPECT_EQ(least, 5.f);
    EXPECT_EQ(most, 10.f);
}

TEST_F(ChronicleTest, TheTitleNamesTheWornTitleOnlyWhenItsRecordExists)
{
    const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(1);
    ASSERT_NE(title, nullptr);
    struct Case {
        int titleId;
        std::string expected;
    };
    // Ids without a record, whether negative or too large, give the bare ending of the title
    // instead of an error.
    const Case cases[] = {{1, title->Title + "玄奘异闻录"}, {-1, "玄奘异闻录"}, {4242, "玄奘异闻录"}};
    for (const Case& c : cases) {
        Player().curTitleId = c.titleId;
        EXPECT_EQ(EndInfoPanel::TitleText(), c.expected) << c.titleId;
    }
}

TEST_F(ChronicleTest, ReferencePictureOfTheStoryBeingWritten)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    ASSERT_NE(Open(std::string("十万八千里走完，真经到手，游方僧的功德圆满。回首来路，风霜雨雪皆成了经卷上的字。")), nullptr);
    ASSERT_TRUE(Tap("EndInfoPanel/Bkg"));
    // Falls in the stretch where the card is held between its two fades, so a frame more or less
    // does not alter the picture.
    StepSeconds(EndInfoPanel::kTitleFade + 0.4f);
    ExpectMatchesReference("ChronicleTitle");
    // The first second takes the card away. The text has 40 characters and at 0.1 s apart the last
    // starts after 3.9 s, so about two seconds into the writing the picture has finished, fading
    // and unwritten characters.
    StepSeconds(1.f + EndInfoPanel::kWordsDelay + 2.f);
    ExpectMatchesReference("ChronicleMidFade");
}

// A text with the fade on it, in a box wide enough for one line.
class TextFadeTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        object = Engine::GameObject::Create("Story");
        object->Transform()->sizeDelta = {4000.f, 200.f};
        text = object->AddComponent<Engine::RichLabel>();
        // Transparent, with three different colour parts, so that a test can tell a change of
        // alpha alone from a change of the whole colour.
        text->color = {0.2f, 0.4f, 0.6f, 0.f};
        fade = object->AddComponent<TextFadeHelp>();
    }
    void TearDown() override
    {
        Engine::GameObject::DestroyImmediate(object);
        JourneyFixture::TearDown();
    }
    // Seconds from the start until the finish action ran (-1: not within `limit`).
    float SecondsToFinish(float limit)
    {
        int finished = 0;
        fade->FadeInAni([&finished] { ++finished; });
        int frames = 0;
        // Time is counted in whole frames, so the result can lie a little above the exact
        // duration; callers allow for a few frames.
        while (finished == 0 && frames * harness->Dt() <= limit) {
            Step();
            ++frames;
        }
        const float seconds = finished == 0 ? -1.f : static_cast<float>(frames) * harness->Dt();
        // Keeps stepping after the finish so that a second run of the action would be noticed.
        StepSeconds(0.5f);
        EXPECT_LE(finished, 1) << "the finish action runs once";
        return seconds;
    }

    Engine::GameObject* object = nullptr;
    Engine::RichLabel* text = nullptr;
    TextFadeHelp* fade = nullptr;
};

TEST_F(TextFadeTest, TheLastVisibleCharacterEndsTheFadeAndInvisibleOnesKeepTheirSlot)
{
    struct Case {
        const char* text;
        float seconds;
    };
    // Spaces and line breaks take a slot, tags do not. In the second row the last visible
    // character sits at index 4, giving 0.4 + 0.5 = 0.9 s; in the third it sits at index 2 and the
    // two spaces behind it add nothing, giving 0.7 s.
    const Case cases[] = {
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 0.1f * 29 + 0.5f}, // 30 visible
        {"一 二\n三", 0.1f * 4 + 0.5f},                                                     // a space and a line break between
        {"一二三  ", 0.1f * 2 + 0.5f},                                                      // trailing spaces end nothing later
        {"<rotate=\"90\">经文</rotate>", 0.1f + 0.5f},
    };
    for (const Case& c : cases) {
        text->SetText(c.text);
        const float seconds = SecondsToFinish(5.f);
        EXPECT_GE(seconds, c.seconds - 0.001f) << c.text;
        EXPECT_LE(seconds, c.seconds + 2.5f * harness->Dt()) << c.text;
    }

    // Nothing visible: the finish action runs at once.
    text->SetText("   ");
    int finished = 0;
    fade->FadeInAni([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
}

TEST_F(TextFadeTest, EachCharacterFadesItsAlphaFromItsStartOrItsWholeColourWhenAsked)
{
    text->SetText("一 二");
    // Set while changeColor has not been switched on, so the red must not show in the first half
    // of the test.
    fade->endColor = {1.f, 0.f, 0.f, 1.f};
    fade->FadeInAni({});
    EXPECT_EQ(text->CharacterColor(0)->a, 0.f);
    EXPECT_EQ(text->CharacterColor(2)->a, 0.f);
    // After 0.15 s the first character is 0.15 / 0.5 = 0.3 of the way, while the one at index 2
    // starts only at 0.2 s.
    StepSeconds(0.15f);
    // The first is under way, the second (two slots later) has not begun; only the alpha moves.
    EXPECT_NEAR(text->CharacterColor(0)->a, 0.3f, 0.05f);
    EXPECT_EQ(text->CharacterColor(2)->a, 0.f);
    EXPECT_EQ(text->CharacterColor(0)->r, 0.2f);
    EXPECT_FALSE(text->CharacterColor(1).has_value()) << "a space has nothing to fade";
    // Brings the total to 0.75 s, past the 0.7 s at which the character at index 2 is done. Green
    // stays at the label's 0.4 and does not go to the end colour's 0.
    StepSeconds(0.6f);
    EXPECT_EQ(text->CharacterColor(0)->a, 1.f);
    EXPECT_EQ(text->CharacterColor(0)->g, 0.4f);

    fade->changeColor = true;
    // An empty function is accepted as the finish action, for a caller that has nothing to run.
    fade->FadeInAni({});
    StepSeconds(1.f);
    EXPECT_EQ(text->CharacterColor(2)->r, 1.f);
    EXPECT_EQ(text->CharacterColor(2)->g, 0.f);
}

// A developer build's key, for reading a story again; the shipped game has no such key.
TEST_F(TextFadeTest, TheDeveloperKeyBWritesTheTextAgainAndTheWaitingFinishStillRunsOnce)
{
    if (!Engine::Build::IsDeveloper()) GTEST_SKIP() << "the B key exists in developer builds only";
    text->SetText("一二三");
    int finished = 0;
    fade->FadeInAni([&finished] { ++finished; });
    // Three characters need 0.7 s, so at 0.5 s the first is fully faded in and the finish action
    // is still waiting.
    StepSeconds(0.5f);
    ASSERT_GT(text->CharacterColor(0)->a, 0.5f);
    driver->Press(Engine::KeyCode::B);
    EXPECT_LT(text->CharacterColor(0)->a, 0.2f) << "the first character starts again";
    EXPECT_EQ(finished, 0);
    // The full 0.7 s counted again from the key press, plus a margin. The first writing would have
    // ended 0.2 s after the press, so a count of 1 also shows that its finish did not run in
    // addition.
    StepSeconds(0.1f * 2 + 0.5f + 0.1f);
    EXPECT_EQ(finished, 1);
    // The action has been used up by now, so writing the text once more must not run it again.
    driver->Press(Engine::KeyCode::B);
    StepSeconds(1.f);
    EXPECT_EQ(finished, 1);
}

} // namespace

} // namespace Halvek::Testing
