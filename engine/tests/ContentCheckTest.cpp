/*
 * Runs the content checker over the folder named by HALVEK_CONTENT_DIR and over small temporary
 * folders with planted faults, then compares the printed report, the error count and the collected
 * findings. Validators are registered by name in a registry that outlives a single test, so each
 * test registers an empty function under the same name when it is done; otherwise its validator
 * would run in later tests too. Planted faults are matched by exact file, location and message,
 * and the totals are compared as well, so that a false report fails the test just as a missed one
 * does.
 */
#include "engine/content/ContentCheck.h"

#include "engine/content/ContentFormats.h"
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

using Engine::ContentCheck;

namespace {

// The process id keeps runs side by side apart, and the name keeps the tests of one run apart.
// Leftovers are deleted, but the folder itself is not created here: it comes into being with the
// first file written.
std::filesystem::path Folder(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / ("halvek-content-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

void Write(const std::filesystem::path& file, const std::string& text)
{
    // ASSERT leaves only this helper, which has to return void for it; the calling test goes on
    // after a failed write.
    ASSERT_TRUE(Engine::AtomicFile::Write(file, text).ok());
}

} // namespace

TEST(ContentCheck, TheDefaultPackHasNoErrors)
{
    std::ostringstream out;
    EXPECT_EQ(Engine::RunContentCheck(HALVEK_CONTENT_DIR, out), 0) << out.str();
    // Matched without a line end, because a count of warnings may follow the errors.
    EXPECT_NE(out.str().find(": 0 errors"), std::string::npos);
}

TEST(ContentCheck, ReportsEveryErrorWithFileAndLocationAndCountsThem)
{
    const auto dir = Folder("bad");
    // One fault per file: an entry that names a missing file, a missing colon, and an element that
    // is never closed.
    Write(dir / "catalog.json", R"({"entries": [{"address": "Gone", "file": "UI/Gone.json"}]})");
    Write(dir / "Config/TalentConfig.json", "{\n  \"id\": 1,\n  \"name\" \"x\"\n}");
    Write(dir / "Localization/Script.xml", "<Dictionaries>\n<Dictionary>\n</Dictionaries>");
    // Hidden folders are skipped. If this file were read, the count would be 4 instead of 3.
    Write(dir / ".hidden/ignored.json", "not json");
    std::ostringstream out;
    const int errors = Engine::RunContentCheck(dir, out);
    EXPECT_EQ(errors, 3) << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("catalog.json: /entries/0/file: no such file: UI/Gone.json\n"), std::string::npos) << text;
    // The third line is two spaces, "name" in columns 3 to 8, a space, then "x" in columns 10 to
    // 12. The parser reports the end of the token it did not expect, hence column 12.
    EXPECT_NE(text.find("Config/TalentConfig.json: line 3, column 12: bad JSON: syntax error while parsing object separator"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Localization/Script.xml: line 3: bad XML"), std::string::npos) << text;
    EXPECT_NE(text.find(": 3 errors\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ContentCheck, RunsRegisteredValidatorsAndSurvivesOneThatThrows)
{
    const auto dir = Folder("registered");
    Write(dir / "catalog.json", R"({"entries": []})");
    Write(dir / "Config/GeneralConfig.json", R"({"records": [{"id": "x"}]})");
    // A validator reports by appending to the list it is given, with the file's name relative to
    // the content folder and a JSON pointer to the value.
    ContentCheck::Register("test records", [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        for (const auto& file : context.FilesWithExtension(".json")) {
            if (context.Name(file) == "Config/GeneralConfig.json")
                errors.push_back({context.Name(file), "/records/0/id", "expected an integer"});
        }
    });
    // An exception from a validator is turned into an error that carries the validator's name, so
    // one broken check does not end the run.
    ContentCheck::Register(
        "test broken", [](const Engine::ContentContext&, std::vector<Engine::DataError>&) { throw std::runtime_error("boom"); });
    const auto errors = ContentCheck::Run(dir);
    // Unregistered before the first ASSERT, which would leave the test and skip any clean-up below
    // it.
    ContentCheck::Register("test records", {});
    ContentCheck::Register("test broken", {});
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].ToString(), "Config/GeneralConfig.json: /records/0/id: expected an integer");
    EXPECT_NE(errors[1].message.find("the test broken check failed: boom"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ContentCheck, WarningsArePrintedApartAndLeaveTheErrorCountAlone)
{
    const auto dir = Folder("warnings");
    Write(dir / "catalog.json", R"({"entries": []})");
    // Warnings are registered apart from errors but have the same shape. The first has an empty
    // location, and its printed line then goes straight from the file to the message.
    ContentCheck::RegisterWarnings("test unused", [](const Engine::ContentContext&, std::vector<Engine::DataError>& warnings) {
        warnings.push_back({"Events", "", "no graph has a node of the kind DelayNode"});
        warnings.push_back({"Config/PartnerConfig.json", "/BaseItemList/2", "the enemy 103 fights nowhere"});
    });
    struct Case {
        bool broken; // an error validator that finds one fault, and a warning validator that throws
        int errors;
        const char* summary;
    };
    // The second case counts two errors: the one from the fault validator, and the failure of the
    // warning validator. A check that throws is an error even when it was registered for warnings.
    const Case cases[] = {
        {false, 0, ": 0 errors, 2 warnings\n"},
        {true, 2, ": 2 errors, 2 warnings\n"},
    };
    // The cases build on each other: the registry is not emptied in between, so the two warnings
    // are still there in the second case. The case without errors has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken ? "with errors" : "warnings only");
        if (c.broken) {
            ContentCheck::Register("test fault", [](const Engine::ContentContext&, std::vector<Engine::DataError>& errors) {
                errors.push_back({"Events/x.json", "/nodes/0", "bad"});
            });
            ContentCheck::RegisterWarnings("test broken warnings",
                                           [](const Engine::ContentContext&, std::vector<Engine::DataError>&) {
                throw std::runtime_error("boom");
            });
        }
        std::ostringstream out;
        EXPECT_EQ(Engine::RunContentCheck(dir, out), c.errors) << out.str();
        const std::string text = out.str();
        EXPECT_NE(text.find("warning: Events: no graph has a node of the kind DelayNode\n"), std::string::npos) << text;
        EXPECT_NE(text.find("warning: Config/PartnerConfig.json: /BaseItemList/2: the enemy 103 fights nowhere\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.summary), std::string::npos) << text;
        // RunAll() gives errors and warnings in separate lists, while Run() gives the errors
        // alone.
        const Engine::ContentFindings findings = ContentCheck::RunAll(dir);
        EXPECT_EQ(findings.warnings.size(), 2u);
        EXPECT_EQ(ContentCheck::Run(dir).size(), static_cast<std::size_t>(c.errors));
        if (c.broken) {
            EXPECT_NE(text.find("the test broken warnings check failed: boom"), std::string::npos) << text;
        }
    }
    ContentCheck::RegisterWarnings("test unused", {});
    ContentCheck::RegisterWarnings("test broken warnings", {});
    ContentCheck::Register("test fault", {});
    // A last run with the registry cleared shows that the summary drops its warnings part when
    // there are none.
    std::ostringstream out;
    Engine::RunContentCheck(dir, out);
    EXPECT_NE(out.str().find(": 0 errors\n"), std::string::npos) << "no warnings line without warnings: " << out.str();
    std::filesystem::remove_all(dir);
}

// A validator reading a JSON file gets the document the JSON syntax check parsed: one parse, and a
// broken file's fault is the syntax check's alone.
TEST(ContentCheck, AJsonFileIsParsedOnceForEveryValidator)
{
    const auto dir = Folder("shared");
    Write(dir / "catalog.json", R"({"entries": []})");
    Write(dir / "Config/Good.json", R"({"records": []})");
    Write(dir / "Config/Broken.json", "{\"records\": [\n");
    // Only the addresses are kept, to compare identity. They are not to be followed, as the
    // documents need not outlive the run.
    std::vector<const Engine::JsonFile*> seen;
    ContentCheck::Register("test shared", [&seen](const Engine::ContentContext& context, std::vector<Engine::DataError>&) {
        for (const auto& file : context.FilesWithExtension(".json")) {
            // Leaves two files with two requests each, so four addresses are collected.
            if (context.Name(file) == "catalog.json") continue;
            seen.push_back(context.Json(file).get());
            // The same path put together again from its parts, so the document has to be found by
            // the path's value and not by the path object passed in.
            seen.push_back(context.Json(file.parent_path() / file.filename()).get());
        }
    });
    const auto errors = ContentCheck::Run(dir);
    ContentCheck::Register("test shared", {});
    // The validator asks for the broken file twice and adds nothing itself, so asking must not
    // repeat the syntax fault.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "Config/Broken.json");
    ASSERT_EQ(seen.size(), 4u);
    // The two requests for one file give one document, for the broken file as well, and different
    // files do not share one.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_NE(seen[0], seen[2]);
    std::filesystem::remove_all(dir);
}

TEST(ContentCheck, FindsTheFaultsOfTemplatesClipsPicturesAndSoundsByFileAndPointer)
{
    const auto dir = Folder("formats");
    Write(dir / "catalog.json", R"({"entries": []})");
    // A has an unknown type and a text where a number belongs. B has a pivot of one number and a
    // path that leads nowhere. E, two levels down, names two missing files and shows that nested
    // children are walked. C's colour and D's controller raise nothing: Anim/Tip.json exists, and
    // faults inside it are reported under its own name.
    Write(dir / "UI/Panel.json", R"({
  "name": "Panel",
  "children": [
    {"name": "A", "components": [{"type": "Buton"}, {"type": "Image", "fillAmount": "full"}]},
    {"name": "B", "components": [{"type": "Slider", "fillRect": "Nowhere/Fill"}],
     "rect": {"pivot": [0.5]}},
    {"name": "C", "components": [{"type": "Image", "color": "#ffffff"}]},
    {"name": "D", "components": [{"type": "Animator", "controller": "Tip"}], "children": [
      {"name": "E", "components": [{"type": "Animator", "controller": "WeatherLayr"}, {"type": "SkeletonFigure", "skeleton": "Player_9"}]}]}
  ]
})");
    // A faultless template; a false report on it would upset the exact count at the end.
    Write(dir / "UI/Fine.json",
          R"({"name": "Fine", "children": [{"name": "X", "components": [{"type": "Text", "text": "hi"}]}]})");
    // Flash has no length, Show has an object where an array belongs, and Hide places an event at
    // 0.9 in a clip of 0.4. The event of Show at 0.5 is not reported, since its list is refused as
    // a whole.
    Write(dir / "Anim/Tip.json", R"({
  "clips": [
    {"name": "Flash", "length": 0},
    {"name": "Show", "length": 0.5, "events": {"time": 0.5}},
    {"name": "Hide", "length": 0.4, "events": [{"time": 0.9, "name": "Done"}]}
  ]
})");
    Write(dir / "Sprites/Broken.png", "not a picture");
    Write(dir / "Audio/Broken.wav", "not a sound");
    // copy_file() does not create folders, so this relies on Sprites having been made by the
    // broken picture written above. The copy is a real picture and must raise no error.
    ASSERT_TRUE(std::filesystem::copy_file(std::filesystem::path(HALVEK_CONTENT_DIR) / "Sprites/Chess_black.png",
                                           dir / "Sprites/Fine.png"));
    // Only the template check is registered by this test. The clip, picture and sound faults are
    // reported without any registration here.
    ContentCheck::Register("test ui templates",
                           [](const Engine::ContentContext& context, std::vector<Engine::DataError>& errors) {
        Engine::CheckUiTemplates(context, errors, {});
    });
    std::ostringstream out;
    const int count = Engine::RunContentCheck(dir, out);
    ContentCheck::Register("test ui templates", {});
    const std::string text = out.str();
    // The last two texts have no line end, so that a reason may follow them.
    const char* expected[] = {
        "UI/Panel.json: /children/0/components/0/type: /Panel/A: components has an unknown component type \"Buton\"\n",
        "UI/Panel.json: /children/0/components/1/fillAmount: /Panel/A: Image.fillAmount has the wrong kind of value\n",
        "UI/Panel.json: /children/1/rect/pivot: /Panel/B: rect.pivot has the wrong kind of value\n",
        "UI/Panel.json: /children/1/components/0/fillRect: /Panel/B: Slider.fillRect names \"Nowhere/Fill\", which is not in the "
        "template\n",
        "UI/Panel.json: /children/3/children/0/components: /Panel/D/E: Animator controller \"WeatherLayr\" names no file "
        "Anim/WeatherLayr.json\n",
        "UI/Panel.json: /children/3/children/0/components: /Panel/D/E: SkeletonFigure skeleton \"Player_9\" names no file "
        "Anim/Player_9.json\n",
        "Anim/Tip.json: /clips/0/length: must be above 0\n",
        "Anim/Tip.json: /clips/1/events: must be an array\n",
        "Anim/Tip.json: /clips/2/events/0/time: must lie within the clip (0 to its length)\n",
        "Sprites/Broken.png: cannot be decoded as a picture",
        "Audio/Broken.wav: cannot be decoded as a sound",
    };
    for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Eleven planted faults and eleven errors: the search above finds missing reports, and this
    // finds surplus ones.
    EXPECT_EQ(count, static_cast<int>(std::size(expected))) << text;
    std::filesystem::remove_all(dir);
}
