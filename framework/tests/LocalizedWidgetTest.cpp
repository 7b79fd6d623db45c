/*
 * Drives LocalizedText and LocalizedImage through the localization service and checks what they
 * show. A widget gets its key from its own field or from its object's path, takes the content for
 * the current language when it wakes, and takes it again after a Change. Both fixtures launch the
 * service in their constructors, so it is ready before a test wakes a widget. Tests on a plain
 * harness cover path handling and the default text colour, which need no service.
 */
#include "framework/localization/LocalizedText.h"

#include "LocalizationFixture.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "framework/localization/LocalizationConverters.h"
#include "framework/localization/LocalizationTemplates.h"
#include "framework/localization/LocalizedImage.h"
#include "framework/localization/TransformPathCreator.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

using namespace Corvale::Framework::Runtime;

namespace {

const std::filesystem::path kContent = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "LocalizedWidgets";

// The service launched in ChineseSimplified over a dictionary that holds ChineseSimplified and English.
class LocalizedWidgets : public FrameworkTesting::LocalizationServiceTest {
protected:
    LocalizedWidgets() : LocalizationServiceTest(kContent)
    {
        // The base constructor has already built the service, so its fields can be set here. They
        // must be set before Launch, which steps frames until the launcher is done.
        loc->SupportLanguages = {Language::ChineseSimplified, Language::English};
        Launch();
    }

    // A widget made asleep, so it wakes with its fields set, as a template instance does.
    template <class T>
    T* Widget(Engine::GameObject* object, const std::function<void(T&)>& setUp = {})
    {
        // The object has to be inactive before AddComponent, or the widget would wake before setUp
        // has given it its key and sizes.
        object->SetActive(false);
        T* widget = object->AddComponent<T>();
        if (setUp) setUp(*widget);
        object->SetActive(true);
        return widget;
    }
};

} // namespace

// A root named Canvas (Environment) is left out of the key, while one named plain Canvas stays in
// it, as in Canvas/Label. The left-out root has no path of its own and gives an empty key.
TEST(LocalizationKey, PathWithoutTheEditingCanvasAndLeadingSlash)
{
    Engine::Testing::Harness harness;
    auto* editing = Engine::GameObject::Create("Canvas (Environment)");
    auto* title = Engine::GameObject::Create("Title", Engine::GameObject::Create("MainPanel", editing));
    EXPECT_EQ(GenerateLocalizationKey(*title), "MainPanel/Title");
    EXPECT_EQ(GenerateLocalizationKey(*editing), "");
    auto* plain = Engine::GameObject::Create("Label", Engine::GameObject::Create("Canvas"));
    EXPECT_EQ(GenerateLocalizationKey(*plain), "Canvas/Label");
}

// Neither widget is given a LocalizationKey, so both fall back on their path. The title's size
// goes 32, 24, 32: the English entry sets 24, and as ChineseSimplified has no entry, the size it
// woke with returns. The ChineseTraditional size of 40 must not show up, since the service is
// never changed to that language here.
TEST_F(LocalizedWidgets, TextAndImageTakeTheirKeyFromThePathAndFollowTheLanguage)
{
    auto* panel = Engine::GameObject::Create("MainPanel", Engine::GameObject::Create("Canvas (Environment)"));
    auto* text = Widget<LocalizedText>(Engine::GameObject::Create("Title", panel), [](LocalizedText& t) {
        t.fontSize = 32;
        t.LocalizationData = {{Language::English, true, 24}, {Language::ChineseTraditional, true, 40}};
    });
    auto* flagObject = Engine::GameObject::Create("Flag", panel);
    flagObject->AddComponent<Engine::Image>();
    auto* flag = Widget<LocalizedImage>(flagObject);
    EXPECT_EQ(text->GetLocalizationKey(), "MainPanel/Title");
    EXPECT_EQ(flag->GetLocalizationKey(), "MainPanel/Flag");
    EXPECT_EQ(text->GetContent(), "标题");
    EXPECT_EQ(flag->TargetImage()->SpriteName(), "Sprites/Flag_zh");

    Change(Language::English);
    EXPECT_EQ(text->text, "Title");
    EXPECT_EQ(text->fontSize, 24);
    EXPECT_EQ(flag->TargetImage()->SpriteName(), "Sprites/Flag_en");
    // GetContent is empty here although the English sprite is up, so SpriteName is what tells the
    // picture shown.
    EXPECT_EQ(flag->GetContent(), "");

    Change(Language::ChineseSimplified);
    EXPECT_EQ(text->text, "标题");
    EXPECT_EQ(text->fontSize, 32) << "the size it woke with comes back";

    // A destroyed widget leaves the service's list: the next change must not reach it.
    Engine::GameObject::Destroy(text->GetGameObject());
    // The frame lets the destroy complete, so the text is really gone when the language changes.
    harness.StepFrames(1);
    Change(Language::English);
    EXPECT_EQ(flag->TargetImage()->SpriteName(), "Sprites/Flag_en");
}

