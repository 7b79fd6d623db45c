/*
 * Exercises the small UI components, the widget templates and the placeholder and field markers.
 * The message relay runs on the framework fixture because it sends through the form manager; the
 * other tests use a bare engine harness. They build objects in code or from a JSON template, step
 * frames where a component or a destruction needs one, and then read back state, log text or
 * colours.
 */
#include "FrameworkFixture.h"

#include "engine/core/Format.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ui/SendMsgHelp.h"
#include "framework/ui/UIField.h"
#include "framework/ui/UIPlaceholder.h"
#include "framework/ui/UIRoot.h"
#include "framework/ui/Utility.h"
#include "framework/ui/widgets/BuGuiZe.h"
#include "framework/ui/widgets/DestroySelf.h"
#include "framework/ui/widgets/Disslove.h"
#include "framework/ui/widgets/FillGradient.h"
#include "framework/ui/widgets/HideSelf.h"
#include "framework/ui/widgets/HideSelfGo.h"
#include "framework/ui/widgets/RelativePosForAnimation.h"
#include "framework/ui/widgets/TestDebug.h"
#include "framework/ui/widgets/WidgetTemplates.h"

#include <SDL.h>

using namespace FrameworkTest;
using Corvale::Framework::Runtime::Utility;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
namespace Markers = Corvale::Framework::Runtime::UI;
using namespace Halvek::UI;

namespace {

// A concrete root component to attach to an object. The last test also uses its type to check the
// name a placeholder records.
class Card final : public Engine::ComponentOf<Card, UIRoot> {
public:
    void InitComponent() override
    {
        ++inits;
        UIRoot::InitComponent();
    }
    int inits = 0;
};

// A bare headless app with the UI's event system, for the widgets that need no framework.
class Widgets : public ::testing::Test {
protected:
    Widgets() : harness(), ui(harness.GetApp()) {}
    // Declared before ui, because members are built in declaration order and ui takes the app from
    // the harness. Destruction runs the other way, so ui goes first.
    Engine::Testing::Harness harness;
    Engine::UiSystem ui;
};

// Builds a sprite in memory from ARGB pixels given row by row. The running index needs no pitch,
// as rows of 32-bit pixels have no padding. SDL clears a new surface to zero, so an empty list
// gives a fully transparent picture.
std::shared_ptr<const Engine::Sprite> MakeSprite(int w, int h, std::initializer_list<Uint32> pixels)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    int i = 0;
    for (Uint32 p : pixels) px[i++] = p;
    return std::make_shared<Engine::Sprite>("test/widget", s);
}

} // namespace

class WidgetBus : public FrameworkFixture {};

TEST_F(WidgetBus, SendMsgHelpSendsTheKeyWithoutArgument)
{
    std::vector<std::string> got;
    UI().RegisterUIMessageReceiver("PanelAShow", MessageReceiver::Of(&got, "r", [&](const std::any& a) {
                                       got.push_back(a.has_value() ? "value" : "none");
                                   }));
    auto* relay = Engine::GameObject::Create("Anim")->AddComponent<SendMsgHelp>();
    relay->SendMessageHelp("PanelAShow");
    relay->SendMessageHelp("NobodyListens");
    // A single entry covers both calls: the first message arrived once with an empty argument, and
    // the key without a receiver added nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"none"}));
}

