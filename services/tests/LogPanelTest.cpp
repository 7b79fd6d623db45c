// The fight log on its real template over the real fight screen, headless: the party's and the enemies'
// fight attributes as snapshots in a growing log, the colours that tell party snapshots apart, clearing,
// and pausing and resuming the game with the speed found at the opening always restored on close.

#include "journey/tests/JourneyFixture.h"

#include "challenges/FightPanel.h"
#include "challenges/FightRules.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/setting/SettingComponent.h"
#include "services/devtools/LogPanel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Halvek;
using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
using Corvale::Framework::Runtime::SettingComponent;
using Logic::FightAttrType;

namespace {

// Full path for the fixture's Text and Tap. BaseColor starts from the panel's own object and so
// leaves out the leading "LogPanel/".
const std::string kLog = "LogPanel/Rim/LogSV/Viewport/LogInfo";
const std::string kButtons = "LogPanel/Rim/Buttons/";

// Kept apart from the full party text because the test without a fight can only check how the log
// begins.
const std::string kMasterHeader = "--------------《师傅》 战斗属性如下-----------------\n";

// Sets up a fight whose numbers are all known and which doesn't move, so that whole log texts can
// be compared exactly.
class LogPanelTest : public Halvek::Testing::JourneyFixture {
protected:
    using Attrs = std::initializer_list<std::pair<FightAttrType, int>>;

    void SetUp() override
    {
        JourneyFixture::SetUp();
        // The fight's scale and the engine's are both static and would carry over from an earlier
        // test.
        FightPanel::CurTimeScale = FightPanel::kNormalScale;
        Engine::Time::SetTimeScale(1.f);
    }
    void TearDown() override
    {
        JourneyFixture::TearDown();
        // Comes after the base's TearDown, so that nothing done there to the speed reaches the
        // next test.
        Engine::Time::SetTimeScale(1.f);
    }

    // Replaces all attributes of a character. The order of the pairs matters, because the party's
    // log lists attributes in the order in which they were set.
    static void Give(Logic::CharacterLogic& c, Attrs attrs)
    {
        c._fightAttrs.Clear();
        // The qualified name calls the base version directly, past any override in the character's
        // own class.
        for (const auto& [type, value] : attrs) c.CharacterLogic::SetFightAttr(type, value, false, false);
    }
    // Serves for both sides: the enemies here are built as partners too. The caller has to keep
    // the result, since a fight may be given only a raw pointer to it.
    static std::shared_ptr<Logic::PartnerLogic> Fighter(const std::string& name, int id, Attrs attrs)
    {
        auto c = std::make_shared<Logic::PartnerLogic>();
        c->SetId(id);
        c->CharacterLogic::SetName(name);
        Give(*c, attrs);
        return c;
    }

    // A fight under way in which no blow is struck (every fighter held in place, unless the first enemy
    // is let loose): the master, one partner on our side and two enemies, each with attributes known here.
    FightPanel* StartStillFight(bool firstEnemyStrikes = false)
    {
        // These lists follow no common order on purpose. The party's log must repeat each one as
        // given, while the enemies' log must bring theirs into one fixed order.
        Give(Player(),
             {{FightAttrType::HpLimit, 50}, {FightAttrType::Hp, 50}, {FightAttrType::Atk, 9}, {FightAttrType::Defence, 2}});
        partner = Fighter("悟空", 100,
                          {{FightAttrType::Atk, 7},
                           {FightAttrType::HpLimit, 30},
                           {FightAttrType::Hp, 18},
                           {FightAttrType::AtkSpeed, 0},
                           {FightAttrType::Defence, 3}});
        Player().partners.push_back(partner);
        enemies = {Fighter("狼妖", 200, {{FightAttrType::HpLimit, 40}, {FightAttrType::Hp, 25}, {FightAttrType::Atk, 4}}),
                   Fighter("虎精", 201, {{FightAttrType::Atk, 6}, {FightAttrType::HpLimit, 12}, {FightAttrType::Hp, 12}})};
        FightPara para;
        // The left side takes raw pointers, so the fixture's own member keeps the partner alive;
        // the right side is given shared ones.
        para.SetLeft({partner.get()}).SetRight({enemies[0], enemies[1]});
        FightPanel* panel = OpenPanel<FightPanel>(std::any(std::move(para)));
        if (panel == nullptr) return nullptr;
        Fight::FightField& field = panel->Field();
        // The fighters can be held in place only once they are in the field's lists, so wait for
        // all three.
        harness->StepUntil([&field] { return field.curRight.size() == 2 && field.curLeft.size() == 1; }, 120,
                           "both sides on the field");
        for (const auto* side : {&field.curLeft, &field.curRight}) {
            // A pause of a million seconds, far longer than any test steps, so no one acts.
            for (const auto& f : *side) f->SetPauseActionLeftTime(1e6f);
        }
        if (firstEnemyStrikes) {
            enemies[0]->CharacterLogic::SetFightAttr(FightAttrType::Atk, 30, false, false);
            // Only the first enemy loses its pause; the others stay held, so any movement comes
            // from it alone.
            field.curRight[0]->SetPauseActionLeftTime(0);
        }
        // What the fight itself keeps apart from the stored values: the HP and the shield of this fight.
        Player().CurFightHp = 44;
        // Each of these four differs from the stored value: HP 44 against 50 and 21 against 18,
        // shield 6 against 2 and 4 against 3. The text therefore shows which of the two the log
        // has read.
        Player().curDefence = 6;
        partner->CurFightHp = 21;
        partner->curDefence = 4;
        return panel;
    }

