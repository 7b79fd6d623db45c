/*
 * Exercises the real fight screen and its parts: the display rules as plain functions, then the
 * panel, its figures, the HP block and the god's bubble, and at last a whole fight. A test opens
 * the panel with a fight bag, and the panel's presenter makes figures that arrive some steps after
 * the request, so tests step the harness until they are there. The game speed is global: the panel
 * raises it while a fight runs and puts it back to 1 for the result or on closing, before the
 * continue message goes out. Figures made for a test's own fighters are destroyed before those
 * fighters go out of scope.
 */
#include "journey/tests/JourneyFixture.h"

#include "challenges/FightAttrInfo.h"
#include "challenges/FightPanel.h"
#include "challenges/GodUI.h"
#include "challenges/HitCharacterFigure.h"
#include "challenges/HpBlock.h"

#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "framework/audio/AudioComponent.h"
#include "framework/ui/UIConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Halvek::Testing::JourneyFixture;

namespace {

// Prefix of the object paths used to tap and read parts of the screen.
const std::string kPanel = "FightPanel/";

// --- pure display rules ----------------------------------------------------------------------------------

TEST(FightAttrInfo, NamesLimitsAndLimitTypes)
{
    using Logic::FightAttrType;
    // Hp is the one type in this table that counts as limited, and types without a display name
    // give an empty text. The limit type is HpLimit for each row, including those without a limit.
    const struct {
        FightAttrType type;
        const char* name;
        bool hasLimit;
    } cases[] = {
        {FightAttrType::Hp, "生命值", true},
        {FightAttrType::HpLimit, "生命上限", false},
        {FightAttrType::Atk, "攻击力", false},
        {FightAttrType::Defence, "", false},
        {FightAttrType::AtkAimCount, "攻击目标数量", false},
        {FightAttrType::AtkSpeed, "攻击速度", false},
        {FightAttrType::Crit, "", false},
        {FightAttrType::None, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FightAttrInfo::GetFightAttrName(c.type), c.name) << static_cast<int>(c.type);
        EXPECT_EQ(FightAttrInfo::JudgeHasLimit(c.type), c.hasLimit) << static_cast<int>(c.type);
        EXPECT_EQ(FightAttrInfo::GetLimitType(c.type), FightAttrType::HpLimit);
    }
}

TEST(HitCharacterFigure, HpAndDefenceFillsDrawTheThreeCases)
{
    // Both fills share one scale, the larger of the limit and HP plus defence. HP 10 and defence 5
    // of 20 give 0.5 and 15/20 = 0.75; HP 18 and defence 6 make 24, so 18/24 = 0.75 and a full
    // defence bar. With limit 0 the sum of 5 and 5 is the scale, giving 0.5.
    const struct {
        int hp, def, limit;
        float hpFill, defFill;
        bool defAtOnce;
    } cases[] = {
        {10, 5, 20, 0.5f, 0.75f, false},                              // defence beyond the HP, inside the limit
        {18, 6, 20, 0.75f, 1.f, false},                               // together past the limit: the bar is their sum
        {10, 0, 20, 0.5f, 0.f, true},                                 // no defence: its fill empties at once
        {0, 0, 20, 0.f, 0.f, true},      {5, 5, 0, 0.5f, 1.f, false}, // no limit: no division by zero
        {0, 0, 0, 0.f, 0.f, true},
    };
    for (const auto& c : cases) {
        // Takes the limit before the defence, unlike the order of the table above.
        const auto fills = HitCharacterFigure::ComputeHpFills(c.hp, c.limit, c.def);
        EXPECT_FLOAT_EQ(fills.hp, c.hpFill) << c.hp << "/" << c.def << "/" << c.limit;
        EXPECT_FLOAT_EQ(fills.def, c.defFill) << c.hp << "/" << c.def << "/" << c.limit;
        EXPECT_EQ(fills.defAtOnce, c.defAtOnce) << c.hp << "/" << c.def << "/" << c.limit;
    }
}

TEST(HitCharacterFigure, HurtNumberInTheShortestForm)
{
    // Whole numbers carry no decimals and 12.5 keeps its one. A hit of 0 is still written, as
    // "-0".
    const struct {
        float damage;
        bool crit;
        const char* text;
    } cases[] = {{5.f, false, "-5"}, {5.f, true, "暴击-5"}, {0.f, false, "-0"}, {12.5f, false, "-12.5"}, {30.f, true, "暴击-30"}};
    for (const auto& c : cases) EXPECT_EQ(HitCharacterFigure::HurtText(c.damage, c.crit), c.text);
}

TEST(FightPanel, SpeedLabels)
{
    // The label is a name for the step, not the factor: "x1" stands for 1.5.
    EXPECT_STREQ(FightPanel::SpeedLabel(1.5f), "x1");
    EXPECT_STREQ(FightPanel::SpeedLabel(2.f), "x2");
}

TEST(FightScreenPresenter, ResultTextsAndFrames)
{
    // A draw has its own text but shares the frame of a win.
    const struct {
        FightEndState state;
        const char* text;
        const char* frame;
    } cases[] = {{FightEndState::Win, "战斗胜利", "fight_win"},
                 {FightEndState::Lose, "战斗失败", "fight_lose"},
                 {FightEndState::Draw, "难分伯仲", "fight_win"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(FightScreenPresenter::ResultText(c.state), c.text);
        EXPECT_STREQ(FightScreenPresenter::ResultFrame(c.state), c.frame);
    }
}

// --- the screen ------------------------------------------------------------------------------------------

class FightScreenTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        // The chosen speed and the engine's time scale are both static, so a value left by an
        // earlier test would change how long the steps here last.
        FightPanel::CurTimeScale = FightPanel::kNormalScale;
        Engine::Time::SetTimeScale(1.f);
    }
    void TearDown() override
    {
        JourneyFixture::TearDown();
        Engine::Time::SetTimeScale(1.f);
    }