TEST_F(LocalizedWidgets, AMissingKeyShowsTheNoKeyTextAndADisabledWidgetKeepsItsText)
{
    struct Case {
        const char* key;
        bool enabled;
        const char* shown;
        bool warns;
    };
    // The rows separate the causes: an enabled widget with a missing key shows the NoKey text and
    // warns, a disabled one does neither with the same key, and a disabled one also ignores a key
    // that exists.
    const Case cases[] = {
        {"MainPanel/Nope", true, "<NoKey>MainPanel/Nope", true},
        {"MainPanel/Nope", false, "kept", false},
        {"MainPanel/Title", false, "kept", false},
    };
    for (const Case& c : cases) {
        // The first two rows use the same key, so a warning left over from the first would be
        // taken for one from the second.
        harness.Log().Clear();
        auto* text = Widget<LocalizedText>(Engine::GameObject::Create("Label"), [&](LocalizedText& t) {
            t.text = "kept";
            t.LocalizationKey = c.key;
            t.EnableText = c.enabled;
        });
        EXPECT_EQ(text->text, c.shown) << c.key << " " << c.enabled;
        EXPECT_EQ(harness.Log().Contains(Engine::LogLevel::Warning, "<NoKey>MainPanel/Nope"), c.warns) << c.key;
    }
}

TEST_F(LocalizedWidgets, TemplatesCarryLocalizedTextsThatLocalizeWhenInstantiated)
{
    RegisterLocalizationTemplateComponents();
    auto panel = Engine::UiTemplate::Load(kContent, "UI/Title.json");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ErrorCount(), 0);
    auto* prototype = panel->Prototype()->Find("Caption")->GetComponent<LocalizedText>();
    ASSERT_TRUE(prototype);
    EXPECT_EQ(prototype->text, "") << "the asleep prototype does not localize";

    // Instantiate wakes the copy, which then looks up its key, while the prototype stays asleep.
    // The change to English therefore reaches the caption, with size 22 from its localizationData,
    // and leaves the prototype's text empty.
    Engine::GameObject* instance = panel->Instantiate();
    auto* caption = instance->Find("Caption")->GetComponent<LocalizedText>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text, "开始旅程");
    EXPECT_EQ(caption->fontSize, 28);
    Change(Language::English);
    EXPECT_EQ(caption->text, "Begin the journey");
    EXPECT_EQ(caption->fontSize, 22);
    EXPECT_EQ(prototype->text, "");

    // Written from the prototype and not the instance, so the JSON should give back the key and
    // the sizes per language as they were loaded.
    const auto written = Engine::UiTemplate::ToJson(*panel->Prototype());
    const auto& component = written["children"][0]["components"][0];
    EXPECT_EQ(component["type"], "LocalizedText");
    EXPECT_EQ(component["localizationKey"], "TitlePanel/Caption");
    EXPECT_EQ(component["localizationData"][0]["language"], "English");
    EXPECT_EQ(component["localizationData"][0]["fontSize"], 22);

    harness.Log().Clear();
    int errors = 0;
    // An unknown language name counts as one error and is logged; the build does not throw.
    Engine::UiTemplate::Build(
        {{"name", "Bad"}, {"components", {{{"type", "LocalizedText"}, {"localizationData", {{{"language", "Klingon"}}}}}}}},
        nullptr, "bad", &errors);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(harness.Log().Contains("is not a language name"));
}

TEST_F(LocalizedWidgets, ConvertersSwapAPlainTextAndKeepItsLook)
{
    auto* object = Engine::GameObject::Create("Hint", Engine::GameObject::Create("Canvas (Environment)"));
    // With no Text or Image on the object there is nothing to swap, and both converters give an
    // empty result.
    EXPECT_FALSE(ConvertToLocalizedText::Convert(*object));
    EXPECT_FALSE(ConvertToLocalizedImage::Convert(*object));
    auto* plain = object->AddComponent<Engine::Text>();
    plain->text = "提示";
    plain->fontSize = 26;
    plain->alignment = Engine::TextAnchor::LowerRight;
    plain->raycastTarget = false;
    LocalizedText* localized = ConvertToLocalizedText::Convert(*object);
    ASSERT_TRUE(localized);
    // The frame lets the removal of the old Text complete before its absence is checked.
    harness.StepFrames(1);
    EXPECT_FALSE(object->GetComponent<Engine::Text>());
    EXPECT_EQ(localized->LocalizationKey, "Hint");
    EXPECT_EQ(localized->fontSize, 26);
    EXPECT_EQ(localized->OriginalTextData().FontSize, 26);
    EXPECT_EQ(localized->alignment, Engine::TextAnchor::LowerRight);
    EXPECT_FALSE(localized->raycastTarget);

    // Set again so that the way back has a known text to carry, whatever localizing has put there.
    localized->text = "提示";
    EXPECT_TRUE(ConvertToLocalizedText::AntiConvert(*object));
    harness.StepFrames(1);
    EXPECT_FALSE(object->GetComponent<LocalizedText>());
    ASSERT_TRUE(object->GetComponent<Engine::Text>());
    EXPECT_EQ(object->GetComponent<Engine::Text>()->text, "提示");
    EXPECT_EQ(object->GetComponent<Engine::Text>()->fontSize, 26);
}

