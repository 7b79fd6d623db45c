#include "HubFixture.h"

#include "data/config/EnumTraits.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTemplate.h"
#include "hub/RouletteJPWheelPanelUIGroup.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/WheelAttr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace Halvek;
using Halvek::Logic::AttrType;
using Halvek::Testing::HubFixture;

namespace {

const std::string kPanel = "RouletteWheelPanel/";
const std::string kJP = kPanel + "RouletteJPWheelPanel/";
const std::string kItems = kJP + "Rim/AttrItems/";
const std::string kTogJP = kPanel + "BottomPart/TogJP";
const std::string kTogFB = kPanel + "BottomPart/TogFB";
const std::string kReturn = kPanel + "TitleBkg/Return";
const std::string kReset = kJP + "ResetAttr";
const std::string kPrice = kJP + "UpGradeTip/UpGradeNeedCount/UpGradeNeedCountInfo";
const std::string kSoul = kJP + "UpGradeTip/AllSoulScoreCount/AllSoulScoreCountInfo";

// The fades of the panel: a tab in, the panel out, the soul tab out, an attribute's checkmark.
constexpr float kTabFade = RouletteWheelPanel::kTabFadeDura + 0.05f;
constexpr float kCheckFade = WheelAttr::kCheckMarkFadeDura + 0.05f;

Engine::Color32 Bytes(const Engine::Color& c)
{
    return Engine::Color32::From(c);
}

class WheelPanelTest : public HubFixture {
protected:
    RouletteWheelPanel* Open()
    {
        RouletteWheelPanel* panel = OpenPanel<RouletteWheelPanel>();
        StepSeconds(kTabFade);
        return panel;
    }
    RouletteWheelPanel* Panel() { return UI().Get<RouletteWheelPanel>(); }
    RouletteJPWheelPanelUIGroup* Tab() { return Pooled()->MRouletteJpWheelPanelUIGroup(); }
    // The panel stays pooled once closed, so its tabs can still be looked at.
    RouletteWheelPanel* Pooled() { return pooled_ != nullptr ? pooled_ : (pooled_ = Panel()); }
    Engine::GameObject* TabObject(const char* name) { return Pooled()->SceneObject()->Find(name); }
    float TabAlpha(const char* name) { return TabObject(name)->GetComponent<Engine::CanvasGroup>()->Alpha(); }
    WheelAttr* Attr(AttrType type) { return Tab()->AttrList().at(static_cast<std::size_t>(type)); }
    static std::string Item(AttrType type)
    {
        switch (type) {
        case AttrType::Wish: return kItems + "LeftAttr";
        case AttrType::Luck: return kItems + "DownAttr";
        case AttrType::Fatigue: return kItems + "UpAttr";
        default: return kItems + "RightAttr";
        }
    }
    // A tap on an attribute: on the item while it is not selected, else on the checkmark over it. Gives
    // the purchase question it asks.
    std::string TapAttr(AttrType type)
    {
        const std::string target = Item(type) + (Attr(type)->IsChoosed() ? "/Checkmark" : "/Background");
        if (!Tap(target)) return "<no tap: " + driver->LastFailure() + ">";
        return DialogText();
    }
    // Taps an attribute and confirms its question.
    void Buy(AttrType type)
    {
        ASSERT_FALSE(TapAttr(type).empty());
        ASSERT_TRUE(Answer(kConfirm));
    }
    // The return button, then every fade until the panel has closed.
    void Return()
    {
        ASSERT_TRUE(Tap(kReturn)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Panel() == nullptr; }, 120, "the wheel to close"));
    }
    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        for (WheelAttr* attr : Tab()->AttrList()) labels.push_back(attr->Info());
        return labels;
    }
    Logic::RouletteInfo& Wheel() { return Logic::RouletteInfo::Instance(); }
    // The wheel as a restarted game would read it from the disk.
    std::shared_ptr<Logic::RouletteInfo> WheelOnDisk()
    {
        Mgr::ProfileMgr::Get().Flush();
        if (!std::filesystem::exists(harness->DataDir() / "Save" / Mgr::ProfileMgr::kRouletteInfoFile)) return nullptr;
        return Mgr::ProfileMgr::Get().LoadRouletteInfo();
    }

    RouletteWheelPanel* pooled_ = nullptr;
};

