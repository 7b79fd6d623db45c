// The game's whole content check (every registered validator) on small broken packs and on the default
// pack with one fault made in it.

#include "app/GameContentChecks.h"
#include "app/GamePanels.h"
#include "app/GameUIChannel.h"
#include "engine/content/ContentCheck.h"
#include "engine/io/AtomicFile.h"
#include "framework/ui/UIComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class GameContentCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Halvek::RegisterGameContentChecks();
        dir = fs::temp_directory_path() /
            ("halvek-check-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        Write("catalog.json", R"({"entries": []})");
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / name, text).ok());
    }
    std::string Check()
    {
        std::ostringstream out;
        Engine::RunContentCheck(dir, out);
        return out.str();
    }

    fs::path dir;
};

std::string Nested(std::size_t depth, bool objects)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "{\"Guid\": \"g\", \"Asset\": \"Events/x.json\", \"next\": " : "[";
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

} // namespace

TEST_F(GameContentCheck, ADeeplyNestedConfigurationOrEventDatabaseIsAnErrorNotACrash)
{
    struct Case {
        const char* file;
        bool objects;
        const char* pointerStart;
    };
    const Case cases[] = {
        {"Config/GeneralConfig.json", false, "/0/0/0/0/0/0/0/0"},
        {"Config/TalentConfig.json", true, "/next/next/next/next"},
        {"Events/EventDataBase.json", false, "/0/0/0/0/0/0/0/0"},
        {"Events/EventDataBase.json", true, "/next/next/next/next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.objects ? " objects" : " arrays"));
        fs::remove_all(dir / "Config");
        fs::remove_all(dir / "Events");
        Write(c.file, Nested(100000, c.objects));
        const std::string text = Check();
        const std::size_t at = text.find(std::string(c.file) + ": " + c.pointerStart);
        ASSERT_NE(at, std::string::npos) << text.substr(0, 4000);
        EXPECT_NE(text.find("nested too deeply", at), std::string::npos) << text.substr(0, 4000);
    }
}

TEST_F(GameContentCheck, APanelBindingAChildOrComponentItsTemplateLacksIsNamedWithThePointer)
{
    // The mission panel binds "Rim/ScrollView" (a ScrollRect) and "Rim/Return" (a Button).
    Write("UI/MissionPanel.json", R"({
  "name": "MissionPanel",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Bkg", "components": [{"type": "Image"}]},
    {"name": "Rim", "children": [
      {"name": "ScrollView", "components": [{"type": "Image"}]},
      {"name": "Retrun", "components": [{"type": "Button"}]}
    ]}
  ]
})");
    const std::string text = Check();
    EXPECT_NE(text.find("UI/MissionPanel.json: /children/1/children/0/components: the panel MissionPanel binds a ScrollRect on "
                        "\"/MissionPanel/Rim/ScrollView\", which has none\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("UI/MissionPanel.json: /children/1/children: the panel MissionPanel binds \"/MissionPanel/Rim/Return\", "
                        "which is not in the template\n"),
              std::string::npos)
        << text;
    // A panel without its template is a finding too; the template itself has no faults of its own.
    EXPECT_NE(text.find("UI/ConfirmPanel.json: missing: the template of the panel ConfirmPanel\n"), std::string::npos) << text;
    std::size_t missionLines = 0;
    for (std::size_t at = text.find("UI/MissionPanel.json: "); at != std::string::npos;
         at = text.find("UI/MissionPanel.json: ", at + 1))
        ++missionLines;
    EXPECT_EQ(missionLines, 2u) << text;
}

TEST_F(GameContentCheck, AGraphThatReachesAPotEscapeNodeWithItsFormClosedIsNamedByFileAndNode)
{
    Write("Events/x.json", R"({"guid": "x", "prime": "s", "nodes": [
        {"id": "s", "kind": "StatementNode"},
        {"id": "pot", "kind": "CookEndMulNode", "conditions": [null]},
        {"id": "t", "kind": "StatementNode"}],
        "connections": [{"from": "s", "to": "pot"}, {"from": "pot", "to": "t"}]})");
    const std::string text = Check();
    EXPECT_NE(text.find("Events/x.json: /nodes/1: CookEndMulNode \"pot\" waits for the pot escape's end"), std::string::npos)
        << text;
}