// Neither template names a colour, and the results are compared with each other and not with a
// fixed value, so the test holds whatever the default of a plain Text is. Both builds report into
// the same errors variable.
TEST(LocalizedTextLook, ATemplateTextWithoutAColourIsDrawnAsAPlainTextIs)
{
    Engine::Testing::Harness harness;
    RegisterLocalizationTemplateComponents();
    int errors = 0;
    Engine::GameObject* plain =
        Engine::UiTemplate::Build({{"name", "Plain"}, {"components", {{{"type", "Text"}}}}}, nullptr, "plain", &errors);
    Engine::GameObject* localized = Engine::UiTemplate::Build(
        {{"name", "Localized"}, {"components", {{{"type", "LocalizedText"}, {"localizationKey", "Localized"}}}}}, nullptr,
        "localized", &errors);
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(plain && localized);
    EXPECT_EQ(localized->GetComponent<LocalizedText>()->color, plain->GetComponent<Engine::Text>()->color);
}

TEST(TransformPathCreator, CreatesOnlyTheMissingStepsOfABackslashPath)
{
    Engine::Testing::Harness harness;
    auto* tool = Engine::GameObject::Create("Tool")->AddComponent<TransformPathCreator>();
    EXPECT_EQ(tool->Prefix, "Assets\\");
    // With a null parent the path starts under the tool's own object, here Tool.
    Engine::GameObject* leaf = tool->CreateTransform(nullptr, "Localization\\Sprites\\Flag");
    EXPECT_EQ(leaf->Path(), "/Tool/Localization/Sprites/Flag");
    // The doubled and the trailing backslash give empty steps, which are skipped. The three named
    // steps exist by now, so the same leaf comes back and Tool still has a single child.
    Engine::GameObject* again = tool->CreateTransform(nullptr, "Localization\\Sprites\\\\Flag\\");
    EXPECT_EQ(again, leaf);
    EXPECT_EQ(tool->GetGameObject()->ChildCount(), 1u);
    auto* other = Engine::GameObject::Create("Other");
    EXPECT_EQ(tool->CreateTransform(other, "Sprites")->Path(), "/Other/Sprites");
}

namespace {

// The service over the game's own content, with English allowed so that a change has somewhere to go
// (the default pack has no English dictionary).
class ShippedLocalizedWidgets : public FrameworkTesting::LocalizationServiceTest {
protected:
    ShippedLocalizedWidgets() : LocalizationServiceTest(HALVEK_CONTENT_DIR)
    {
        loc->SupportLanguages = {Language::ChineseSimplified, Language::English};
        Launch();
    }
};

} // namespace

TEST_F(ShippedLocalizedWidgets, TheStageSummaryShowsTheSceneDictionaryAndFollowsALanguageChange)
{
    RegisterLocalizationTemplateComponents();
    auto panel = Engine::UiTemplate::Load(HALVEK_CONTENT_DIR, "UI/StageSumPanel.json");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ErrorCount(), 0);
    // What the template itself carries is only what an editor shows: the instance takes the dictionary's text.
    for (const char* child : {"Rim/RewardTitle", "TitleIcon/TitleInfo"}) {
        auto* prototype = panel->Prototype()->Find(child)->GetComponent<LocalizedText>();
        ASSERT_TRUE(prototype) << child;
        // A marker that is not the expected text: an instance that merely copied the prototype
        // would show it and fail the checks below.
        prototype->text = "authored";
    }
    Engine::GameObject* instance = panel->Instantiate();
    auto* reward = instance->Find("Rim/RewardTitle")->GetComponent<LocalizedText>();
    auto* title = instance->Find("TitleIcon/TitleInfo")->GetComponent<LocalizedText>();
    EXPECT_EQ(reward->GetLocalizationKey(), "StageSumPanel/Rim/RewardTitle");
    EXPECT_EQ(reward->text, "此番所得");
    EXPECT_EQ(title->text, "一程小结");

    Change(Language::English);
    // English is allowed but has no dictionary in this pack, so both texts turn into the NoKey
    // form. Going back has to bring the real text again.
    EXPECT_EQ(reward->text, "<NoKey>StageSumPanel/Rim/RewardTitle");
    EXPECT_EQ(title->text, "<NoKey>StageSumPanel/TitleIcon/TitleInfo");
    Change(Language::ChineseSimplified);
    EXPECT_EQ(reward->text, "此番所得");
}