    // Also used for partners of our side. An id without configuration gives a partner that was
    // never initialised, not null.
    static std::shared_ptr<Logic::PartnerLogic> Enemy(int id)
    {
        auto enemy = std::make_shared<Logic::PartnerLogic>();
        if (const auto* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id)) enemy->Init(*data, false);
        return enemy;
    }
    // The smallest valid fight: the player alone against enemy 101.
    FightPara Para()
    {
        FightPara para;
        para.SetLeft({&Player()}).SetRight({Enemy(101)});
        return para;
    }
    FightPanel* OpenFight(FightPara para) { return OpenPanel<FightPanel>(std::any(std::move(para))); }
    FightPanel* Panel() { return UI().Get<FightPanel>(); }
    // Steps `seconds` of game time at the fight speed.
    void StepScaled(float seconds) { StepSeconds(seconds / Engine::Time::timeScale()); }
    void ClosePanel() { UI().Close<FightPanel>(); }
    // Counts the continue messages sent so far, the signal on which the journey goes on after a
    // fight.
    int ContinueCount() const
    {
        return static_cast<int>(std::count(channel.sent.begin(), channel.sent.end(), FightPanel::kContinueKey));
    }

    // A figure for `fighter`, made by the screen's presenter.
    HitCharacterFigure* MakeFigure(Fight::HitCharacter& fighter)
    {
        // The callback writes into these locals by reference, so this function waits for the
        // figure before it returns.
        Fight::HitCharacterView* made = nullptr;
        bool arrived = false;
        Panel()->Presenter().CreateFigure(fighter, [&](Fight::HitCharacterView* v) {
            made = v;
            arrived = true;
        });
        // Callers rely on the figure coming later, never from inside CreateFigure itself.
        EXPECT_FALSE(arrived) << "the figure arrived inside the call";
        harness->StepUntil([&] { return arrived; }, 60, "the figure");
        // Null when the figure did not arrive or is of another type, so callers check it before
        // use.
        return dynamic_cast<HitCharacterFigure*>(made);
    }
};

// Covers a wrong type, an empty payload and a string. The panel must close itself before it
// changes anything outside: the speed stays 1, the music stays the same and no continue is sent,
// since no fight has taken place.
TEST_F(FightScreenTest, AWrongBagClosesTheScreenWithoutCounterMusicSpeedOrContinue)
{
    auto* audio = Corvale::Framework::Runtime::AudioComponent::Find();
    // The audio component may be missing in a test run, so the music is compared just when there
    // is one.
    const auto* musicBefore = audio != nullptr ? audio->MainMusicHelper() : nullptr;
    const std::any wrong[] = {std::any(42), std::any(), std::any(std::string("fight"))};
    for (const std::any& payload : wrong) {
        // A fresh capture for each payload, so the error of an earlier one cannot satisfy the
        // check.
        Engine::LogCapture log;
        UI().Open<FightPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, payload);
        Step(5);
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "FightPanel: opened without a fight"));
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f);
        if (audio != nullptr) {
            EXPECT_EQ(audio->MainMusicHelper(), musicBefore);
        }
    }
    EXPECT_EQ(ContinueCount(), 0);
}

// A tap has to change four things together: the label, the panel's static speed, the engine's
// speed and the saved choice that the next opening reads. The third tap shows that the button goes
// round instead of stopping.
TEST_F(FightScreenTest, TheSpeedButtonTogglesLabelSpeedAndTheSavedChoice)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    const std::string label = kPanel + "Rim/TimeScale/TimeScaleInfo";
    EXPECT_EQ(Text(label), "x1");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f);
    const struct {
        const char* label;
        float speed;
    } taps[] = {{"x2", 2.f}, {"x1", 1.5f}, {"x2", 2.f}};
    for (const auto& tap : taps) {
        ASSERT_TRUE(Tap(kPanel + "Rim/TimeScale"));
        EXPECT_EQ(Text(label), tap.label);
        EXPECT_FLOAT_EQ(FightPanel::CurTimeScale, tap.speed);
        EXPECT_FLOAT_EQ(Engine::Time::timeScale(), tap.speed);
        EXPECT_FLOAT_EQ(Logic::GeneralInfo::Instance().curFightTimeScale, tap.speed);
    }
}

