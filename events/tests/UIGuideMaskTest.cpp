#include "GuideTestSupport.h"

#include "engine/render/Renderer.h"
#include "events/ui/GuideHoleCorners.h"
#include "events/ui/UIGuideMask.h"

#include <SDL.h>

namespace Halvek::Testing {
namespace {

using UI::GuideType;

// The hub's wheel screens as plain objects: a wheel-entry button, the left attribute widget with its
// "Background" and "Checkmark" buttons, the equipment tab, the first equipment slot, and the confirm
// dialog and the info panel's Use button on canvases of their own. It records what the guide asks of it.
class FakeWheelScreens final : public UI::GuideWheelScreens {
public:
    FakeWheelScreens()
    {
        const Engine::Color ink{0.96f, 0.9f, 0.77f, 1.f};
        hub = MakeScreen("FakeHub", 100, {0.17f, 0.12f, 0.09f, 1.f});
        entry = MakeBox("RouletteEntry", hub, {540.f, 260.f}, {360.f, 120.f}, "Guide_Button");
        MakeLabel(entry, "轮回转盘", 44, ink);
        attr = MakeBox("LeftAttr", hub, {300.f, 1300.f}, {280.f, 160.f}, "Guide_NameTag");
        MakeBox("Background", attr, {140.f, 80.f}, {280.f, 160.f}, "", {1.f, 1.f, 1.f, 0.f})->AddComponent<Engine::Button>();
        MakeBox("Checkmark", attr, {240.f, 130.f}, {40.f, 40.f}, "Guide_Arrow")->AddComponent<Engine::Button>();
        MakeLabel(attr, "愿 0", 44, ink);
        equipTab = MakeBox("EquipTab", hub, {800.f, 120.f}, {240.f, 100.f}, "Guide_Button");
        MakeLabel(equipTab, "法宝", 40, ink);
        firstSlot = MakeBox("FirstSlot", hub, {760.f, 1000.f}, {160.f, 160.f}, "Guide_Mentor");

        dialog = MakeScreen("FakeConfirm", 8500, {0.f, 0.f, 0.f, 0.5f});
        Engine::GameObject* rim = MakeBox("Rim", dialog, {540.f, 960.f}, {820.f, 520.f}, "Guide_Parchment");
        Engine::GameObject* desc = MakeBox("Desc", rim, {410.f, 340.f}, {700.f, 200.f}, "", {1.f, 1.f, 1.f, 0.f});
        MakeLabel(desc, "是否确认消耗10精魄获得1点愿", 42, {0.23f, 0.15f, 0.09f, 1.f});
        Engine::GameObject* confirmObject = MakeBox("Confirm", rim, {410.f, 110.f}, {320.f, 110.f}, "Guide_Button");
        MakeLabel(confirmObject, "确认", 46, ink);
        confirm = confirmObject->AddComponent<Engine::Button>();
        confirm->OnClick().AddListener([this] { ++confirmClicks; });

        info = MakeScreen("FakeEquipInfo", 200, {0.f, 0.f, 0.f, 0.f});
        use = MakeBox("Use", info, {540.f, 560.f}, {300.f, 110.f}, "Guide_Button")->AddComponent<Engine::Button>();
        use->OnClick().AddListener([this] { ++useClicks; });
        info->SetActive(false);
    }
    ~FakeWheelScreens() override
    {
        for (Engine::GameObject* o : {hub, dialog, info}) Engine::GameObject::DestroyImmediate(o);
    }

    Engine::RectTransform* RouletteEntryButton() override { return entry->Transform(); }
    void OpenWheelPanel(std::function<void()> onOpened) override
    {
        calls.push_back("OpenWheelPanel");
        wheelOpened = std::move(onOpened);
    }
    Engine::RectTransform* LeftAttrWidget() override { return attr->Transform(); }
    void InitAttrWidget(Engine::GameObject* widget, Logic::AttrType type) override
    {
        calls.push_back(widget != attr && type == Logic::AttrType::Wish ? "Init copy Wish" : "Init ?");
    }
    void ClickAttrBackground(Engine::GameObject* widget) override
    {
        calls.push_back(widget != attr ? "Background copy" : "Background ?");
    }
    Engine::Button* ConfirmDialogButton() override { return confirm; }
    void RefreshLeftAttr() override { calls.push_back("RefreshLeftAttr"); }
    Engine::RectTransform* EquipTabToggle() override { return equipTab->Transform(); }
    void SwitchOnEquipTab() override { calls.push_back("SwitchOnEquipTab"); }
    Engine::RectTransform* FirstSlotEquipWidget() override { return firstSlot->Transform(); }
    void OpenFirstSlotEquipInfo(std::function<void()> onOpened) override
    {
        calls.push_back("OpenEquipInfo");
        info->SetActive(true);
        infoOpened = std::move(onOpened);
    }
    Engine::Button* EquipInfoUseButton() override { return use; }
    void ResetChosenAttr() override { calls.push_back("ResetChosenAttr"); }