// ---- the panel: tabs, title and return

TEST_F(WheelPanelTest, OpensOnTheSoulTabAndSwitchesOnlyOnceATabHasFadedIn)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Panel()->Title(), RouletteWheelPanel::kJPTitle);
    EXPECT_STREQ(RouletteWheelPanel::kJPTitle, "精魄芯轮");
    EXPECT_FLOAT_EQ(TabAlpha("RouletteJPWheelPanel"), 1.f);
    EXPECT_FALSE(TabObject("RouletteFBWheelPanel")->ActiveSelf());
    EXPECT_TRUE(Panel()->TogglesEnabled());

    ASSERT_TRUE(Tap(kTogFB));
    EXPECT_EQ(Panel()->Title(), "法宝莲轮");
    EXPECT_FALSE(Panel()->TogglesEnabled());
    EXPECT_FALSE(TabObject("RouletteJPWheelPanel")->ActiveSelf());
    // A tap on the soul toggle during the fade is not taken.
    StepSeconds(0.15f);
    (void)Tap(kTogJP);
    EXPECT_EQ(Panel()->Title(), "法宝莲轮");
    EXPECT_TRUE(Panel()->MTogFbToggle()->IsOn());
    StepSeconds(kTabFade);
    EXPECT_TRUE(Panel()->TogglesEnabled());
    EXPECT_FLOAT_EQ(TabAlpha("RouletteFBWheelPanel"), 1.f);

    ASSERT_TRUE(Tap(kTogJP));
    EXPECT_EQ(Panel()->Title(), "精魄芯轮");
    EXPECT_FALSE(Panel()->TogglesEnabled());
    StepSeconds(kTabFade);
    EXPECT_TRUE(Panel()->TogglesEnabled());
    EXPECT_FLOAT_EQ(TabAlpha("RouletteJPWheelPanel"), 1.f);
    EXPECT_FALSE(TabObject("RouletteFBWheelPanel")->ActiveSelf());
}

TEST_F(WheelPanelTest, TheTreasureTabTakenWhileTheSoulTabStillFadesInLeavesTheSoulTabToComeBack)
{
    // The soul toggle is on from the start, so the toggles take taps while the soul tab fades in.
    ASSERT_NE(OpenPanel<RouletteWheelPanel>(), nullptr);
    StepSeconds(RouletteJPWheelPanelUIGroup::kShowDura / 2);
    ASSERT_TRUE(Tap(kTogFB)) << driver->LastFailure();
    StepSeconds(kTabFade);
    EXPECT_FALSE(TabObject("RouletteJPWheelPanel")->ActiveSelf());
    EXPECT_FLOAT_EQ(TabAlpha("RouletteJPWheelPanel"), 0.f) << "a hidden tab went on fading in";

    ASSERT_TRUE(Tap(kTogJP));
    StepSeconds(kTabFade);
    EXPECT_TRUE(TabObject("RouletteJPWheelPanel")->ActiveSelf());
    EXPECT_FLOAT_EQ(TabAlpha("RouletteJPWheelPanel"), 1.f);
    EXPECT_TRUE(Panel()->TogglesEnabled());
}