TEST_F(FightScreenTest, TheSavedSpeedAppliesAtOpeningAndAnyCloseGoesBackToOne)
{
    Logic::GeneralInfo::Instance().curFightTimeScale = 2.f;
    ASSERT_NE(OpenFight(Para()), nullptr);
    EXPECT_EQ(Text(kPanel + "Rim/TimeScale/TimeScaleInfo"), "x2");
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 2.f);
    // The button to skip the fight is hidden on opening.
    EXPECT_FALSE(Panel()->SceneObject()->Find("Rim/ChoosePanel/JumpFight")->ActiveSelf());
    ClosePanel(); // mid-fight
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f);

    // Only 1.5 and 2 belong to the button's steps; 7 is not taken over and the opening falls back
    // to 1.5.
    Logic::GeneralInfo::Instance().curFightTimeScale = 7.f; // a damaged save
    ASSERT_NE(OpenFight(Para()), nullptr);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f);
}

TEST_F(FightScreenTest, ClosingSendsTheContinueLastAndAFollowingFightOpensFromIt)
{
    // The second bag has a different left side, so the test can tell which fight the reopened
    // panel is running.
    FightPara first = Para();
    FightPara second = Para();
    auto partner = std::make_shared<Logic::PartnerLogic>();
    second.SetLeft({partner.get()});

    std::vector<bool> openAtContinue;
    std::vector<float> speedAtContinue;
    int opened = 0;
    UI().RegisterUIMessageReceiver(
        FightPanel::kContinueKey, MessageReceiver::Of(this, "next fight", [&](const std::any& payload) {
            EXPECT_FALSE(payload.has_value());
            // Recorded inside the message: by then the panel must be gone and the speed back at 1,
            // or opening a new fight from here would meet the old one half closed.
            openAtContinue.push_back(Panel() != nullptr);
            speedAtContinue.push_back(Engine::Time::timeScale());
            // A fight node right after: the journey opens the screen again from inside the message.
            if (opened++ == 0) UI().Open<FightPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, std::any(second));
        }));

    // Closing the first fight sends the continue, whose receiver opens the second. That opening
    // must survive the rest of the first close, so the panel is awaited and then checked for its
    // own bag, an open field and the fight speed.
    ASSERT_NE(OpenFight(first), nullptr);
    ClosePanel();
    harness->StepUntil([&] { return Panel() != nullptr; }, 30, "the second fight");
    ASSERT_NE(Panel(), nullptr);
    ASSERT_TRUE(Panel()->HasFight());
    ASSERT_NE(Panel()->Field().CurFightPara(), nullptr);
    EXPECT_EQ(Panel()->Field().CurFightPara()->leftCharacter, second.leftCharacter);
    EXPECT_TRUE(Panel()->Field().IsOpen());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f);

    // The receiver reopens after the first message alone, so this close is final and brings the
    // count to two.
    ClosePanel();
    Step(3);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(openAtContinue, (std::vector<bool>{false, false}));
    EXPECT_EQ(speedAtContinue, (std::vector<float>{1.f, 1.f}));
    EXPECT_EQ(ContinueCount(), 2);
}

TEST_F(FightScreenTest, TheResultTipAppearsThenATapClosesTheScreen)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    bool shown = false;
    // Called directly on the presenter, without fighting to an end. The speed drops to 1 at once,
    // while the callback waits until the tip has finished appearing.
    Panel()->Presenter().ShowResult(FightEndState::Lose, [&] { shown = true; });
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Text(kPanel + "EndTipPart/EndTipRim/EndTipInfo"), "战斗失败");
    EXPECT_FALSE(shown);
    // The time scale is 1 here, so plain seconds match the tip's duration.
    StepSeconds(FightScreenPresenter::kTipDura + 0.1f);
    EXPECT_TRUE(shown);
    auto* tip = Panel()->SceneObject()->Find("EndTipPart");
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    auto* frame = Panel()->SceneObject()->Find("EndTipPart/EndTipRim");
    EXPECT_EQ(frame->Transform()->LocalScale(), Engine::Vector2::One());
    ASSERT_NE(frame->GetComponent<Engine::Image>()->GetSprite(), nullptr);

    // The tap on the tip is what closes the screen, and closing sends the single continue.
    ASSERT_TRUE(Tap(kPanel + "EndTipPart"));
    Step(3);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(ContinueCount(), 1);
}

TEST_F(FightScreenTest, TheBagsCloseActionRunsOnceWhenTheScreenCloses)
{
    int runs = 0;
    FightPara para = Para();
    // Travels in the bag, so it belongs to this one fight. The second opening has no action and
    // must not run the first one again.
    para.SetCloseAction([&] { ++runs; });
    ASSERT_NE(OpenFight(std::move(para)), nullptr);
    EXPECT_EQ(runs, 0);
    ClosePanel();
    EXPECT_EQ(runs, 1);
    ASSERT_NE(OpenFight(Para()), nullptr); // a later fight without one
    ClosePanel();
    EXPECT_EQ(runs, 1);
}