    Engine::GameObject* hub = nullptr;
    Engine::GameObject* entry = nullptr;
    Engine::GameObject* attr = nullptr;
    Engine::GameObject* equipTab = nullptr;
    Engine::GameObject* firstSlot = nullptr;
    Engine::GameObject* dialog = nullptr;
    Engine::GameObject* info = nullptr;
    Engine::Button* confirm = nullptr;
    Engine::Button* use = nullptr;
    int confirmClicks = 0;
    int useClicks = 0;
    std::vector<std::string> calls;
    std::function<void()> wheelOpened;
    std::function<void()> infoOpened;
};

class UIGuideMaskTest : public GuideFixture {
protected:
    void SetUp() override
    {
        GuideFixture::SetUp();
        screens = std::make_unique<FakeWheelScreens>();
        UI::GuideWheelScreens::Install(screens.get());
    }
    void TearDown() override
    {
        UI::GuideWheelScreens::Install(nullptr);
        screens.reset();
        GuideFixture::TearDown();
    }
    UI::UIGuideMask* Mask() const { return panel->m_GuideMaskUIGuideMask; }
    // The undimmed rectangle between the four dim rectangles.
    Engine::Rect Hole() const
    {
        const auto* bottom = Mask()->DimRect(0)->Transform();
        const auto* top = Mask()->DimRect(1)->Transform();
        const auto* left = Mask()->DimRect(2)->Transform();
        const float x = left->SizeDelta().x;
        const float y = bottom->SizeDelta().y;
        return {x, y, Mask()->DimRect(3)->Transform()->AnchoredPosition().x - x, top->AnchoredPosition().y - y};
    }

    static Engine::GameObject* TopHit(Engine::Vector2 point)
    {
        const std::vector<Engine::RaycastResult> hits = Engine::EventSystem::Current()->RaycastAll(point);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    std::unique_ptr<FakeWheelScreens> screens;
    GuidePanel* panel = nullptr;
};

// The whole wheel guide, advance by advance, with taps outside and repeated taps inside the highlight.
TEST_F(UIGuideMaskTest, TheWheelGuideAdvancesOncePerTapInsideTheHighlightAndSavesItsEnd)
{
    int finished = 0;
    panel = OpenGuide(GuideType::Roulette, [&] { ++finished; });
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string> none;

    // W1: plain dimming and a copy of the entry button above it.
    EXPECT_EQ(Mask()->ImageMaterial(), nullptr);
    EXPECT_FALSE(Mask()->DimRect(0)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->CurStep(), 1);
    TapAt({900.f, 1800.f});
    EXPECT_EQ(screens->calls, none);
    const Engine::Vector2 entryCenter = CenterOf(screens->entry->Transform());
    EXPECT_EQ(TopHit(entryCenter), Mask()->GetGameObject()); // not the copy above the mask
    TapAt(entryCenter);
    TapAt(entryCenter);
    EXPECT_EQ(screens->calls, std::vector<std::string>{"OpenWheelPanel"});
    ASSERT_TRUE(screens->wheelOpened);
    screens->wheelOpened();
    screens->wheelOpened();
    EXPECT_EQ(panel->CurStep(), 2);
    EXPECT_TRUE(GuideChild("Roulette/Roulette1")->ActiveSelf());

    // W2: the attribute copy's tap buys through the dialog; 0.35 s later the dialog's Confirm is highlighted.
    TapAt(CenterOf(screens->attr->Transform()));
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"OpenWheelPanel", "Init copy Wish", "Background copy"}));
    ASSERT_NE(panel->curTarget.Get(), nullptr);
    EXPECT_FALSE(panel->curTarget->GetGameObject()->ActiveSelf());
    TapAt(CenterOf(screens->attr->Transform()));
    StepSeconds(0.3f);
    EXPECT_EQ(panel->CurStep(), 2);
    StepSeconds(0.1f);
    EXPECT_EQ(panel->CurStep(), 3);
    EXPECT_FALSE(GuideChild("Roulette/Roulette1")->ActiveSelf());
    EXPECT_TRUE(GuideChild("Roulette/Roulette2")->ActiveSelf());