TEST_F(WheelPanelTest, ReturnClosesThePanelOnceBothFadesAreOverWhicheverTabWasShown)
{
    for (const bool treasureShown : {false, true}) {
        SCOPED_TRACE(treasureShown ? "left on the treasure tab" : "treasure tab never shown");
        channel.sent.clear();
        ASSERT_NE(Open(), nullptr);
        if (treasureShown) {
            ASSERT_TRUE(Tap(kTogFB));
            StepSeconds(kTabFade);
        }
        ASSERT_TRUE(Tap(kReturn));
        // The panel fades out (0.2 s), then the soul tab, already inactive, fades out (0.2 s) and closes it.
        StepSeconds(0.3f);
        EXPECT_NE(Panel(), nullptr) << "closed before the soul tab had faded out";
        EXPECT_FALSE(TabObject("RouletteJPWheelPanel")->ActiveSelf());
        StepSeconds(0.2f);
        EXPECT_EQ(Panel(), nullptr) << "still open half a second after the tap";
        EXPECT_TRUE(channel.Sent("RoulettePanelRefreshAttrPoint"));

        // Opened again, it starts on the soul tab with the treasure toggle off.
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Panel()->Title(), "精魄芯轮");
        EXPECT_TRUE(Panel()->MTogJpToggle()->IsOn());
        EXPECT_FALSE(Panel()->MTogFbToggle()->IsOn());
        EXPECT_TRUE(TabObject("RouletteJPWheelPanel")->ActiveSelf());
        EXPECT_FLOAT_EQ(TabAlpha("RouletteJPWheelPanel"), 1.f);
        EXPECT_FALSE(TabObject("RouletteFBWheelPanel")->ActiveSelf());
        EXPECT_TRUE(Panel()->TogglesEnabled());
        Return();
    }
}

// ---- the soul-attribute tab

TEST_F(WheelPanelTest, EachPointCostsFiveMoreAndAResetRefundsAllThatWasPaid)
{
    Wheel().SetSoulScore(100);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Text(kPrice), "需要精魄：15");
    EXPECT_EQ(Text(kSoul), "拥有精魄：100");

    EXPECT_EQ(TapAttr(AttrType::Wish), "是否确认消耗15精魄获得1点愿");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(Text(kPrice), "需要精魄：20");
    EXPECT_EQ(Text(kSoul), "拥有精魄：85");
    EXPECT_TRUE(channel.Sent("BeginSecondPageRefreshRouletteTip"));
    StepSeconds(kCheckFade);
    EXPECT_EQ(TapAttr(AttrType::Wish), "是否确认消耗20精魄获得1点愿") << "the checkmark asks again";
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(TapAttr(AttrType::Luck), "是否确认消耗25精魄获得1点缘");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(Text(kSoul), "拥有精魄：40");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"2", "1", "0", "0"}));
    EXPECT_EQ(Tab()->CurChooseAttrType(), AttrType::Luck);

    ASSERT_TRUE(Tap(kReset));
    EXPECT_EQ(DialogText(), "是否确认重置属性？");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(Text(kSoul), "拥有精魄：100");
    EXPECT_EQ(Text(kPrice), "需要精魄：15");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "0", "0", "0"}));
    // The record reads the four attributes at 0, not an empty table.
    EXPECT_EQ(Wheel().SoulAttr().Count(), 4u);
    for (const auto& e : Wheel().SoulAttr()) EXPECT_EQ(e.value, 0);
    StepSeconds(kCheckFade);
    EXPECT_FALSE(Attr(AttrType::Luck)->IsChoosed());
    EXPECT_EQ(Tab()->CurChooseAttrType(), AttrType::None);

    // With nothing bought the reset still asks, and gives nothing back.
    ASSERT_TRUE(Tap(kReset));
    EXPECT_EQ(DialogText(), "是否确认重置属性？");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(Text(kSoul), "拥有精魄：100");

    // The treasure tab asks for the texts again whenever the soul score changes; a fraction shows as such.
    Wheel().SetSoulScore(12.5f);
    Logic::LogicContext::Send(RouletteJPWheelPanelUIGroup::kRefreshSoulCountKey);
    EXPECT_EQ(Text(kSoul), "拥有精魄：12.5");
}

