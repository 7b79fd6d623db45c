/*
 * Tests the text service from language choice at launch, through dictionary parsing and lookup, to
 * a language change while running, together with the unescape, locale and authoring helpers beside
 * it. The fixture tests call Launch() before they use the service, and read results from its
 * lookups, the stored preference and the harness log. Parsing adds pairs one by one and is not
 * undone on failure, so a false result can still leave new keys behind. Lookups do not fail: a
 * missing key comes back as marked text.
 */
#include "framework/localization/LocalizationComponent.h"

#include "FrameworkTestSupport.h"
#include "LocalizationFixture.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "framework/localization/LocalizationXml.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Corvale::Framework::Runtime;

namespace {

class LocalizedLabel final : public ILocalizedCom {
public:
    explicit LocalizedLabel(LocalizationComponent& loc, std::string key) : loc_(loc), key_(std::move(key)) {}
    bool EnableLocalization() const override { return true; }
    std::string GetLocalizationKey() const override { return key_; }
    std::string GetContent() const override { return text; }
    void DoLocalize() override { text = loc_.GS(key_); }
    std::string text;

private:
    LocalizationComponent& loc_;
    std::string key_;
};

// The service over the game's content.
class LocalizationFixture : public FrameworkTesting::LocalizationServiceTest {
protected:
    LocalizationFixture() : LocalizationServiceTest(HALVEK_CONTENT_DIR) {}
};

} // namespace

TEST_F(LocalizationFixture, FirstLaunchTakesTheDeviceLanguageAndLoadsTheScriptDictionary)
{
    Launch();
    EXPECT_EQ(loc->Language(), Language::ChineseSimplified);
    // The language taken from the device is stored at once, so the next launch finds a preference.
    EXPECT_EQ(prefs.GetString("Setting.Language"), "ChineseSimplified");
    EXPECT_TRUE(harness.Log().Contains("Init language settings complete, current language is 'ChineseSimplified'."));
    EXPECT_EQ(loc->GS("Common/Confirm"), "确定");
    // The argument is formatted into the dictionary's text.
    EXPECT_EQ(loc->GS("Journey/DistanceLeft", 120), "距离终点还有：120里");
    EXPECT_EQ(loc->GS("Health/Notice"), "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。");
    // A missing key returns the marker and the key, so the gap is visible on screen, and it logs
    // the same text as a warning. Arguments are ignored in that case, as the last check shows.
    EXPECT_EQ(loc->GS("Nope"), "<NoKey>Nope");
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "<NoKey>Nope"));
    EXPECT_EQ(loc->GS("Nope", 3), "<NoKey>Nope");
}

TEST_F(LocalizationFixture, StoredLanguagesAndFallbacks)
{
    struct Case {
        const char* stored; // null: no preference
        Language device;
        bool useSystem;
        Language expected;
    };
    // The supported languages limit only what is taken from the device. Japanese is not among
    // them, so the default is used, while a stored Korean is kept although it is not listed
    // either. Stored text that names no language counts as no choice.
    const Case cases[] = {
        {"Unreadable", Language::ChineseSimplified, true, Language::ChineseSimplified},
        {nullptr, Language::Japanese, true, Language::ChineseSimplified}, // device not supported
        {nullptr, Language::English, false, Language::ChineseSimplified}, // system language off
        {nullptr, Language::English, true, Language::English},
        {"Korean", Language::English, true, Language::Korean}, // a stored one stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Each launch stores its language, so without this a case would start from the result of
        // the one before.
        prefs.DeleteAll();
        if (c.stored) prefs.SetString("Setting.Language", c.stored);
        // The device language and both options are read during launch, so they have to be set
        // before it.
        LocalizationComponent::OverrideSystemLanguage(c.device);
        loc->UseSystemLanguageForFirstLaunch = c.useSystem;
        loc->SupportLanguages = {Language::ChineseSimplified, Language::English};
        Launch();
        EXPECT_EQ(loc->Language(), c.expected);
        // Holds for each case, so an unreadable or absent preference is replaced by the language
        // in use.
        EXPECT_EQ(prefs.GetString("Setting.Language"), LanguageName(c.expected));
    }
}