TEST_F(GameContentCheck, EveryPanelTheGameOpensByNameIsBoundToItsTemplate)
{
    using Corvale::Framework::Runtime::HotFix::UI::TemplateNameOf;
    const std::string text = Check();
    const Halvek::GameUIChannel channel;
    Halvek::ForEachGamePanel([&]<class Panel>(const char* name) {
        EXPECT_TRUE(channel.Knows(name)) << name;
        const std::string templateName = TemplateNameOf<Panel>();
        EXPECT_NE(text.find("missing: the template of the panel " + templateName + "\n"), std::string::npos)
            << name << " (" << templateName << ") is not binding-checked";
    });
}

namespace {

// The default pack, copied, with one fault made in it.
class BrokenDefaultPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        Halvek::RegisterGameContentChecks();
        dir = fs::temp_directory_path() /
            ("halvek-pack-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::copy(HALVEK_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Check(int* errors)
    {
        std::ostringstream out;
        *errors = Engine::RunContentCheck(dir, out);
        return out.str();
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Replace(const std::string& name, const std::string& from, const std::string& to)
    {
        std::string text = Read(name);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << name << " has no " << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / name, text).ok());
    }

    fs::path dir;
};

} // namespace

TEST_F(BrokenDefaultPack, TheShippedPackHasNoFaults)
{
    int errors = -1;
    const std::string text = Check(&errors);
    EXPECT_EQ(errors, 0) << text;
}

TEST_F(BrokenDefaultPack, AFileTheGameNeedsIsAnErrorNamingItAndWhatRefersToIt)
{
    struct Case {
        const char* removed;
        const char* catalogEntry; // also taken out of the catalog, or null
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Config/TalentConfig.json",
         R"({"address": "TalentConfig", "file": "Config/TalentConfig.json", "labels": ["Config"], "bundle": "config"},)",
         {"Config/TalentConfig.json: configuration: no asset labelled \"Config\" gives the kind TalentConfig\n"}},
        {"Sprites/Bkg_Begin.png",
         nullptr,
         {"UI/BeginPage.json: /children/0/components: /BeginPage/Bkg: Image sprite \"Bkg_Begin\" names no picture "
          "Sprites/Bkg_Begin.png\n",
          "UI/TitleScene.json: /children/0/components: /TitleScene/Bkg: Image sprite \"Bkg_Begin\" names no picture "
          "Sprites/Bkg_Begin.png\n"}},
        {"Sprites/Icon_ConfirmSoul.png",
         nullptr,
         {"UI/ConfirmPanel.json: /children/1/children/1/components: /ConfirmPanel/Rim/Desc: RichLabel sprite "
          "\"Icon_ConfirmSoul\" names no picture Sprites/Icon_ConfirmSoul.png\n"}},
        {"Sprites/Spark_Confetti.png",
         nullptr,
         {"UI/Character.json: /children/3/components: /Character/UpgradeFX: ParticleSystem sprite \"Spark_Confetti\" names "
          "no picture Sprites/Spark_Confetti.png\n",
          "UI/MainPanel.json: /children/2/children/7/components: /MainPanel/Ground/Confetti_blast: ParticleSystem sprite "
          "\"Spark_Confetti\" names no picture Sprites/Spark_Confetti.png\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        fs::remove_all(dir);
        fs::copy(HALVEK_CONTENT_DIR, dir, fs::copy_options::recursive);
        ASSERT_TRUE(fs::remove(dir / c.removed));
        if (c.catalogEntry) Replace("catalog.json", c.catalogEntry, "");
        int errors = 0;
        const std::string text = Check(&errors);
        EXPECT_EQ(errors, static_cast<int>(c.expected.size())) << text;
        for (const std::string& line : c.expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(BrokenDefaultPack, AFigureWithoutAClipTheGamePlaysOnItIsAnError)
{
    struct Case {
        const char* figure;
        const char* clip;
        const char* family;
    };
    const Case cases[] = {
        {"Anim/Partner_70.json", "Sad", "every figure Partner_*"}, {"Anim/Partner_13.json", "Idle_2", "every figure Partner_*"},
        {"Anim/Player_2.json", "Attack", "every figure Player_*"}, {"Anim/Npc_1.json", "Walk", "every figure Npc_*"},
        {"Anim/Loading.json", "load", "the figure Loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.figure) + " " + c.clip);
        const std::string kept = Read(c.figure);
        Replace(c.figure, std::string("\"name\": \"") + c.clip + "\"", "\"name\": \"Renamed\"");
        int errors = 0;
        const std::string text = Check(&errors);
        EXPECT_EQ(errors, 1) << text;
        EXPECT_NE(
            text.find(std::string(c.figure) + ": /clips: no clip \"" + c.clip + "\", which the game plays on " + c.family + "\n"),
            std::string::npos)
            << text;
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / c.figure, kept).ok());
    }
}