TEST_F(WheelPanelTest, OpeningTellsTheAttributePointListenersOnceAndClosingLeavesOnlyThem)
{
    Wheel()._soulAttrPoint = 3;
    std::vector<int> told;
    const int listener = Wheel().OnSoulAttrPoint.AddListener([&told](int points) { told.push_back(points); });
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(told, (std::vector<int>{3}));
    EXPECT_EQ(Wheel().OnSoulAttrPoint.ListenerCount(), 2u);
    Return();
    EXPECT_EQ(Wheel().OnSoulAttrPoint.ListenerCount(), 1u);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(told, (std::vector<int>{3, 3}));
    EXPECT_EQ(Wheel().OnSoulAttrPoint.ListenerCount(), 2u) << "subscribed once, however often it opens";

    // The end of a life closes and releases every panel without the wheel's return: the released tab
    // must not be told any more.
    UI().CloseAll();
    UI().ReleaseAll();
    pooled_ = nullptr;
    Step(2);
    EXPECT_EQ(Wheel().OnSoulAttrPoint.ListenerCount(), 1u);
    Wheel().SetSoulAttrPoint(4);
    EXPECT_EQ(told, (std::vector<int>{3, 3, 4}));
    Wheel().OnSoulAttrPoint.RemoveListener(listener);
}

TEST_F(WheelPanelTest, TheRefundOfAResetIsTheSumOfThePricesPaid)
{
    std::int64_t paid = 0;
    for (std::int64_t points = 0; points <= 400; ++points) {
        EXPECT_EQ(RouletteJPWheelPanelUIGroup::ResetRefund(points), paid) << points << " points";
        paid += 5 * points + 15;
    }
    // Far beyond what an int holds halfway through the formula.
    EXPECT_EQ(RouletteJPWheelPanelUIGroup::ResetRefund(100000), 25001250000);
    // A damaged record with a negative total takes nothing away.
    EXPECT_EQ(RouletteJPWheelPanelUIGroup::ResetRefund(-3), 0);
}

TEST_F(WheelPanelTest, APurchaseNeedsThePriceAndLeavesTheAttributeSelectedEitherWay)
{
    struct Case {
        const char* what;
        float soul;
        const char* answer;
        bool bought;
        float soulAfter;
    };
    for (const Case& c : {Case{"too little soul", 14, kConfirm, false, 14}, Case{"exactly the price", 15, kConfirm, true, 0},
                          Case{"cancelled", 50, kCancel, false, 50}}) {
        SCOPED_TRACE(c.what);
        Wheel()._soulAttr.Clear();
        Wheel().SetSoulScore(c.soul);
        channel.sent.clear();
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(TapAttr(AttrType::Fatigue), "是否确认消耗15精魄获得1点体");
        ASSERT_TRUE(Answer(c.answer));
        EXPECT_EQ(Wheel().SoulScore(), c.soulAfter);
        EXPECT_EQ(Wheel().GetSoulAttrByType(AttrType::Fatigue), c.bought ? 1 : 0);
        EXPECT_EQ(Attr(AttrType::Fatigue)->Info(), c.bought ? "1" : "0");
        EXPECT_EQ(channel.Sent("BeginSecondPageRefreshRouletteTip"), c.bought);
        if (std::string(c.answer) == kConfirm && !c.bought) {
            EXPECT_EQ(Text(kTip), "精魄不足");
        }
        StepSeconds(kCheckFade);
        EXPECT_TRUE(Attr(AttrType::Fatigue)->IsChoosed());
        EXPECT_EQ(Tab()->CurChooseAttrType(), AttrType::Fatigue);
        Return();
    }
}

