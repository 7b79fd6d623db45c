// A developer build on a scripted life: during a fight of the default story the fight log opens over the
// fight screen, logs the party and, on a tap, the enemies, pauses and resumes the fight and closes with
// the fight's speed back, and the fight then plays to its result. A player's build has no fight log.

#include "LifeFixtures.h"

#include "app/GameUIChannel.h"
#include "challenges/FightRules.h"
#include "engine/core/BuildFlavor.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/setting/SettingComponent.h"
#include "services/devtools/LogPanel.h"

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;
using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
using Corvale::Framework::Runtime::SettingComponent;

namespace {

const std::string kLog = kRoot + "LogPanel/";
const std::string kLogText = kLog + "Rim/LogSV/Viewport/LogInfo";

class FightLogLife : public FightLife {
protected:
    float GameSpeed() { return CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>()->GameSpeed(); }
    std::string LogText() { return driver->ReadText(kLogText).value_or("<none>"); }

    // As a fixture member this is set before the test body runs, so the game that Start() launches
    // already sees a developer build, and it stays in force until the fixture is destroyed.
    Engine::Build::ScopedDeveloper developer{true};
};

TEST_F(FightLogLife, TheFightLogOverAStoryFightReadsThePartyAndTheEnemiesAndGivesTheSpeedBack)
{
    Start();
    ToHub();
    ToFirstCard();
    // A fatal assertion inside a helper only returns from that helper, so the test has to check
    // for it and stop here itself.
    if (HasFatalFailure()) return;
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // The attack is set to 500 before the fight begins, so that the party's part of the log has a
    // known number to look for.
    player->SetFightAttr(Logic::FightAttrType::Atk, 500, false, false);
    ResumeInside("evt-0_2-main");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kFight + "Rim").has_value(); }, 300, "the fight"));
    harness->StepSeconds(1.f);
    const Fight::FightField* field = Fight::FightField::Current();
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->curRight.empty());
    // Read before the log opens, as the value both later resumes are compared with. It must be
    // above zero, or a paused fight could not be told from a running one.
    const float fightSpeed = GameSpeed();
    EXPECT_GT(fightSpeed, 0.f);

    // The developer panel opens it by class; until it lands, the test does.
    UI().Open<LogPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kLog + "Rim").has_value(); }, 60, "the fight log"));
    const std::string party = LogText();
    // rfind with position 0 can only match at the very start, so a result of 0 means the log
    // begins with this header.
    EXPECT_EQ(party.rfind("\n<color=#FF2B00>--------------《师傅》 战斗属性如下-----------------\n", 0), 0u) << party;
    EXPECT_NE(party.find("\n攻击力值为：500\n"), std::string::npos) << party;
    EXPECT_EQ(party.substr(party.size() - 8), "</color>");

    ASSERT_TRUE(driver->Click(kLog + "Rim/Buttons/StopFight")) << driver->LastFailure();
    EXPECT_FLOAT_EQ(GameSpeed(), 0.f);
    ASSERT_TRUE(driver->Click(kLog + "Rim/Buttons/ShowEnemyInfo")) << driver->LastFailure();
    const std::string withEnemies = LogText();
    // The enemies are appended after the party's text. That prefix must hold before the text is
    // cut at party.size(), or the rest would not be the enemies' part alone.
    ASSERT_EQ(withEnemies.rfind(party, 0), 0u);
    const std::string enemies = withEnemies.substr(party.size());
    for (const auto& enemy : field->curRight) {
        const std::string header =
            "--------------《敌人》：" + enemy->CurCharacter()->Name() + " 战斗属性如下-----------------\n";
        // The attack line must follow directly on this enemy's own header; its value is left open.
        EXPECT_NE(enemies.find(header + "攻击力值为："), std::string::npos) << enemies;
    }
    harness->StepSeconds(3.f);
    EXPECT_FALSE(field->Ended()) << "the fight stands still while paused";

    ASSERT_TRUE(driver->Click(kLog + "Rim/Buttons/StopFight")) << driver->LastFailure();
    EXPECT_FLOAT_EQ(GameSpeed(), fightSpeed);
    // The tap before this one resumed the fight. This one pauses it again, so that Close is tried
    // on a paused fight and has to bring the speed back by itself.
    ASSERT_TRUE(driver->Click(kLog + "Rim/Buttons/StopFight")) << driver->LastFailure();
    ASSERT_TRUE(driver->Click(kLog + "Rim/Buttons/Close")) << driver->LastFailure();
    harness->StepFrames(2);
    EXPECT_EQ(UI().Get<LogPanel>(), nullptr);
    EXPECT_FLOAT_EQ(GameSpeed(), fightSpeed) << "closed while paused, the fight goes on at its speed";

    ASSERT_TRUE(
        harness->StepUntil([this] { return driver->CenterOf(kFight + "EndTipPart").has_value(); }, 60 * 120, "the result tip"));
    harness->StepSeconds(0.5f);
    EXPECT_EQ(driver->ReadText(kFight + "EndTipPart/EndTipRim/EndTipInfo").value_or(""), "战斗胜利");
    ASSERT_TRUE(driver->Click(kFight + "EndTipPart")) << driver->LastFailure();
    harness->StepSeconds(1.f);
    EXPECT_EQ(UI().Get<FightPanel>(), nullptr);
    EXPECT_EQ(Node(), "win");
}

TEST(FightLogPanels, OnlyADeveloperBuildKnowsTheFightLog)
{
    for (const bool developer : {true, false}) {
        // The channel is built inside the scope, so each pass asks a new one under its own build
        // flavor.
        Engine::Build::ScopedDeveloper build(developer);
        EXPECT_EQ(GameUIChannel().Knows("LogPanel"), developer) << developer;
    }
}

} // namespace