TEST_F(LocalizationFixture, DictionaryParsingStopsAtADuplicateAndUnescapes)
{
    Launch();
    // A key already loaded from another dictionary, or repeated inside this one, stops this dictionary
    // at that key: the keys before it stay, the first text of the key stays, nothing after it is read.
    struct Case {
        const char* what;
        std::string text;
        const char* key;
        const char* keptText;
        std::vector<std::string> added;
        std::vector<std::string> notRead;
    };
    // All cases share one service, so keys added by one are still loaded for the next and the
    // names must not overlap. In the first, a and b go in, Common/Confirm stops the parse, and
    // neither c nor the later English dictionary with e is reached. In the second, r1 and r2 go
    // in, and the repeated r1 stops the parse before r3.
    const Case cases[] = {
        {"already loaded",
         R"(<Dictionaries><Dictionary Language="ChineseSimplified">
            <String Key="a" Value="1"/><String Key="b" Value="2"/><String Key="Common/Confirm" Value="x"/><String Key="c" Value="3"/>
            </Dictionary><Dictionary Language="English"><String Key="e" Value="E"/></Dictionary></Dictionaries>)",
         "Common/Confirm",
         "确定",
         {"a", "b"},
         {"c", "e"}},
        {"repeated inside",
         R"(<Dictionaries><Dictionary Language="ChineseSimplified">
            <String Key="r1" Value="first"/><String Key="r2" Value="2"/><String Key="r1" Value="again"/><String Key="r3" Value="3"/>
            </Dictionary></Dictionaries>)",
         "r1",
         "first",
         {"r1", "r2"},
         {"r3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the warning found below comes from this case.
        harness.Log().Clear();
        // The result is false even though some pairs were added.
        EXPECT_FALSE(loc->ParseDictionary(c.text));
        for (const std::string& key : c.added) EXPECT_TRUE(loc->HasRawString(key)) << key;
        for (const std::string& key : c.notRead) EXPECT_FALSE(loc->HasRawString(key)) << key;
        EXPECT_EQ(loc->GS(c.key), c.keptText);
        EXPECT_TRUE(harness.Log().Contains(
            Engine::LogLevel::Warning,
            Engine::Format("Can not add raw string with key '{0}' which may be invalid or duplicate.", c.key)));
    }

    // A dictionary that names no language is not loaded, so z stays unknown.
    EXPECT_FALSE(loc->ParseDictionary("<Dictionaries><Dictionary><String Key=\"z\" Value=\"1\"/></Dictionary></Dictionaries>"));
    EXPECT_FALSE(loc->ParseDictionary("<Dictionaries><broken"));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "Can not parse dictionary"));
    EXPECT_FALSE(loc->HasRawString("z"));

    // An unescape error keeps the pairs before it.
    EXPECT_FALSE(loc->ParseDictionary(R"(<Dictionaries><Dictionary Language="ChineseSimplified">
        <String Key="k1" Value="ok"/><String Key="k2" Value="bad \q"/><String Key="k3" Value="x"/></Dictionary></Dictionaries>)"));
    EXPECT_TRUE(loc->HasRawString("k1"));
    EXPECT_FALSE(loc->HasRawString("k2"));
    // An empty key is refused with an error, where a duplicate gives a warning.
    EXPECT_FALSE(loc->AddRawString("", "v"));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "Key is invalid."));
}

