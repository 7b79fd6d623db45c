/*
 * Runs CheckLocalizedWidgets over small content folders written at test time and compares its
 * report with the messages each folder should cause. A test takes a fresh folder path, writes a
 * catalog and a UI template, with dictionaries where it needs them, and calls RunCheck for the
 * report text and the problem count. The text shows that a message is present and the count that
 * nothing else was reported, so both are compared.
 */
#include "framework/localization/LocalizedWidgetCheck.h"

#include "engine/content/ContentCheck.h"
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// Only clears the path and leaves no folder behind; the first Write into it has to make one. The
// process id keeps parallel runs apart, and name keeps the tests of one run apart.
std::filesystem::path Folder(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / ("halvek-localized-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    // Depends on AtomicFile::Write making the parent folders, since nothing creates Localization
    // or UI beforehand. A failed assertion leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(Engine::AtomicFile::Write(file, text).ok());
}

std::string RunCheck(const std::filesystem::path& dir, int& count)
{
    Engine::ContentCheck::Register("test localized widgets", Corvale::Framework::Runtime::CheckLocalizedWidgets);
    std::ostringstream out;
    count = Engine::RunContentCheck(dir, out);
    Engine::ContentCheck::Register("test localized widgets", {});
    return out.str();
}

// Script.xml lacks the English label while Scene.xml carries both languages, so for
// ChineseSimplified both files are read and can clash on a key.
const char* kCatalog = R"({"entries": [
  {"address": "LocalizationSceneDictionary", "file": "Localization/Scene.xml", "labels": ["ChineseSimplified", "English", "LocalizationXml"]},
  {"address": "LocalizationScriptDictionary", "file": "Localization/Script.xml", "labels": ["ChineseSimplified", "LocalizationXml"]}
]})";

} // namespace

TEST(LocalizedWidgetCheck, ReportsEachWidgetWhoseKeyALanguageLacks)
{
    const auto dir = Folder("keys");
    Write(dir / "catalog.json", kCatalog);
    Write(dir / "Localization/Scene.xml", R"(<Dictionaries>
  <Dictionary Language="ChineseSimplified">
    <String Key="Panel/Title" Value="标题" />
    <String Key="Panel/Flag" Value="Sprites/Flag" />
    <String Key="Panel/Seal" Value="Sprites/Gone" />
  </Dictionary>
  <Dictionary Language="English">
    <String Key="Panel/Title" Value="Title" />
  </Dictionary>
</Dictionaries>)");
    // Repeats a key of the scene dictionary, so the service stops reading it there: Panel/Later never loads.
    Write(dir / "Localization/Script.xml", R"(<Dictionaries><Dictionary Language="ChineseSimplified">
    <String Key="Panel/Title" Value="又一个" /><String Key="Panel/Later" Value="稍后" />
  </Dictionary></Dictionaries>)");
    // copy_file does not create its target folder. Flag.png is the one picture put there, so
    // Panel/Flag finds its sprite and Panel/Seal, which gives Sprites/Gone, does not.
    std::filesystem::create_directories(dir / "Sprites");
    ASSERT_TRUE(std::filesystem::copy_file(std::filesystem::path(HALVEK_CONTENT_DIR) / "Sprites/Chess_black.png",
                                           dir / "Sprites/Flag.png"));
    // The messages quote the position in children: Gone is /children/1, Unnamed is /children/3.
    // Title has its key in both languages and Off is switched off, so those two add nothing to the
    // report.
    Write(dir / "UI/Panel.json", R"({"name": "Panel", "children": [
  {"name": "Title", "components": [{"type": "LocalizedText", "localizationKey": "Panel/Title"}]},
  {"name": "Gone", "components": [{"type": "LocalizedText", "localizationKey": "Panel/Gone", "text": "x"}]},
  {"name": "Off", "components": [{"type": "LocalizedText", "localizationKey": "Panel/Gone", "enableText": false}]},
  {"name": "Unnamed", "components": [{"type": "Text"}, {"type": "LocalizedText"}]},
  {"name": "Later", "components": [{"type": "LocalizedText", "localizationKey": "Panel/Later"}]},
  {"name": "Flag", "components": [{"type": "Image"}, {"type": "LocalizedImage", "localizationKey": "Panel/Flag"}]},
  {"name": "Seal", "components": [{"type": "Image"}, {"type": "LocalizedImage", "localizationKey": "Panel/Seal"}]}
]})");
    int count = 0;
    const std::string text = RunCheck(dir, count);
    // Nine messages: two each for Gone, Later and Seal, one for Unnamed, one for Flag, which lacks
    // only English, and one for the repeated Panel/Title in Script.xml.
    const char* expected[] = {
        "UI/Panel.json: /children/1/components/0: /Panel/Gone: LocalizedText key \"Panel/Gone\" is in no ChineseSimplified "
        "dictionary\n",
        "UI/Panel.json: /children/1/components/0: /Panel/Gone: LocalizedText key \"Panel/Gone\" is in no English dictionary\n",
        "UI/Panel.json: /children/3/components/1: /Panel/Unnamed: LocalizedText has no localizationKey",
        "Localization/Script.xml: String Panel/Title: the ChineseSimplified key is already loaded: the rest of "
        "LocalizationScriptDictionary is not read\n",
        "UI/Panel.json: /children/4/components/0: /Panel/Later: LocalizedText key \"Panel/Later\" is in no ChineseSimplified "
        "dictionary\n",
        "UI/Panel.json: /children/4/components/0: /Panel/Later: LocalizedText key \"Panel/Later\" is in no English dictionary\n",
        "UI/Panel.json: /children/5/components/1: /Panel/Flag: LocalizedImage key \"Panel/Flag\" is in no English dictionary\n",
        "UI/Panel.json: /children/6/components/1: /Panel/Seal: LocalizedImage key \"Panel/Seal\" gives \"Sprites/Gone\" in "
        "ChineseSimplified, which names no picture\n",
        "UI/Panel.json: /children/6/components/1: /Panel/Seal: LocalizedImage key \"Panel/Seal\" is in no English dictionary\n",
    };
    for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(count, static_cast<int>(std::size(expected))) << text;
    // The leading slash matters: it picks the object path, while the Script.xml message holds the
    // bare key Panel/Title and would match without it.
    EXPECT_EQ(text.find("/Panel/Title:"), std::string::npos) << text;
    EXPECT_EQ(text.find("/Panel/Off:"), std::string::npos) << "a switched-off widget keeps its text\n" << text;
    std::filesystem::remove_all(dir);
}

TEST(LocalizedWidgetCheck, AWidgetWithoutAnyDictionaryIsReported)
{
    const auto dir = Folder("none");
    Write(dir / "catalog.json", R"({"entries": []})");
    Write(dir / "UI/Panel.json", R"({"name": "Panel", "components": [{"type": "LocalizedText", "localizationKey": "Panel"}]})");
    int count = 0;
    const std::string text = RunCheck(dir, count);
    // One message and not one per language, because without a dictionary there is no language to
    // name. The widget sits on the root object, so its pointer has no children part.
    EXPECT_EQ(count, 1) << text;
    EXPECT_NE(text.find("UI/Panel.json: /components/0: /Panel: LocalizedText key \"Panel\" is in no dictionary"),
              std::string::npos)
        << text;
    std::filesystem::remove_all(dir);
}