    // W3: the hole around the real Confirm button, grown by 20 on each side; the mask takes the tap, the
    // guide performs the click once.
    EXPECT_EQ(Mask()->ImageMaterial(), panel->guideMaskMaterial);
    Step();
    const Engine::Rect hole = Hole();
    EXPECT_FLOAT_EQ(hole.width, 320.f + 40.f);
    EXPECT_FLOAT_EQ(hole.height, 110.f + 40.f);
    EXPECT_EQ(hole.Center(), CenterOf(screens->confirm->Transform()));
    EXPECT_EQ(TopHit(hole.Center()), Mask()->GetGameObject()); // not the button seen through the hole
    TapAt({hole.x + 5.f, hole.y + 5.f});                       // in the hole's margin, outside the button itself
    EXPECT_EQ(screens->confirmClicks, 0);
    TapAt(CenterOf(screens->confirm->Transform()));
    EXPECT_EQ(screens->confirmClicks, 1);
    EXPECT_EQ(panel->CurStep(), 4);
    Engine::RectTransform* copy = panel->curTarget.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(copy->GetGameObject()->Find("Background")->GetComponent<Engine::Button>()->Enabled());
    EXPECT_FALSE(copy->GetGameObject()->Find("Checkmark")->GetComponent<Engine::Button>()->Enabled());

    // W4 to W7.
    TapAt(CenterOf(copy));
    EXPECT_EQ(screens->calls.back(), "RefreshLeftAttr");
    EXPECT_EQ(panel->CurStep(), 5);
    TapAt(CenterOf(screens->equipTab->Transform()));
    EXPECT_EQ(screens->calls.back(), "SwitchOnEquipTab");
    EXPECT_EQ(panel->CurStep(), 6);
    TapAt(CenterOf(screens->firstSlot->Transform())); // the copy is elsewhere: bottom centre - 361, 707.5 up
    EXPECT_EQ(screens->calls.back(), "SwitchOnEquipTab");
    TapAt({540.f - 361.f, 707.5f});
    EXPECT_EQ(screens->calls.back(), "OpenEquipInfo");
    ASSERT_TRUE(screens->infoOpened);
    screens->infoOpened();
    EXPECT_EQ(panel->CurStep(), 7);
    EXPECT_TRUE(GuidePanel::IsInGuide);
    EXPECT_EQ(finished, 0);