TEST_F(Widgets, UIRootInitialisesAndDestroysItsObjectOnce)
{
    Engine::GameObject* o = Engine::GameObject::Create("Card");
    auto* card = o->AddComponent<Card>();
    EXPECT_FALSE(card->IsInited());
    card->InitComponent();
    EXPECT_TRUE(card->IsInited());
    // The reference does not keep the object alive, so it can tell afterwards whether the object
    // is gone.
    Engine::Ref<Engine::GameObject> ref(o);
    card->DestroySelf();
    card->DestroySelf(); // already on its way: nothing more
    EXPECT_TRUE(card->IsDestroy());
    // The destruction is completed in the stepped frame. Until then the component can still be
    // called, as the second DestroySelf and IsDestroy do above.
    harness.StepFrames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(Widgets, HideSelfCallsByConditionAndSelection)
{
    Engine::GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Engine::GameObject* popup = UiTest::MakeBox("Popup", canvas, {300.f, 300.f}, {400.f, 400.f});
    UiTest::MakeImage("Inner", popup, {200.f, 200.f}, {100.f, 100.f})->GetGameObject()->AddComponent<Engine::Button>();
    UiTest::MakeImage("Elsewhere", canvas, {800.f, 1500.f}, {100.f, 100.f})->GetGameObject()->AddComponent<Engine::Button>();
    auto* hide = popup->AddComponent<HideSelf>();
    int calls = 0;
    hide->OnClick = [&] { ++calls; };

    // Popup is centred on 300, 300 and spans 100 to 500 on both axes. Inner lies 200 in from its
    // corner, which puts its centre at 300, 300 too. The other two points are outside the popup,
    // one on a button and one on no box made here.
    const Engine::Vector2 inner{300.f, 300.f}, elsewhere{800.f, 1500.f}, empty{900.f, 200.f};
    struct Case {
        HideConditionType condition;
        Engine::Vector2 at;
        bool called;
    };
    // Each condition is tried on a button outside the popup, a button inside it and a spot with
    // neither. WithoutBtn ignores presses on either button, WithoutSelf ignores presses inside the
    // popup, and None ignores nothing.
    const Case cases[] = {
        {HideConditionType::WithoutBtn, elsewhere, false},
        {HideConditionType::WithoutBtn, inner, false},
        {HideConditionType::WithoutBtn, empty, true},
        {HideConditionType::None, elsewhere, true},
        {HideConditionType::None, inner, true},
        {HideConditionType::None, empty, true},
        {HideConditionType::WithoutSelf, elsewhere, true},
        {HideConditionType::WithoutSelf, inner, false},
        {HideConditionType::WithoutSelf, empty, true},
    };
    for (const Case& c : cases) {
        hide->CurConditionType = c.condition;
        calls = 0;
        ui.Events().PointerDown(c.at);
        harness.StepFrames(1);
        ui.Events().PointerUp(c.at);
        harness.StepFrames(2); // no press: no call
        // Three frames have run since the press, so a callback repeated on a later frame would
        // push the count past 1.
        EXPECT_EQ(calls, c.called ? 1 : 0) << static_cast<int>(c.condition) << " at " << c.at.x << "," << c.at.y;
    }
}

TEST_F(Widgets, AnimationRelaysHideAndDestroyTheirObject)
{
    Engine::GameObject* shown = Engine::GameObject::Create("Shown");
    // Hiding shows at once, whereas the destruction below is checked only after a frame.
    shown->AddComponent<HideSelfGo>()->Hide();
    EXPECT_FALSE(shown->ActiveSelf());
    Engine::Ref<Engine::GameObject> doomed(Engine::GameObject::Create("Doomed"));
    doomed.Get()->AddComponent<DestroySelf>()->StartDestroySelf();
    harness.StepFrames(1);
    EXPECT_EQ(doomed.Get(), nullptr);
}

TEST_F(Widgets, FillGradientBlendsBottomToTopUnclamped)
{
    FillGradient gradient;
    gradient.LeftColor = {1.f, 0.f, 0.f, 1.f};   // top
    gradient.RightColor = {0.f, 0.f, 1.f, 0.5f}; // bottom
    const Engine::Rect rect{-50.f, -20.f, 100.f, 40.f};
    struct Case {
        GradientStyle style;
        float offset;
        Engine::Vector2 local;
        int index;
        Engine::Color expected;
    };
    // For Rect and Fit the height in the rect gives t, 0 at y = -20 and 1 at y = 20, plus the
    // offset; the colour is bottom + t * (top - bottom). At the top with offset 0.5, t is 1.5: red
    // 1.5, blue 1 - 1.5 = -0.5, alpha 0.5 + 0.75 = 1.25. In the Split rows the height contradicts
    // the expected colour, which shows that the vertex index decides there.
    const Case cases[] = {
        {GradientStyle::Rect, 0.f, {0.f, 20.f}, 0, {1.f, 0.f, 0.f, 1.f}},       // top edge
        {GradientStyle::Rect, 0.f, {0.f, -20.f}, 0, {0.f, 0.f, 1.f, 0.5f}},     // bottom edge
        {GradientStyle::Fit, 0.f, {0.f, 0.f}, 0, {0.5f, 0.f, 0.5f, 0.75f}},     // middle
        {GradientStyle::Rect, 0.5f, {0.f, 20.f}, 0, {1.5f, 0.f, -0.5f, 1.25f}}, // t = 1.5, past the top
        {GradientStyle::Split, 0.f, {0.f, -20.f}, 1, {1.f, 0.f, 0.f, 1.f}},     // top-right corner of its quad
        {GradientStyle::Split, 0.f, {0.f, 20.f}, 6, {0.f, 0.f, 1.f, 0.5f}},     // bottom-right of the second quad
    };
    for (const Case& c : cases) {
        gradient.m_GradientStyle = c.style;
        gradient.m_Offset1 = c.offset;
        // Made afresh for each case, because ModifyVertex writes its result into this colour.
        Engine::Color color{1.f, 1.f, 1.f, 1.f};
        gradient.ModifyVertex(rect, c.local, c.index, color);
        EXPECT_NEAR(color.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(color.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(color.a, c.expected.a, 1e-5f);
    }
    // The components go in crosswise: y lands in m_Offset1 and x in m_Offset2, and offset2() gives
    // that 3 back as x.
    gradient.SetOffset2({3.f, 0.25f});
    EXPECT_EQ(gradient.m_Offset1, 0.25f);
    EXPECT_EQ(gradient.m_Offset2, 3.f);
    EXPECT_EQ(gradient.offset2().x, 3.f);
}

TEST_F(Widgets, BuGuiZeHitsOnlyPixelsMoreOpaqueThanTheThreshold)
{
    // A 2 x 1 picture: opaque on the left, alpha 128/255 on the right; the image is 200 x 100 at (540, 960).
    Engine::GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Engine::Image* image = UiTest::MakeImage("Picture", canvas, {540.f, 960.f}, {200.f, 100.f});
    image->SetSprite(MakeSprite(2, 1, {0xFFFFFFFFu, 0x80FFFFFFu}));
    auto* filter = image->GetGameObject()->AddComponent<BuGuiZe>();
    harness.StepFrames(1);
    filter->alpahThreshold = 128.f / 255.f;
    // The image spans x = 440 to 640, 100 for each pixel. 460 maps to 0.2, the opaque left pixel,
    // and 620 to 1.8, the right one. 640 maps to 2.0, one past the last index, so the lookup has
    // to be held to the last pixel.
    EXPECT_TRUE(filter->IsRaycastLocationValid({460.f, 960.f}));
    EXPECT_FALSE(filter->IsRaycastLocationValid({620.f, 960.f}));  // exactly the threshold: no hit
    EXPECT_FALSE(filter->IsRaycastLocationValid({640.f, 1010.f})); // the far corner reads the last pixel
    // 0.5 lies just below 128/255, about 0.502, so the same pixel now counts as a hit.
    filter->alpahThreshold = 0.5f;
    EXPECT_TRUE(filter->IsRaycastLocationValid({620.f, 960.f}));
    // The engine's raycast asks the filter.
    EXPECT_TRUE(image->Raycast({620.f, 960.f}));
    filter->alpahThreshold = 0.9f;
    EXPECT_FALSE(image->Raycast({620.f, 960.f}));

    // Nine-sliced: borders keep their pixels, the middle stretches (10 x 10 sprite, borders 2, rect 100 x 100).
    auto sliced = MakeSprite(10, 10, {});
    image->SetSprite(sliced);
    image->SetType(Engine::Image::Type::Sliced);
    image->GetGameObject()->Transform()->SetSizeDelta({100.f, 100.f});
    image->border = {2.f, 2.f, 2.f, 2.f};
    ASSERT_FALSE(filter->IsRaycastLocationValid({540.f, 960.f})); // refreshes the sprite; all clear
    struct Case {
        float at, expected;
    };
    // 1 lies in the near border and stays 1. 99 is 1 from the far edge, so it maps to 10 - 1 = 9.
    // 50 is in the middle, where 96 units cover 6 pixels: 2 + 48 * 6 / 96 = 5.
    for (const Case c : {Case{1.f, 1.f}, Case{99.f, 9.f}, Case{50.f, 5.f}}) {
        EXPECT_NEAR(filter->TexturePoint({c.at, c.at}).x, c.expected, 1e-4f) << c.at;
        EXPECT_NEAR(filter->TexturePoint({c.at, c.at}).y, c.expected, 1e-4f) << c.at;
    }

    // No readable pixels: logged, no hit.
    image->SetSprite(std::shared_ptr<const Engine::Sprite>());
    EXPECT_FALSE(filter->IsRaycastLocationValid({540.f, 960.f}));
    EXPECT_TRUE(harness.Log().Contains("请检查图片设置是不是已经勾选: Advanced/Read/Write Enabled'"));
}

TEST_F(Widgets, RelativePositionDissolveAndDebugFollowTheirValues)
{
    Engine::GameObject* canvas = UiTest::MakeCanvas("Canvas");
    Engine::Image* image = UiTest::MakeImage("Moving", canvas, {100.f, 200.f}, {50.f, 40.f});
    auto* relative = image->GetGameObject()->AddComponent<RelativePosForAnimation>();
    auto* dissolve = image->GetGameObject()->AddComponent<Disslove>();
    image->GetGameObject()->AddComponent<TestDebug>();
    harness.StepFrames(1);
    EXPECT_TRUE(harness.Log().Contains("Width : 50\nHeight : 40"));
    // The log holds the local position, which differs from the anchored one given to MakeImage, so
    // the expected text is built from the transform.
    const Engine::Vector2 local = image->GetGameObject()->Transform()->LocalPosition();
    EXPECT_TRUE(harness.Log().Contains(Engine::Format("Position : {0}_{1}", local.x, local.y)));
    EXPECT_EQ(image->GetColor().a, 0.f); // the dissolve's alpha starts at 0

    image->GetGameObject()->Transform()->SetAnchoredPosition({1.f, 1.f});
    harness.StepFrames(1);
    EXPECT_EQ(image->GetGameObject()->Transform()->AnchoredPosition().x, 1.f); // zero offset: left alone
    relative->Positon = {10.f, -5.f};
    dissolve->Alpha = 0.75f;
    dissolve->disslove = 0.3f;
    harness.StepFrames(1);
    // The offset is added to the position the image started with, not to the one set since: 100 +
    // 10 = 110 and 200 - 5 = 195, where 1 + 10 would give 11.
    EXPECT_EQ(image->GetGameObject()->Transform()->AnchoredPosition().x, 110.f);
    EXPECT_EQ(image->GetGameObject()->Transform()->AnchoredPosition().y, 195.f);
    // Alpha reaches the image's colour and disslove comes out of Range(); different values show
    // that the two are not mixed up.
    EXPECT_EQ(image->GetColor().a, 0.75f);
    EXPECT_EQ(dissolve->Range(), 0.3f);
}

TEST_F(Widgets, TemplatesCarryTheWidgetsAndMarkers)
{
    // Has to come before the template is read, so that the type names in the JSON can be matched
    // to components.
    RegisterWidgetTemplates();
    const nlohmann::json json = nlohmann::json::parse(R"({
      "name": "Tip", "components": [
        {"type": "HideSelf", "CurConditionType": "WithoutSelf"},
        {"type": "BuGuiZe", "alpahThreshold": 0.25},
        {"type": "FillGradient", "LeftColor": "#FF0000FF", "m_GradientStyle": "Split", "m_Offset1": 0.5},
        {"type": "UIGroupPlaceholder", "m_RuntimeUIGroupType": "ItemGroup", "m_Prefab": true},
        {"type": "SendMsgHelp"}
      ]})");
    std::unique_ptr<Engine::UiTemplate> tpl = Engine::UiTemplate::FromJson(json, "Tip");
    ASSERT_NE(tpl, nullptr);
    Engine::GameObject* tip = tpl->Instantiate();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetComponent<HideSelf>()->CurConditionType, HideConditionType::WithoutSelf);
    EXPECT_EQ(tip->GetComponent<BuGuiZe>()->alpahThreshold, 0.25f);
    EXPECT_EQ(tip->GetComponent<FillGradient>()->m_GradientStyle, GradientStyle::Split);
    EXPECT_EQ(tip->GetComponent<FillGradient>()->LeftColor.g, 0.f);
    auto* placeholder = tip->GetComponent<Markers::UIGroupPlaceholder>();
    ASSERT_NE(placeholder, nullptr);
    // The JSON sets both a group type and m_Prefab. The untouched form placeholder in the next
    // test answers false.
    EXPECT_TRUE(placeholder->NeedShow());
    EXPECT_EQ(placeholder->RuntimeUiGroupType(), "ItemGroup");
    EXPECT_EQ(placeholder->BaseType(), "Corvale.Framework.Runtime.HotFix.UI.UIGroupBase");
    EXPECT_NE(tip->GetComponent<SendMsgHelp>(), nullptr);
}

TEST_F(Widgets, PathsAndFieldMarkers)
{
    Engine::GameObject* root = Engine::GameObject::Create("Canvas");
    Engine::GameObject* env = Engine::GameObject::Create("Canvas (Environment)", root);
    Engine::GameObject* title = Engine::GameObject::Create("Title", env);
    EXPECT_EQ(Utility::Path::GetPath(nullptr), "");
    EXPECT_EQ(Utility::Path::GetPath(root), "/Canvas");
    EXPECT_EQ(Utility::Path::GetPath(title), "/Canvas/Canvas (Environment)/Title");
    // Drops the environment segment and the leading slash. If that segment is the root, as for
    // Item below, only the rest of the path remains.
    EXPECT_EQ(Utility::Path::GetPathWithoutCanvasEnvironment(title), "Canvas/Title");
    Engine::GameObject* top = Engine::GameObject::Create("Canvas (Environment)");
    EXPECT_EQ(Utility::Path::GetPathWithoutCanvasEnvironment(Engine::GameObject::Create("Item", top)), "Item");

    auto* field = env->AddComponent<Markers::UIField>();
    title->AddComponent<Engine::Image>();
    Engine::GameObject::Create("Hidden", title)->SetActive(false);
    EXPECT_EQ(field->GetList().size(), 2u); // its rect transform and itself
    // The choices leave out the marker itself, so two listed components give one choice, and
    // ignoring the rect transform leaves none.
    const auto choices = field->GetComponentsList();
    ASSERT_EQ(choices.size(), 1u);
    // A match from rfind at position 0 can only be a prefix. The label's path starts at the
    // marker's own object, without the /Canvas above it.
    EXPECT_EQ(choices[0].label.rfind("/Canvas (Environment) ", 0), 0u) << choices[0].label;
    field->IgnoreRectTransform = true;
    EXPECT_TRUE(field->GetComponentsList().empty());

    auto* deep = title->AddComponent<Markers::UIInChildrenField>();
    EXPECT_EQ(deep->GetList().size(), 4u); // title's transform, image, marker; the hidden child's transform
    // The four found less the marker itself; the inactive child's transform still counts.
    EXPECT_EQ(deep->GetComponentsList().size(), 3u);

    Markers::UIFormBasePlaceholder a, b;
    EXPECT_NE(a.Guid(), b.Guid());
    // The usual text form of a GUID: 32 hex digits and 4 hyphens.
    EXPECT_EQ(a.Guid().size(), 36u);
    EXPECT_FALSE(a.NeedShow());
    a.SetRuntimeUIGroupType(typeid(Card));
    // Card sits in an unnamed namespace, so its typeid name holds more than the class name and has
    // to be cut down to it.
    EXPECT_EQ(a.RuntimeUiGroupType(), "Card");
}