TEST_F(WheelPanelTest, SelectingShowsTheNameOverTheItemAndAnotherSelectionOrClosingTakesItBack)
{
    ASSERT_NE(Open(), nullptr);
    // Each widget sits at the index of its attribute, under the attribute's name.
    const std::vector<std::pair<AttrType, const char*>> names{
        {AttrType::Wish, "愿"}, {AttrType::Luck, "缘"}, {AttrType::Fatigue, "体"}, {AttrType::Willpower, "毅"}};
    for (const auto& [type, name] : names) {
        EXPECT_EQ(Attr(type)->CurType(), type);
        EXPECT_EQ(Attr(type)->Name(), name);
        EXPECT_TRUE(Attr(type)->IconShown());
        EXPECT_EQ(Bytes(Attr(type)->LabelColor()), (Engine::Color32{239, 228, 187, 255}));
    }
    EXPECT_EQ(Tab()->LeftAttrWheelAttr(), Attr(AttrType::Wish));

    ASSERT_FALSE(TapAttr(AttrType::Willpower).empty());
    ASSERT_TRUE(Answer(kCancel));
    StepSeconds(kCheckFade);
    WheelAttr* right = Attr(AttrType::Willpower);
    EXPECT_TRUE(right->NameShown());
    EXPECT_FALSE(right->IconShown());
    EXPECT_FLOAT_EQ(right->CheckMarkAlpha(), 1.f);
    EXPECT_EQ(Bytes(right->LabelColor()), (Engine::Color32{116, 65, 50, 255}));

    // Another attribute takes the selection over.
    ASSERT_FALSE(TapAttr(AttrType::Wish).empty());
    ASSERT_TRUE(Answer(kCancel));
    StepSeconds(kCheckFade);
    EXPECT_FALSE(right->IsChoosed());
    EXPECT_FLOAT_EQ(right->CheckMarkAlpha(), 0.f);
    EXPECT_TRUE(right->IconShown());
    EXPECT_EQ(Bytes(right->LabelColor()), (Engine::Color32{239, 228, 187, 255}));
    EXPECT_TRUE(right->BtnBackGround->Interactable());
    EXPECT_EQ(Tab()->CurChooseAttrType(), AttrType::Wish);

    // Closing deselects it, its checkmark fading out while the tab does and a little longer; the wheel
    // opens again with nothing selected.
    Return();
    EXPECT_FALSE(Attr(AttrType::Wish)->IsChoosed());
    StepSeconds(kCheckFade);
    EXPECT_FLOAT_EQ(Attr(AttrType::Wish)->CheckMarkAlpha(), 0.f);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Tab()->CurChooseAttrType(), AttrType::None);
    for (WheelAttr* attr : Tab()->AttrList()) EXPECT_FALSE(attr->IsChoosed());
    EXPECT_FALSE(TapAttr(AttrType::Wish).empty()) << "the item takes taps again";
    ASSERT_TRUE(Answer(kCancel));

    // Closed by the form manager, not by its return, it still opens with nothing selected.
    UI().Close<RouletteWheelPanel>();
    Step(2);
    ASSERT_NE(Open(), nullptr);
    StepSeconds(kCheckFade);
    EXPECT_FALSE(Attr(AttrType::Wish)->IsChoosed());
    EXPECT_TRUE(Attr(AttrType::Wish)->IconShown());
    EXPECT_FLOAT_EQ(Attr(AttrType::Wish)->CheckMarkAlpha(), 0.f);
}