TEST_F(FightScreenTest, TheElixirOpensTheBattleBagAndTheEquipmentTips)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    ASSERT_TRUE(Tap(kPanel + "Rim/ChoosePanel/Elixir"));
    ASSERT_TRUE(Opened("BagPanel"));
    // The payload of the last message says where the bag was opened from; the pointer cast gives
    // null if it is of another type.
    const auto* scope = std::any_cast<BagUseScope>(&channel.paras.back());
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(*scope, BagUseScope::InBattle);

    ASSERT_TRUE(Tap(kPanel + "Rim/ChoosePanel/Equip"));
    // Equipment cannot be changed here, so the button answers with a tip instead of a panel.
    harness->StepUntil([&] { return Text(kTip) == FightPanel::kEquipTip; }, 30, "the tip");
    EXPECT_EQ(Text(kTip), FightPanel::kEquipTip);
}

TEST_F(FightScreenTest, WronglyTypedMessagesAreLoggedAndIgnored)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    // The payload sent is a double, which none of these receivers accepts. They have to log it
    // with their key and carry on, leaving the panel open.
    const char* keys[] = {"FightPanelFightOver",      "FightPanelShowChoosePanel",
                          "FightPanelSetCloseAction", "FightPanelRecoverBaseSkeleton",
                          "FightPanelShowSkillInfo",  "FightPanelRefreshCharacterHpInfo",
                          "FightPanelHurtAni"};
    for (const char* key : keys) {
        Engine::LogCapture log;
        UI().SendUIMessage(key, std::any(3.5));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string(key) + ": unexpected payload")) << key;
    }
    EXPECT_NE(Panel(), nullptr);
}

// --- the figure ------------------------------------------------------------------------------------------

TEST_F(FightScreenTest, EnemiesAreMirroredAndOursAreNot)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto enemy = Enemy(101);
    auto partner = Enemy(1);
    const struct {
        Logic::CharacterLogic* c;
        bool ours;
    } cases[] = {{partner.get(), true}, {enemy.get(), false}};
    for (const auto& c : cases) {
        // Stands outside the field's own lists, so the running fight does not move it.
        Fight::HitCharacter fighter(Panel()->Field(), c.c, c.ours);
        HitCharacterFigure* figure = MakeFigure(fighter);
        ASSERT_NE(figure, nullptr);
        // Figures are mirrored by a negative x scale. At an extra rate of 0.5 an enemy's body is
        // (-0.5, 0.5), while its HP part and bar get the sign alone and keep their size.
        const float sign = c.ours ? 1.f : -1.f;
        EXPECT_EQ(figure->GetGameObject()->Parent()->Name(), c.ours ? "LeftCharacter" : "Rim");
        figure->RefreshExtraRate(0.5f);
        EXPECT_EQ(figure->Body()->LocalScale(), (Engine::Vector2{sign * 0.5f, 0.5f}));
        EXPECT_EQ(figure->HpPart()->LocalScale(), (Engine::Vector2{sign, 1.f}));
        EXPECT_EQ(figure->CurBar()->Transform()->LocalScale(), (Engine::Vector2{sign, 1.f}));
        // Creating a figure ties it to its fighter, and destroying it has to clear that pointer
        // again, so the fighter never keeps a figure that is gone.
        EXPECT_EQ(fighter.View(), figure);
        Panel()->Presenter().DestroyFigure(fighter);
        EXPECT_EQ(fighter.View(), nullptr);
    }
}

TEST_F(FightScreenTest, EveryFighterStandsOnTheGroundWhereverItIsPlacedAndHoweverLarge)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    Engine::GameObject* ground = Engine::BindObject(Panel()->SceneObject(), "Ground");
    ASSERT_NE(ground, nullptr);
    // The ground's area on the canvas; its lower and upper edges bound where feet may stand.
    const Engine::Rect band = ground->Transform()->WorldBounds();
    auto partner = Enemy(1);
    auto bear = Enemy(103);
    for (bool ours : {true, false}) {
        Fight::HitCharacter fighter(Panel()->Field(), ours ? partner.get() : bear.get(), ours);
        HitCharacterFigure* figure = MakeFigure(fighter);
        ASSERT_NE(figure, nullptr);
        // Goes through the places of one to eight fighters, 36 on a side, each with a small, a
        // normal and a large body.
        for (int count = 1; count <= 8; ++count) {
            for (int index = 0; index < count; ++index) {
                const auto place = Fight::FightField::PositionFor(count, index, ours);
                ASSERT_TRUE(place.has_value());
                figure->SetPosition(*place);
                for (float rate : {0.5f, 1.f, 1.6f}) {
                    // The rate passes through BodyScale first, as the raw rate is not the scale
                    // that is drawn.
                    figure->RefreshExtraRate(Fight::FightField::BodyScale(rate));
                    Engine::Vector2 corners[4];
                    figure->Body()->GetWorldCorners(corners);
                    // The lowest and highest corner are searched for, so the order in which the
                    // corners come does not matter.
                    float bottom = corners[0].y, top = corners[0].y;
                    for (const auto& c : corners) {
                        bottom = std::min(bottom, c.y);
                        top = std::max(top, c.y);
                    }
                    // Every fighter's picture has its feet a tenth of its height above its bottom edge.
                    const float feet = bottom + 0.1f * (top - bottom);
                    const std::string where = std::to_string(count) + "/" + std::to_string(index) + " at rate " +
                        std::to_string(rate) + (ours ? ", ours" : ", enemy");
                    EXPECT_GE(feet, band.y) << where;
                    EXPECT_LE(feet, band.YMax()) << where;
                    // Growing or shrinking keeps the feet on the fighter's spot.
                    EXPECT_NEAR(feet, figure->Transform()->Position().y, 0.5f) << where;
                }
            }
        }
        Panel()->Presenter().DestroyFigure(fighter);
    }
}