    LogPanel* OpenLog() { return OpenPanel<LogPanel>(); }
    // Null once the panel is closed, which the tests use to see that it has gone.
    LogPanel* Log() { return UI().Get<LogPanel>(); }
    std::string Shown() { return Text(kLog); }
    // The colour of the text component itself, as opposed to the colour tags inside the text. With
    // no panel it is Clear, which can't be mistaken for black.
    Engine::Color BaseColor()
    {
        Engine::GameObject* o = Log() != nullptr ? Log()->SceneObject()->Find("Rim/LogSV/Viewport/LogInfo") : nullptr;
        return o != nullptr ? o->GetComponent<Engine::Text>()->GetColor() : Engine::Color::Clear();
    }
    static SettingComponent& Setting() { return *CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>(); }
    // A party snapshot as the log stores it: a line break, then the whole block in one colour tag.
    // Enemy snapshots have neither.
    static std::string Party(const char* color, const std::string& text)
    {
        return "\n<color=#" + std::string(color) + ">" + text + "</color>";
    }

    std::shared_ptr<Logic::PartnerLogic> partner;
    // Holds the enemies for the length of the test, so that they can still be changed after the
    // fight has been given them.
    std::vector<std::shared_ptr<Logic::CharacterLogic>> enemies;
};

// HP and shield are the fight's own values, the rest the stored ones. Attack speed appears for the
// partner, who was given it as 0, and not for the master, who was given none.
const std::string kPartyText = kMasterHeader +
    "血量上限值为：50\n血量值为：44\n攻击力值为：9\n护盾值为：6\n"
    "--------------《徒弟》：悟空 战斗属性如下-----------------\n"
    "攻击力值为：7\n血量上限值为：30\n血量值为：21\n攻击速度值为：0\n护盾值为：4\n";

// Always attack, attack speed, HP, HP limit, whatever order the fighter was given. Attack speed
// shows as 0 though neither enemy has one set, and HP is the stored value, 25 for the first.
const std::string kEnemyText = "--------------《敌人》：狼妖 战斗属性如下-----------------\n"
                               "攻击力值为：4\n攻击速度值为：0\n当前血量值为：25\n血量上限值为：40\n"
                               "--------------《敌人》：虎精 战斗属性如下-----------------\n"
                               "攻击力值为：6\n攻击速度值为：0\n当前血量值为：12\n血量上限值为：12\n";

TEST_F(LogPanelTest, OpeningDuringAFightLogsTheMasterAndEachPartnerInTheirOwnOrder)
{
    ASSERT_NE(StartStillFight(), nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    EXPECT_EQ(Shown(), Party(LogPanel::kEvenColor, kPartyText));
    // The opening itself takes the first party snapshot; no button was pressed.
    EXPECT_EQ(Log()->RefreshCount(), 1);
}

TEST_F(LogPanelTest, TheEnemyButtonAppendsTheFightersOfTheEnemySideInOrderInBlack)
{
    ASSERT_NE(StartStillFight(), nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    // Makes the later check for black mean something.
    EXPECT_NE(BaseColor(), Engine::Color::Black());
    ASSERT_TRUE(Tap(kButtons + "ShowEnemyInfo"));
    EXPECT_EQ(Shown(), Party(LogPanel::kEvenColor, kPartyText) + kEnemyText);
    EXPECT_EQ(BaseColor(), Engine::Color::Black());
    EXPECT_EQ(Log()->RefreshCount(), 1) << "an enemy snapshot is no party snapshot";
}

TEST_F(LogPanelTest, PartySnapshotsAlternateTheirColourAndEachOpeningStartsAFreshLog)
{
    ASSERT_NE(StartStillFight(), nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    // An empty payload asks for a party snapshot; one that holds a side asks for that side's
    // enemies.
    UI().SendUIMessage(LogPanel::kRefreshFightLog, {});
    UI().SendUIMessage(LogPanel::kRefreshFightLog, {});
    // The colour goes by the number of party snapshots before it: 0 even, 1 odd, 2 even again.
    EXPECT_EQ(Shown(),
              Party(LogPanel::kEvenColor, kPartyText) + Party(LogPanel::kOddColor, kPartyText) +
                  Party(LogPanel::kEvenColor, kPartyText));

    ASSERT_TRUE(Tap(kButtons + "Close"));
    Step();
    ASSERT_EQ(Log(), nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    // With the counter not reset, this fourth snapshot would come out in the odd colour.
    EXPECT_EQ(Shown(), Party(LogPanel::kEvenColor, kPartyText)) << "the pooled panel keeps nothing of its last opening";
    EXPECT_EQ(Log()->RefreshCount(), 1);
}

TEST_F(LogPanelTest, ClearEmptiesOnlyTheShownTextAndTheNextSnapshotShowsTheWholeLog)
{
    ASSERT_NE(StartStillFight(), nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    ASSERT_TRUE(Tap(kButtons + "Clear"));
    EXPECT_EQ(Shown(), "");
    // The log is kept apart from the text on screen, and Clear touches only the latter. That is
    // why the next snapshot brings the earlier entries back.
    EXPECT_EQ(Log()->TipInfo(), Party(LogPanel::kEvenColor, kPartyText));
    ASSERT_TRUE(Tap(kButtons + "ShowEnemyInfo"));
    EXPECT_EQ(Shown(), Party(LogPanel::kEvenColor, kPartyText) + kEnemyText);
}

TEST_F(LogPanelTest, AnEmptyEnemySideAddsNothingButTurnsBlackAndRedrawsTheLog)
{
    // No fight at all: the enemy side is empty.
    ASSERT_NE(OpenLog(), nullptr);
    const std::string opened = Shown();
    // The master has his default attributes here, so only the start is compared: rfind with
    // position 0 finds the text only at the very beginning. The colour is written out, which pins
    // the value itself and not just the constant.
    EXPECT_EQ(opened.rfind("\n<color=#FF2B00>" + kMasterHeader, 0), 0u) << opened;
    ASSERT_TRUE(Tap(kButtons + "Clear"));
    ASSERT_TRUE(Tap(kButtons + "ShowEnemyInfo"));
    // The text was cleared before, so seeing it again proves that the empty snapshot still redrew
    // the log.
    EXPECT_EQ(Shown(), opened);
    EXPECT_EQ(BaseColor(), Engine::Color::Black());
    // The same empty side sent directly, without the button.
    UI().SendUIMessage(LogPanel::kRefreshFightLog, Fight::FightField::Side{});
    EXPECT_EQ(Shown(), opened);
}

TEST_F(LogPanelTest, AWronglyTypedPayloadIsLoggedAndIgnored)
{
    ASSERT_NE(OpenLog(), nullptr);
    const std::string opened = Shown();
    // Must exist before the message is sent in order to catch the warning.
    Engine::LogCapture log;
    UI().SendUIMessage(LogPanel::kRefreshFightLog, 42);
    EXPECT_EQ(Shown(), opened);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "LogPanelRefreshFightLog: unexpected payload"));
}

TEST_F(LogPanelTest, PauseAndResumeToggleAgainstTheOpeningSpeedWhichClosingRestores)
{
    // An odd number of taps leaves the game paused, an even number brings back the opening speed.
    // From 1.5, three taps give 0, 1.5, 0.
    const struct {
        float openingSpeed;
        int taps;
        float afterTaps;
    } cases[] = {
        {2.f, 1, 0.f},  // paused from here, then closed
        {2.f, 2, 2.f},  // paused and resumed
        {1.5f, 3, 0.f}, // the fight's normal speed
        {0.f, 1, 0.f},  // already paused: resuming resumes to 0
        {0.f, 2, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openingSpeed << " x" << c.taps);
        // Set before the fight opens, because the fight takes its speed from it. A case that opens
        // at 0 starts at 1.5 and is stopped by hand below.
        Logic::GeneralInfo::Instance().curFightTimeScale = c.openingSpeed == 2.f ? 2.f : 1.5f;
        FightPanel* fight = StartStillFight();
        ASSERT_NE(fight, nullptr);
        if (c.openingSpeed == 0.f) Setting().SetGameSpeed(0.f);
        ASSERT_FLOAT_EQ(Setting().GameSpeed(), c.openingSpeed);
        ASSERT_NE(OpenLog(), nullptr);
        EXPECT_FLOAT_EQ(Log()->PreGameSpeedScale(), c.openingSpeed);
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(Tap(kButtons + "StopFight"));
        Step();
        // The setting and the engine's clock are checked separately, since both must follow each
        // change.
        EXPECT_FLOAT_EQ(Setting().GameSpeed(), c.afterTaps);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.afterTaps);
        ASSERT_TRUE(Tap(kButtons + "Close"));
        Step();
        EXPECT_EQ(Log(), nullptr);
        // Closing returns to the opening speed even when the last tap had paused the game.
        EXPECT_FLOAT_EQ(Setting().GameSpeed(), c.openingSpeed);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), c.openingSpeed);
        UI().Close<FightPanel>();
        Step(3);
        // StartStillFight adds a partner every time, so without this the party would grow from
        // case to case.
        Player().partners.clear();
    }
}

TEST_F(LogPanelTest, APausedFightStandsStillUntilResumed)
{
    FightPanel* fight = StartStillFight(true);
    ASSERT_NE(fight, nullptr);
    ASSERT_NE(OpenLog(), nullptr);
    ASSERT_TRUE(Tap(kButtons + "StopFight"));
    Fight::HitCharacter& wolf = *fight->Field().curRight[0];
    // Read after the pause has taken effect, as the value that must not move.
    const float bar = wolf.fill;
    StepSeconds(5);
    // Compared exactly, since under a pause not even a tiny step may be added.
    EXPECT_EQ(wolf.fill, bar) << "the enemy's action bar stands still while paused";
    EXPECT_FALSE(fight->Field()._isAtk);
    ASSERT_TRUE(Tap(kButtons + "StopFight"));
    // Either sign will do: the bar has moved, or the enemy has already gone over to its attack.
    EXPECT_TRUE(harness->StepUntil([&] { return wolf.fill != bar || fight->Field()._isAtk; }, 60 * 5, "the bar after resuming"));
}

TEST_F(LogPanelTest, TheLogOverARunningFight)
{
    // A fixed seed makes the fight run the same way each time, without which the picture couldn't
    // be compared.
    Mgr::GameRandom::SeedStandIns(26);
    for (int id : {1, 5}) {
        auto p = std::make_shared<Logic::PartnerLogic>();
        p->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
        Player().partners.push_back(p);
    }
    auto enemy = [](int id) {
        auto e = std::make_shared<Logic::PartnerLogic>();
        e->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
        return e;
    };
    FightPara para;
    para.SetLeft({Player().partners[0].get(), Player().partners[1].get()}).SetRight({enemy(101), enemy(102)});
    FightPanel* fight = OpenPanel<FightPanel>(std::any(std::move(para)));
    ASSERT_NE(fight, nullptr);
    // Lets the fight get going, so that the log lies over a battle in progress.
    StepSeconds(1.5f);
    ASSERT_NE(OpenLog(), nullptr);
    // Paused before the remaining steps, so that the field behind the log stands still for the
    // picture.
    ASSERT_TRUE(Tap(kButtons + "StopFight"));
    ASSERT_TRUE(Tap(kButtons + "ShowEnemyInfo"));
    // The newest lines, the enemies', at the foot of the log.
    ASSERT_TRUE(driver->Drag("/UIRoot/Root/LogPanel/Rim/LogSV", {0, 3000}));
    Step(3);
    // Only the comparison depends on a font; opening, pausing and scrolling are tested either way.
    if (HasFont()) ExpectMatchesReference("LogPanelOverFight");
}

} // namespace