TEST_F(WheelPanelTest, EachCircleIsNamedAndShowsTheIconTheJourneyBarShowsForItsAttribute)
{
    ASSERT_NE(Open(), nullptr);
    auto journey = Engine::UiTemplate::Load(harness->ContentDir(), "UI/MainPanel.json");
    ASSERT_NE(journey, nullptr);
    const struct {
        AttrType type;
        const char* barItem;
    } cases[] = {{AttrType::Wish, "PietyInfo"},
                 {AttrType::Luck, "IntelligenceInfo"},
                 {AttrType::Fatigue, "FatigueInfo"},
                 {AttrType::Willpower, "WillpowerInfo"}};
    std::vector<std::string> icons;
    for (const auto& c : cases) {
        const std::string item = Item(c.type).substr(kPanel.size());
        const auto* bar = Engine::Bind<Engine::Image>(journey->Prototype(), std::string("AttributePanel/") + c.barItem + "/Icon");
        const auto* wheel = Engine::Bind<Engine::Image>(Pooled()->SceneObject(), item + "/Background/Icon");
        const auto* caption = Engine::Bind<Engine::Text>(Pooled()->SceneObject(), item + "/Background/Caption");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(wheel, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(wheel->SpriteName(), bar->SpriteName()) << Attr(c.type)->Name();
        // The bar reloads "icon_" + the attribute at run time; the template must not show another one first.
        EXPECT_EQ(bar->SpriteName(), "icon_" + std::string(Config::EnumName(c.type)));
        EXPECT_EQ(caption->GetText(), Attr(c.type)->Name());
        icons.push_back(wheel->SpriteName());
    }
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(std::adjacent_find(icons.begin(), icons.end()), icons.end()) << "one icon per attribute";
}

TEST_F(WheelPanelTest, ASecondInitLeavesOneHandlerOnEachButton)
{
    Wheel().SetSoulScore(100);
    ASSERT_NE(Open(), nullptr);
    WheelAttr* left = Tab()->LeftAttrWheelAttr();
    left->Init(AttrType::Wish);
    EXPECT_EQ(left->BtnBackGround->OnClick().ListenerCount(), 1u);
    EXPECT_EQ(left->BtnCheckMark->OnClick().ListenerCount(), 1u);
    Buy(AttrType::Wish);
    // One question, one point: no second dialog waits behind the first.
    Step(10);
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_EQ(Wheel().GetSoulAttrByType(AttrType::Wish), 1);
}

TEST_F(WheelPanelTest, APurchaseAndAResetAreOnTheDiskAtOnce)
{
    Wheel().SetSoulScore(100);
    ASSERT_NE(Open(), nullptr);
    Buy(AttrType::Wish);
    Buy(AttrType::Wish);
    Buy(AttrType::Luck);
    // A kill now keeps what was paid for.
    std::shared_ptr<Logic::RouletteInfo> saved = WheelOnDisk();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->SoulScore(), 40.f);
    EXPECT_EQ(saved->GetSoulAttrByType(AttrType::Wish), 2);
    EXPECT_EQ(saved->GetSoulAttrByType(AttrType::Luck), 1);

    ASSERT_TRUE(Tap(kReset));
    ASSERT_FALSE(DialogText().empty());
    ASSERT_TRUE(Answer(kConfirm));
    saved = WheelOnDisk();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->SoulScore(), 100.f);
    EXPECT_EQ(saved->SoulAttr().Count(), 4u);
    for (const auto& e : saved->SoulAttr()) EXPECT_EQ(e.value, 0);
}

TEST_F(WheelPanelTest, APurchaseWhileALifeIsBeingChosenIsNotSaved)
{
    // The save refusal of the talent choice holds for the wheel record too.
    Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [] { return true; };
    Wheel().SetSoulScore(100);
    ASSERT_NE(Open(), nullptr);
    Buy(AttrType::Wish);
    EXPECT_EQ(Wheel().GetSoulAttrByType(AttrType::Wish), 1);
    EXPECT_EQ(WheelOnDisk(), nullptr);
}

TEST_F(WheelPanelTest, TheSoulTabWithOneAttributeSelected)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    Wheel().SetSoulScore(120);
    ASSERT_NE(Open(), nullptr);
    Buy(AttrType::Fatigue);
    Buy(AttrType::Fatigue);
    ASSERT_FALSE(TapAttr(AttrType::Wish).empty());
    ASSERT_TRUE(Answer(kCancel));
    StepSeconds(kCheckFade);
    ExpectMatchesReference("WheelSoulTab");
}

} // namespace