TEST_F(FightScreenTest, NamesOfFightersStandingCloseStackAndGoBackWhenTheyPart)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto a = Enemy(1);
    auto b = Enemy(102);
    auto c = Enemy(105);
    // One of ours and two enemies, so names of both sides meet when the figures are placed
    // together.
    Fight::HitCharacter first(Panel()->Field(), a.get(), true);
    Fight::HitCharacter second(Panel()->Field(), b.get(), false);
    Fight::HitCharacter third(Panel()->Field(), c.get(), false);
    std::vector<HitCharacterFigure*> figures;
    for (auto* fighter : {&first, &second, &third}) {
        figures.push_back(MakeFigure(*fighter));
        ASSERT_NE(figures.back(), nullptr);
    }
    // The bars grow with the body, the names do not: the third one is drawn large.
    const float rates[] = {1.f, 1.f, 1.6f};
    for (std::size_t i = 0; i < figures.size(); ++i) figures[i]->RefreshExtraRate(Fight::FightField::BodyScale(rates[i]));
    // The text a name shows on the canvas.
    const auto textBox = [](HitCharacterFigure* f) {
        // The text object is wider than its words, which sit in its middle. With a box of 200 and
        // a text of 80 the box moves in by 60 and becomes 80 wide, so empty margins do not count
        // as overlap.
        Engine::Rect box = f->NameText()->Transform()->WorldBounds();
        const float text = f->NameText()->PreferredWidth();
        if (text > 0.f && text < box.width) {
            box.x += (box.width - text) / 2.f;
            box.width = text;
        }
        return box;
    };
    // Strict comparison: boxes that merely touch do not overlap.
    const auto overlap = [](const Engine::Rect& p, const Engine::Rect& q) {
        return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;
    };
    // High above the fight's own fighters: an attacker at its target, a third one just behind, then all
    // apart again, when the names of the usual size are back where the template puts them.
    const struct {
        float x[3];
        bool apart;
    } cases[] = {{{-100.f, 50.f, 120.f}, false}, {{0.f, 0.f, 0.f}, false}, {{-450.f, 0.f, 450.f}, true}};
    for (const auto& k : cases) {
        for (std::size_t i = 0; i < figures.size(); ++i) figures[i]->SetPosition({k.x[i], 600.f});
        // Holds when no name covers another and none covers an HP part, its own figure's included.
        // When the figures are apart, the first two names must also be back at lift 0; the third
        // is left out of that because its large body may still need the room.
        const auto settled = [&] {
            for (std::size_t i = 0; i < figures.size(); ++i) {
                if (k.apart && i < 2 && figures[i]->NameLift() != 0.f) return false;
                for (std::size_t j = 0; j < figures.size(); ++j) {
                    if (j > i && overlap(textBox(figures[i]), textBox(figures[j]))) return false;
                    if (overlap(textBox(figures[i]), figures[j]->HpPart()->WorldBounds())) return false;
                }
            }
            return true;
        };
        // Names may take some steps to settle, so the condition is awaited rather than checked
        // once.
        EXPECT_TRUE(harness->StepUntil(settled, 10, "the names to keep apart")) << k.x[0] << ", " << k.x[1] << ", " << k.x[2];
    }
    for (auto* fighter : {&first, &second, &third}) Panel()->Presenter().DestroyFigure(*fighter);
}