    TapAt(CenterOf(screens->use->Transform()));
    EXPECT_EQ(screens->useClicks, 1);
    EXPECT_EQ(screens->calls.back(), "ResetChosenAttr");
    EXPECT_EQ(screens->confirmClicks, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(GuidePanel::IsInGuide);
    EXPECT_EQ(UI().Get<GuidePanel>(), nullptr);
    EXPECT_TRUE(Has(Logic::GeneralInfo::Instance().finishGuides, GuideType::Roulette));
    EXPECT_TRUE(Has(SavedGuides(), GuideType::Roulette));
}

// A script's click on the lit widget passes the mask as a real tap there does, and the guide performs it
// once; a widget the guide does not light stays covered.
TEST_F(UIGuideMaskTest, TheUiDriversClickOnTheLitWidgetPassesTheMaskAsARealTapDoes)
{
    panel = OpenGuide(GuideType::Roulette);
    ASSERT_NE(panel, nullptr);
    const std::string mask = Mask()->GetGameObject()->Path();
    const std::string copies = panel->SceneObject()->Path() + "/";
    auto click = [this](Engine::GameObject* widget) { return driver->Click(widget->Path()); };
    // The sort table lifts the guide over the dialog once it has loaded.
    ASSERT_TRUE(harness->StepUntil([this] { return TopHit(CenterOf(screens->entry->Transform())) == Mask()->GetGameObject(); },
                                   30, "the guide on top"));

    EXPECT_FALSE(click(screens->equipTab));
    EXPECT_EQ(driver->LastFailure(), "cannot click \"" + screens->equipTab->Path() + "\": covered by " + mask);
    // W1: the copy drawn above the mask (the fake dialog hides the real button here).
    ASSERT_TRUE(driver->Click(copies + "RouletteEntry")) << driver->LastFailure();
    EXPECT_EQ(screens->calls, std::vector<std::string>{"OpenWheelPanel"});
    ASSERT_TRUE(screens->wheelOpened);
    screens->wheelOpened();
    ASSERT_TRUE(driver->Click(copies + "LeftAttr")) << driver->LastFailure();
    StepSeconds(0.4f);
    ASSERT_EQ(panel->CurStep(), 3);
    // W3: the real button in the hole.
    ASSERT_TRUE(click(screens->confirm->GetGameObject())) << driver->LastFailure();
    EXPECT_EQ(screens->confirmClicks, 1);
    // W4 and W5.
    ASSERT_TRUE(driver->Click(copies + "LeftAttr")) << driver->LastFailure();
    EXPECT_EQ(screens->calls.back(), "RefreshLeftAttr");
    ASSERT_TRUE(click(screens->equipTab)) << driver->LastFailure();
    EXPECT_EQ(screens->calls.back(), "SwitchOnEquipTab");
    // W6: the copy stands elsewhere; the real slot stays covered.
    EXPECT_FALSE(click(screens->firstSlot));
    ASSERT_TRUE(driver->Click(copies + "FirstSlot")) << driver->LastFailure();
    EXPECT_EQ(screens->calls.back(), "OpenEquipInfo");
    ASSERT_TRUE(screens->infoOpened);
    screens->infoOpened();
    // W7.
    ASSERT_TRUE(click(screens->use->GetGameObject())) << driver->LastFailure();
    EXPECT_EQ(screens->useClicks, 1);
    EXPECT_EQ(screens->confirmClicks, 1);
    EXPECT_TRUE(Has(Logic::GeneralInfo::Instance().finishGuides, GuideType::Roulette));
}

TEST_F(UIGuideMaskTest, EachStepsArrowPointsAtTheLitWidgetFromAboveOrBelowItsBox)
{
    panel = OpenGuide(GuideType::Roulette);
    ASSERT_NE(panel, nullptr);
    // The arrow of the box shown stands beside the lit rectangle, centred on it, off the box, pointing at it.
    auto expectArrow = [this](const std::string& box, bool above) {
        SCOPED_TRACE(box);
        Engine::GameObject* shown = GuideChild(box);
        ASSERT_TRUE(shown && shown->ActiveSelf());
        const Engine::RectTransform* arrow = shown->Find("Arrow")->Transform();
        const UI::ScreenClipMaterial& lit = *Mask()->material;
        const Engine::Rect at = arrow->WorldBounds();
        EXPECT_NEAR(at.Center().x, (lit.left + lit.right) * 0.5f, 0.5f);
        if (above) EXPECT_NEAR(at.y - lit.top, GuidePanel::kArrowGap, 0.5f);
        else EXPECT_NEAR(lit.bottom - at.YMax(), GuidePanel::kArrowGap, 0.5f);
        EXPECT_FLOAT_EQ(arrow->LocalRotation(), above ? -90.f : 90.f) << "down from above, up from below";
        const Engine::Rect boxRect = shown->Transform()->WorldBounds();
        EXPECT_TRUE(at.YMax() <= boxRect.y || at.y >= boxRect.YMax()) << "the arrow lies off its box";
    };
    TapAt(CenterOf(screens->entry->Transform()));
    ASSERT_TRUE(screens->wheelOpened);
    screens->wheelOpened();
    // The attribute widget sits right under the box: no room above it.
    expectArrow("Roulette/Roulette1", false);
    TapAt(CenterOf(screens->attr->Transform()));
    StepSeconds(0.4f);
    expectArrow("Roulette/Roulette2", true);
    TapAt(CenterOf(screens->confirm->Transform()));
    expectArrow("Roulette/Roulette3", false);
    TapAt(CenterOf(panel->curTarget.Get()));
    TapAt(CenterOf(screens->equipTab->Transform()));
    expectArrow("Roulette/Roulette4", true);
}

TEST_F(UIGuideMaskTest, TheHoleIsTheTargetGrownFromItsCentreThenByTheExpansions)
{
    panel = OpenGuide(GuideType::Roulette);
    ASSERT_NE(panel, nullptr);
    Mask()->SetImageMaterial(Mask()->material);
    int taps = 0;
    Mask()->Show(
        screens->equipTab->Transform(), [&] { ++taps; }, 10.f, 5.f, 1.5f);
    Step();
    // The tab is 240 x 100 around (800, 120); grown by 1.5 it is 360 x 150, then 10 and 5 on each side.
    const Engine::Rect hole = Hole();
    EXPECT_FLOAT_EQ(hole.x, 800.f - 180.f - 10.f);
    EXPECT_FLOAT_EQ(hole.y, 120.f - 75.f - 5.f);
    EXPECT_FLOAT_EQ(hole.width, 360.f + 20.f);
    EXPECT_FLOAT_EQ(hole.height, 150.f + 10.f);
    // Taps count inside the target's own corners only.
    EXPECT_TRUE(Mask()->ContainsScreenPoint({800.f, 120.f}));
    EXPECT_FALSE(Mask()->ContainsScreenPoint({800.f + 150.f, 120.f}));
    TapAt({800.f + 150.f, 120.f});
    EXPECT_EQ(taps, 0);
    TapAt({800.f, 120.f});
    EXPECT_EQ(taps, 1);
}

TEST_F(UIGuideMaskTest, TheHoleAroundARoundedButtonIsRoundedAlike)
{
    panel = OpenGuide(GuideType::Roulette);
    ASSERT_NE(panel, nullptr);
    Mask()->SetImageMaterial(Mask()->material);
    Mask()->Show(screens->confirm->Transform(), {}, 20.f, 20.f, 1.f);
    Step();
    const Engine::Rect hole = Hole();
    auto picture = Engine::Renderer::Offscreen();
    ASSERT_NE(picture, nullptr);
    ui->DrawTo(*picture);
    // The brightness of the canvas point (y up) in the picture.
    const auto brightness = [&](Engine::Vector2 p) {
        SDL_Surface* s = picture->Surface();
        const int x = static_cast<int>(p.x);
        const int y = Engine::Renderer::kCanvasHeight - 1 - static_cast<int>(p.y);
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
        return (r + g + b) / 3;
    };
    // All on the dialog's parchment: beside the hole, in its margin, and in its very corner.
    const int dimmed = brightness({hole.x - 6.f, hole.Center().y});
    const int open = brightness({hole.x + 6.f, hole.Center().y});
    ASSERT_GT(open - dimmed, 60);
    for (const Engine::Vector2 corner :
         {Engine::Vector2{hole.x + 4.f, hole.y + 4.f}, Engine::Vector2{hole.XMax() - 4.f, hole.YMax() - 4.f}}) {
        EXPECT_NEAR(brightness(corner), dimmed, 12) << corner.x << ", " << corner.y;
    }
    // A control without rounding keeps square corners.
    Mask()->Show(screens->attr->Find("Background")->Transform(), {}, 0.f, 0.f, 1.f);
    Step();
    EXPECT_FLOAT_EQ(Mask()->DimCorners()->Radius(), 0.f);
}

TEST_F(UIGuideMaskTest, AWheelStepLooksLikeAFinishedScreen)
{
    if (!HasFont()) GTEST_SKIP() << "no CJK font";
    panel = OpenGuide(GuideType::Roulette);
    ASSERT_NE(panel, nullptr);
    TapAt(CenterOf(screens->entry->Transform()));
    ASSERT_TRUE(screens->wheelOpened);
    screens->wheelOpened();
    TapAt(CenterOf(screens->attr->Transform()));
    StepSeconds(0.4f);
    ASSERT_EQ(panel->CurStep(), 3);
    ExpectMatchesReference("GuidePanelWheelConfirm");
}

} // namespace
} // namespace Halvek::Testing