TEST(RegexUnescape, EscapeRules)
{
    const std::pair<const char*, const char*> good[] = {
        {R"(a\nb)", "a\nb"},       {R"(\t\r\f\v\a\b\e)", "\t\r\f\v\a\b\x1B"},
        {R"(\\)", "\\"},           {R"(\x41\u4E2D)", "A中"},
        {R"(\cA\cz)", "\x01\x1A"}, {R"(\101)", "A"},
        {R"(\.\"\[)", ".\"["},
    };
    for (const auto& [in, out] : good) EXPECT_EQ(RegexUnescape(in), std::string(out)) << in;
    // Checked by size because the second character is a zero, which would end a C string in the
    // table above.
    EXPECT_EQ(RegexUnescape(R"(\101\0)")->size(), 2u);
    // In turn: a letter with no meaning, one hex digit of two, two of four, a backslash with
    // nothing after it, a digit that is not octal, and a control escape without a letter.
    for (const char* bad : {R"(\q)", R"(\x4)", R"(\u12)", "end\\", R"(\8)", R"(\c1)"}) {
        std::string error;
        EXPECT_FALSE(RegexUnescape(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(LocalizationFixture, ChangeLanguageRelocalizesWidgetsRunsFlowTasksAndAlwaysFinishes)
{
    Launch();
    int finished = 0;
    auto same = loc->ChangeLanguage(Language::ChineseSimplified, [&] { ++finished; });
    // No frame has been stepped, so the callback ran inside the call. A change that is not needed
    // and one that is refused still report that they have finished, and a caller waiting on the
    // callback does not hang.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "当前已是该语言"));
    auto unsupported = loc->ChangeLanguage(Language::French, [&] { ++finished; });
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(
        harness.Log().Contains(Engine::LogLevel::Error, "当前并不支持该语言，若要支持，将语言加入SupportLanguages List中"));

    // Without this, English would be refused in the same way as French above.
    loc->SupportLanguages.push_back(Language::English);
    LocalizedLabel label(*loc, "Common/Confirm");
    auto* owner = Engine::GameObject::Create("Gone");
    LocalizedLabel gone(*loc, "Common/Cancel");
    loc->RegisterLocalizedCom(&label);
    // Registered with an owner, which is destroyed next. The label itself stays alive, so a call
    // it should not get would show up in its text.
    loc->RegisterLocalizedCom(&gone, owner);
    Engine::GameObject::Destroy(owner);
    // Lets the destruction of the owner take effect before the language changes.
    harness.StepFrames(1);
    std::vector<std::string> order;
    loc->RegisterChangeLanguageFlowTask([&]() -> Engine::Task<> {
        order.push_back("task");
        co_return;
    });
    loc->RegisterOnLanguageChangedCallback([&](Language l) { order.push_back(std::string(LanguageName(l))); });
    auto change = loc->ChangeLanguage(Language::English, [&] { order.push_back("finish"); });
    // A real change runs over frames, so it is stepped until the task is done.
    ASSERT_TRUE(harness.StepUntil([&] { return change.IsDone(); }, 10));
    EXPECT_EQ(prefs.GetString("Setting.Language"), "English");
    EXPECT_EQ(label.text, "<NoKey>Common/Confirm"); // the default pack has no English dictionary
    EXPECT_TRUE(gone.text.empty());
    // The flow task runs first, then the change callback with the new language, and the caller's
    // own callback last. The missing dictionary does not break this chain.
    EXPECT_EQ(order, (std::vector<std::string>{"task", "English", "finish"}));
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Warning, "未配置本地化数据"));
}

TEST(LocalizationComponentStatics, LabelsAndLocales)
{
    Engine::LogCapture log;
    EXPECT_EQ(LocalizationComponent::GetLanguageLabel(Language::ChineseSimplified), "简体中文");
    EXPECT_EQ(LocalizationComponent::GetLanguageLabel(Language::ChineseTraditional), "繁體中文");
    EXPECT_EQ(LocalizationComponent::GetLanguageLabel(Language::English), "English");
    EXPECT_EQ(LocalizationComponent::GetLanguageLabel(Language::Thai), "");
    // Only Thai, which has no label, warns; the three labels before it are silent.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    // Both _ and - separate the region, and an encoding after the dot is ignored. Without a
    // region, zh means simplified Chinese and pt means Portugal. An unknown code gives Unspecified
    // rather than a default language.
    EXPECT_EQ(LanguageFromLocale("zh"), Language::ChineseSimplified);
    EXPECT_EQ(LanguageFromLocale("zh_TW.UTF-8"), Language::ChineseTraditional);
    EXPECT_EQ(LanguageFromLocale("pt"), Language::PortuguesePortugal);
    EXPECT_EQ(LanguageFromLocale("pt-BR"), Language::PortugueseBrazil);
    EXPECT_EQ(LanguageFromLocale("en_US.UTF-8"), Language::English);
    EXPECT_EQ(LanguageFromLocale("tlh"), Language::Unspecified);
    EXPECT_EQ(ParseLanguage("Vietnamese"), Language::Vietnamese);
    // Pins the number behind the name, so a language inserted ahead of it without a fixed value
    // would be noticed here.
    EXPECT_EQ(static_cast<int>(Language::Vietnamese), 52);
}

TEST(LocalizationXml, AuthoringModel)
{
    LocalizationXml xml(Language::ChineseSimplified);
    ASSERT_TRUE(xml.Add("a", "1"));
    // Add refuses a key that exists, while Append accepts it. Appending the same text leaves the
    // entry as NewAdd, and a different text turns it into Modify.
    EXPECT_FALSE(xml.Add("a", "2"));
    xml.Append("a", "1");
    EXPECT_EQ(xml.TryGetValue("a")->Status, LocalizationXml::Status::NewAdd);
    xml.Append("a", "3");
    EXPECT_EQ(xml.TryGetValue("a")->Status, LocalizationXml::Status::Modify);
    // Replace changes existing entries only and does not create one.
    xml.Replace("missing", "x");
    EXPECT_FALSE(xml.ContainsKey("missing"));
    xml.Append("b", "二");
    std::string value;
    EXPECT_FALSE(xml.TryGetString("missing", value));
    EXPECT_EQ(value, "");

    LocalizationXml reread(Language::ChineseSimplified);
    // The result is false here although the text is read in full: both entries are checked below,
    // in the order they were added.
    EXPECT_FALSE(reread.ParseLocalizationXml(xml.GenerateLocalizationXml()));
    ASSERT_EQ(reread.KeyValue().size(), 2u);
    EXPECT_EQ(reread.KeyValue()[0].first, "a");
    EXPECT_EQ(reread.KeyValue()[1].second.Content, "二");
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix.
    EXPECT_EQ(xml.GenerateLocalizationXml().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    LocalizationXml::Value v;
    v.TextCorrection = "改";
    EXPECT_EQ(v.Comment(), "校准：改");
}