TEST_F(FightScreenTest, AFigureShowsItsCharacterBarsAndHurtNumber)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto partner = Enemy(1);
    static_cast<Logic::CharacterLogic&>(*partner).SetName("悟石");
    // HP 10 and defence 5 of 20 give fills of 0.5 and 15/20 = 0.75. The values are set before the
    // figure exists, so it has to read them when it is made.
    partner->CurFightHp = 10;
    partner->curDefence = 5;
    partner->SetFightAttr(Logic::FightAttrType::HpLimit, 20, false, false);
    Fight::HitCharacter fighter(Panel()->Field(), partner.get(), true);
    fighter.fill = 0.25f;
    HitCharacterFigure* figure = MakeFigure(fighter);
    ASSERT_NE(figure, nullptr);
    // The HP fills move over time, so their targets are checked after that duration.
    StepSeconds(HitCharacterFigure::kHpFillDura + 0.1f);
    EXPECT_EQ(figure->NameText()->GetText(), "悟石");
    EXPECT_EQ(figure->ShownSkeleton(), "Partner_1");
    EXPECT_EQ(figure->Skeleton()->CurrentAnimation(), "Idle_1");
    EXPECT_FLOAT_EQ(figure->HpFill()->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(figure->DefFill()->FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(figure->CurBar()->Fill(), 0.25f);

    // The attack bar follows its value at once, with no step in between.
    figure->RefreshBar(0.6f);
    EXPECT_FLOAT_EQ(figure->CurBar()->Fill(), 0.6f);
    figure->RefreshBar(1.7f); // the image keeps the fill within 0 to 1
    EXPECT_FLOAT_EQ(figure->CurBar()->Fill(), 1.f);

    // The defence is now 0, and its fill is read before time moves because it must not glide down.
    // HP keeps its timed fill and is checked after the step.
    figure->RefreshHpInfo(10, 20, 0);
    EXPECT_FLOAT_EQ(figure->DefFill()->FillAmount(), 0.f); // at once
    StepSeconds(HitCharacterFigure::kHpFillDura + 0.1f);
    EXPECT_FLOAT_EQ(figure->HpFill()->FillAmount(), 0.5f);

    // The attacker stands at x 900 and the figure's own place is 0, so the push goes to negative
    // x. The last argument marks a critical hit, which adds the word to the number and colours it
    // red.
    figure->HurtAni({900.f, 0.f}, {0.f, 0.f}, 7.f, true);
    EXPECT_EQ(figure->HurtTip()->GetText(), "暴击-7");
    EXPECT_EQ(figure->HurtTip()->GetColor(), (Engine::Color{1.f, 0.f, 0.f, 1.f}));
    // Only a bound is checked at the far end of the push; the exact place is checked once the
    // figure has come back.
    StepSeconds(HitCharacterFigure::kHurtPushDura);
    EXPECT_LT(figure->Transform()->AnchoredPosition().x, -30.f); // pushed away from the attacker
    StepSeconds(HitCharacterFigure::kHurtBackDura + 0.1f);
    EXPECT_EQ(figure->Transform()->AnchoredPosition(), Engine::Vector2::Zero());
    EXPECT_FLOAT_EQ(figure->HurtTip()->GetColor().a, 0.f); // the number has faded

    // A fallen figure loses its HP part and bar and becomes the first child of its parent, which
    // puts it behind the figures still standing.
    figure->Fall(true);
    EXPECT_EQ(figure->Skeleton()->CurrentAnimation(), "Die");
    EXPECT_FALSE(figure->HpPart()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(figure->CurBar()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(figure->GetGameObject()->SiblingIndex(), 0);
    Panel()->Presenter().DestroyFigure(fighter);
}

TEST_F(FightScreenTest, SkeletonKeysByCharacter)
{
    auto withAni = Enemy(1);
    auto borrowing = Enemy(1);
    // The attribute together with ActPartnerId makes the figure use partner 5's skeleton while its
    // own id stays 1.
    borrowing->SpecialFightAttrs.push_back(Config::SpecialFightAttr::ActPartner);
    borrowing->ActPartnerId = 5;
    // A character whose id has no figure of its own.
    auto without = std::make_shared<Logic::PartnerLogic>();
    // An empty key is the answer for an id without a skeleton.
    without->SetId(999);
    // The player's key follows his id too, under the prefix "Player_".
    Player().SetId(2);
    const struct {
        const Logic::CharacterLogic* c;
        const char* key;
    } cases[] = {{&Player(), "Player_2"}, {withAni.get(), "Partner_1"}, {borrowing.get(), "Partner_5"}, {without.get(), ""}};
    for (const auto& c : cases) EXPECT_EQ(HitCharacterFigure::SkeletonKey(*c.c), c.key);
}

TEST_F(FightScreenTest, AnAttackWalksPlaysItsEventAndCompletesOnce)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto partner = Enemy(1);
    Fight::HitCharacter fighter(Panel()->Field(), partner.get(), true);
    HitCharacterFigure* figure = MakeFigure(fighter);
    ASSERT_NE(figure, nullptr);
    std::vector<std::string> events;
    int completed = 0;
    bool home = false;
    // The figure walks to the spot, swings there and passes the animation's event on, which is the
    // name the fight strikes on. Completion comes once, and the figure then stays at the target
    // until MoveBack is called.
    figure->AtkAni(
        {300.f, 0.f}, [&](const std::string& e) { events.push_back(e); }, [&] { ++completed; });
    EXPECT_EQ(figure->Skeleton()->CurrentAnimation(), "Walk");
    StepSeconds(HitCharacterFigure::kAtkMoveDura + 0.05f);
    EXPECT_EQ(figure->Transform()->AnchoredPosition(), (Engine::Vector2{300.f, 0.f}));
    EXPECT_EQ(figure->Skeleton()->CurrentAnimation(), "Attack");
    StepSeconds(1.f);
    EXPECT_EQ(events, std::vector<std::string>{"attack"});
    EXPECT_EQ(completed, 1);
    // Going home is a separate call with its own callback, so the fight can hold the attacker at
    // the target in between.
    figure->MoveBack({0.f, 0.f}, [&] { home = true; });
    StepSeconds(HitCharacterFigure::kBackMoveDura + 0.05f);
    EXPECT_TRUE(home);
    EXPECT_EQ(figure->Transform()->AnchoredPosition(), Engine::Vector2::Zero());
}

TEST_F(FightScreenTest, TheSkillTipFadesInStaysAndFadesOut)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto partner = Enemy(1);
    Fight::HitCharacter fighter(Panel()->Field(), partner.get(), true);
    HitCharacterFigure* figure = MakeFigure(fighter);
    ASSERT_NE(figure, nullptr);
    figure->ShowSkillInfo("灵猴\n分身");
    EXPECT_EQ(figure->SkillTip()->GetText(), "灵猴\n分身");
    // Steps in game time: at 1.5 times speed, plain seconds of the staying time would run past it
    // and into the fade.
    StepScaled(HitCharacterFigure::kSkillTipIn + 0.05f);
    EXPECT_FLOAT_EQ(figure->SkillTip()->GetColor().a, 1.f);
    // Stops shortly before the stay ends, where the tip must still be fully visible.
    StepScaled(HitCharacterFigure::kSkillTipStay - 0.1f);
    EXPECT_FLOAT_EQ(figure->SkillTip()->GetColor().a, 1.f);
    StepScaled(HitCharacterFigure::kSkillTipOut + 0.2f);
    EXPECT_FLOAT_EQ(figure->SkillTip()->GetColor().a, 0.f);
}

TEST_F(FightScreenTest, ALateFigureOfAClosedFightIsDroppedUnseen)
{
    ASSERT_NE(OpenFight(Para()), nullptr);
    auto partner = Enemy(1);
    Fight::HitCharacter fighter(Panel()->Field(), partner.get(), true);
    bool called = false;
    // The figure is requested and the panel closed before it can arrive. The steps after that give
    // a late arrival its chance; neither the callback nor the fighter may be reached, since the
    // fight they belong to is over.
    Panel()->Presenter().CreateFigure(fighter, [&](Fight::HitCharacterView*) { called = true; });
    ClosePanel();
    Step(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(fighter.View(), nullptr);
}

// --- the HP block and the god ----------------------------------------------------------------------------

TEST_F(FightScreenTest, HpBlocksFillEmptyAndFlash)
{
    auto tpl = Engine::UiTemplate::Load(harness->ContentDir(), "UI/HpBlock.json");
    ASSERT_NE(tpl, nullptr);
    // A hit empties a defence block, while an HP block stays full and just flashes.
    const struct {
        bool isDef;
        bool fullAfterHit;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        Engine::GameObject* go = tpl->Instantiate(UI().Config()->Root());
        auto* block = go->AddComponent<HpBlock>();
        block->Init(c.isDef);
        EXPECT_TRUE(block->IsFull);
        auto* cur = go->Find("CurHp");
        if (c.isDef) {
            EXPECT_EQ(cur->GetComponent<Engine::Image>()->GetColor(), *Engine::ParseHtmlColor(HpBlock::kDefenceColor));
        }
        block->HurtAni();
        EXPECT_EQ(block->IsFull, c.fullAfterHit);
        EXPECT_EQ(cur->ActiveSelf(), c.fullAfterHit);
        block->Refresh(true);
        EXPECT_TRUE(cur->ActiveSelf());
        block->Refresh(false);
        EXPECT_FALSE(cur->ActiveSelf());
        // Counted while the flash copy is still a child, so one fewer is expected after its fade.
        const int children = static_cast<int>(go->Children().size());
        StepSeconds(HpBlock::kHurtFadeDura + 0.1f);
        EXPECT_EQ(static_cast<int>(go->Children().size()), children - 1) << "the flash copy is gone";
        // Removed by hand, because the block hangs on the shared UI root and not on a panel that
        // closes.
        block->DestroySelf();
    }
}

// Builds the god from a small template in code, with the bubble, its text and the name, so the
// bubble can be tested without a fight panel.
class GodUITest : public JourneyFixture {
protected:
    GodUI* MakeGod()
    {
        const auto json = nlohmann::json::parse(R"({"name": "God", "rect": {"sizeDelta": [300, 400]},
            "components": [{"type": "Image"}],
            "children": [{"name": "Bubble", "children": [{"name": "Info", "components": [{"type": "Text"}]}]},
                         {"name": "Name", "components": [{"type": "Text"}]}]})");
        // Kept by the fixture, so the template lives as long as the test that uses its copy.
        tpl_ = Engine::UiTemplate::FromJson(json, "god");
        Engine::GameObject* go = tpl_->Instantiate(UI().Config()->Root());
        auto* god = go->AddComponent<GodUI>();
        god->Init();
        return god;
    }
    std::unique_ptr<Engine::UiTemplate> tpl_;
};

TEST_F(GodUITest, ALineTypesOutOneCharacterATenthOfASecondThenStaysASecond)
{
    GodUI* god = MakeGod();
    bool done = false;
    god->ShowBubble({"孽畜！"}, [&] { done = true; });
    // The extra 0.02 s puts the checks just after a character is due rather than exactly on it.
    StepSeconds(GodUI::kBubbleInDura + 0.02f);
    EXPECT_EQ(god->Info()->GetText(), "");
    // These characters take several bytes in UTF-8; a typewriter that cut by bytes would show
    // broken text between the steps.
    const char* expected[] = {"孽", "孽畜", "孽畜！"};
    for (const char* text : expected) {
        StepSeconds(GodUI::kCharInterval);
        EXPECT_EQ(god->Info()->GetText(), text);
    }
    // Stops just before the line's stay and the last wait have passed, so the bubble is still open
    // and the callback has not run.
    StepSeconds(GodUI::kLineStay + GodUI::kLastLineWait - 0.1f);
    EXPECT_FALSE(done);
    // An open bubble is mirrored in x; once closed its scale is zero.
    EXPECT_EQ(god->Bubble()->LocalScale(), (Engine::Vector2{-1.f, 1.f}));
    StepSeconds(GodUI::kBubbleOutDura + 0.2f);
    EXPECT_TRUE(done);
    EXPECT_EQ(god->Bubble()->LocalScale(), Engine::Vector2::Zero());
}

TEST_F(GodUITest, ANewBubbleStopsTheRunningTypewriterAndNoGodDoesNothing)
{
    GodUI* god = MakeGod();
    bool firstDone = false;
    god->ShowBubble({"abcdefgh"}, [&] { firstDone = true; });
    // Long enough for two of the eight characters, so the first line is interrupted in the middle.
    StepSeconds(GodUI::kBubbleInDura + 0.25f);
    god->ShowBubble({"xy"});
    StepSeconds(GodUI::kBubbleInDura + 0.25f);
    EXPECT_EQ(god->Info()->GetText(), "xy");
    // The replaced bubble must neither type on into the new text nor call back later, even after
    // time enough for its whole line.
    StepSeconds(3.f);
    EXPECT_FALSE(firstDone);

    // Empty arguments with no god present: both calls have to leave CurGod null and do no more.
    god->Rein({});
    god->TakeFightEffect({});
    EXPECT_EQ(god->CurGod(), nullptr);
    god->ResetGod();
    EXPECT_EQ(god->Transform()->AnchoredPosition(), (Engine::Vector2{GodUI::kHiddenX, GodUI::kRestY}));
}

} // namespace

namespace {

// --- a whole fight on the screen -------------------------------------------------------------------------

TEST_F(FightScreenTest, AFightPlaysOnTheScreenToItsResultWrittenBeforeTheGraphGoesOn)
{
    // A fixed seed makes the draws repeat, which the picture comparison and the certain win depend
    // on.
    Mgr::GameRandom::SeedStandIns(26);
    for (int id : {1, 5}) {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        partner->Init(*Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id), false);
        // An attack of 40 lets the two partners get through all three waves.
        partner->SetFightAttr(Logic::FightAttrType::Atk, 40, false, false);
        Player().partners.push_back(partner);
    }
    FightPara para;
    para.SetLeft({Player().partners[0].get(), Player().partners[1].get()})
        .SetRight({Enemy(101), Enemy(102)})
        .SetSecondRoundEnemies({Enemy(105)})
        .SetThirdRoundEnemies({Enemy(41), Enemy(101), Enemy(102)});
    // Set to the opposite of the expected result, so the win checked later must have been written
    // by this fight.
    Player().curFightEndState = FightEndState::Lose;
    FightPanel* panel = OpenFight(std::move(para));
    ASSERT_NE(panel, nullptr);

    // Under way: both sides stand with their bars, the first strikes land.
    StepScaled(2.5f);
    EXPECT_EQ(Fight::FightField::Current(), &panel->Field());
    EXPECT_EQ(panel->Field().curLeft.size(), 2u);
    EXPECT_FALSE(panel->Field().Ended());
    // The picture contains text, so it is compared only where a font is available.
    if (HasFont()) ExpectMatchesReference("FightInProgress");

    // Waits until the tip has a place on the screen, meaning the fight has played to its end
    // without help.
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf("/UIRoot/Root/" + kPanel + "EndTipPart").has_value(); },
                                   60 * 60, "the result tip"));
    // Lets the tip finish appearing. The result is already written to the player at this point,
    // while the journey goes on only after the tap.
    StepScaled(0.3f);
    EXPECT_EQ(Text(kPanel + "EndTipPart/EndTipRim/EndTipInfo"), "战斗胜利");
    EXPECT_EQ(Player().curFightEndState, FightEndState::Win);
    EXPECT_EQ(Player().WinCount, 1);
    EXPECT_EQ(panel->Field().round, 3) << "three waves beaten";
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.f);
    EXPECT_EQ(ContinueCount(), 0) << "the graph waits for the tap";

    ASSERT_TRUE(Tap(kPanel + "EndTipPart"));
    Step(5);
    EXPECT_EQ(Panel(), nullptr);
    // The static pointer to the current field must be cleared with the panel, or it would point at
    // a field that is gone.
    EXPECT_EQ(Fight::FightField::Current(), nullptr);
    EXPECT_EQ(ContinueCount(), 1);
    for (const auto& partner : Player().partners) {
        EXPECT_EQ(partner->GetFightAttr(Logic::FightAttrType::Hp), partner->GetFightAttr(Logic::FightAttrType::HpLimit))
            << "healed after the fight";
    }
    // Six enemies were beaten, with 101 and 102 met in two waves; an id is recorded once.
    EXPECT_EQ(Player().DefeatEnemy().size(), 4u) << "101, 102, 105 and 41, each once";
}

} // namespace
