/*
 * Covers the line-based script that plays steps on a UI: how text becomes steps or errors, how a
 * script file is loaded, and how the steps run on a live form. The first tests call ParseUiScript
 * or LoadUiScript and need no App. The later ones use a fixture that builds a form from JSON,
 * plays a script through a UiDriver and compares the outcome, the failure message and the form's
 * status text. Exact messages matter throughout, because the file name and line number in them are
 * what leads a script's writer to the mistake.
 */
#include "engine/testing/UiScript.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Engine;
using Engine::Testing::ParseUiScript;
using Engine::Testing::UiScript;
using Engine::Testing::UiScriptRun;
using Engine::Testing::UiScriptStep;
using Kind = UiScriptStep::Kind;
using nlohmann::json;

namespace {

TEST(UiScript, ReadsEveryKindOfStep)
{
    // Members after the path have defaults, and the loop compares them all. A case that leaves one
    // out therefore also states that the parser must leave it empty or zero for that kind of step.
    struct Case {
        const char* line;
        Kind kind;
        std::string path;
        std::string text = {};
        int frames = 0;
        float seconds = 0.f;
        Vector2 delta = {};
        KeyCode key = KeyCode::None;
    };
    // Some values come from the parser rather than the line: wait-for without a time gets 10
    // seconds, and drag without a count gets 5 frames. Quotes keep outer spaces and allow an
    // escaped quote, and an unquoted text or screenshot name runs to the end of the line. A #
    // after the path belongs to the text.
    const Case cases[] = {
        {"wait 30", Kind::WaitFrames, "", "", 30},
        {"  wait 1.5s  ", Kind::WaitSeconds, "", "", 0, 1.5f},
        {"wait-for Canvas/Panel", Kind::WaitFor, "Canvas/Panel", "", 0, 10.f},
        {"wait-for /Root/Panel 2s", Kind::WaitFor, "/Root/Panel", "", 0, 2.f},
        {"click Form/Ok", Kind::Click, "Form/Ok"},
        {"click \"Form/Two Words\"", Kind::Click, "Form/Two Words"},
        {"drag Form/Knob 120 -40", Kind::Drag, "Form/Knob", "", 5, 0.f, {120.f, -40.f}},
        {"drag Form/Knob 0.5 8 12", Kind::Drag, "Form/Knob", "", 12, 0.f, {0.5f, 8.f}},
        {"hold Form/Bell 0.6s", Kind::Hold, "Form/Bell", "", 0, 0.6f},
        {"type Form/Name 孙悟空 行者", Kind::Type, "Form/Name", "孙悟空 行者"},
        {"type Form/Name \"  padded \\\"x\\\" \"", Kind::Type, "Form/Name", "  padded \"x\" "},
        {"expect Form/Status 已确认", Kind::Expect, "Form/Status", "已确认"},
        {"expect Form/Status \"\"", Kind::Expect, "Form/Status", ""},
        {"expect Form/Status # not a comment here", Kind::Expect, "Form/Status", "# not a comment here"},
        {"key Escape", Kind::Key, "", "", 0, 0.f, {}, KeyCode::Escape},
        {"key enter", Kind::Key, "", "", 0, 0.f, {}, KeyCode::Return},
        {"key Q", Kind::Key, "", "", 0, 0.f, {}, KeyCode::Q},
        {"screenshot out/first screen.png", Kind::Screenshot, "out/first screen.png"},
    };
    for (const Case& c : cases) {
        const UiScript script = ParseUiScript(c.line, "t.txt");
        // GoogleTest evaluates the streamed message only when the check fails, so errors.front()
        // isn't reached on an empty list.
        ASSERT_TRUE(script.Ok()) << c.line << ": " << script.Describe(script.errors.front());
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        const UiScriptStep& s = script.steps.front();
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.path, c.path) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
        EXPECT_EQ(s.frames, c.frames) << c.line;
        EXPECT_FLOAT_EQ(s.seconds, c.seconds) << c.line;
        EXPECT_EQ(s.delta, c.delta) << c.line;
        EXPECT_EQ(s.key, c.key) << c.line;
    }
}

TEST(UiScript, BadLinesAreNamedByFileAndLine)
{
    struct Case {
        const char* line;
        std::string says;
    };
    // The texts are fragments to be found in the message, not whole messages. The time limit is
    // 86400 seconds, one day: 86400.1s is just over it, 1e30s is a valid float but far too long,
    // and 1e39s is beyond what a float can hold. The words inf and nan count as no time at all.
    const Case cases[] = {
        {"clik Form/Ok", "unknown step 'clik'"},
        {"click", "click needs a widget path"},
        {"click Form/Ok Form/Cancel", "too much on the line for click"},
        {"click \"Form/Ok", "a quote is not closed"},
        {"wait", "wait needs a number of frames"},
        {"wait 0", "positive whole number of frames"},
        {"wait ten", "not 'ten'"},
        {"wait -1s", "positive time in seconds"},
        // Times a frame count cannot hold, or no time at all.
        {"wait 1e30s", "not '1e30s' (at most 86400s)"},
        {"wait 86400.1s", "not '86400.1s' (at most 86400s)"},
        {"wait 1e39s", "not '1e39s'"},
        {"wait infs", "not 'infs'"},
        {"wait nans", "not 'nans'"},
        {"wait-for Form/Ok 3e9s", "not '3e9s' (at most 86400s)"},
        {"hold Form/Bell 1e30s", "not '1e30s' (at most 86400s)"},
        {"wait-for Form/Ok 3", "in seconds, like 1.5s, not '3'"},
        {"drag Form/Knob 10", "drag needs the distance DX DY"},
        {"drag Form/Knob 10 up", "not 'up'"},
        {"drag Form/Knob 10 10 0", "frame count must be a positive whole number"},
        {"hold Form/Bell", "hold needs a time in seconds"},
        {"hold Form/Bell 2", "not '2'"},
        {"type Form/Name", "type needs a text"},
        {"expect Form/Status \"a\" b", "nothing may follow the quoted text"},
        {"key", "key needs a key name"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"screenshot", "screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        // Comments, blank lines and a good step around the bad one: the error carries the file's line.
        const std::string text = "# a walk\n\nwait 1\r\n" + std::string(c.line) + "\nclick Form/Ok\n";
        const UiScript script = ParseUiScript(text, "walk.txt");
        ASSERT_EQ(script.errors.size(), 1u) << c.line;
        const std::string message = script.Describe(script.errors.front());
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(message.rfind("walk.txt:4: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(UiScript, AFileThatCannotBeReadSaysSo)
{
    // The problem concerns the whole file, so the description carries the path without a line
    // number, followed by the system's reason.
    const UiScript missing = Engine::Testing::LoadUiScript("/nonexistent/walk.txt");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Describe(missing.errors.front()),
              "/nonexistent/walk.txt: cannot read the script: No such file or directory");
}

TEST(UiScript, AnythingButARegularFileOfSaneSizeIsRefusedUnread)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-script-odd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    // resize_file needs an existing file, so an empty one is created first.
    std::ofstream(dir / "huge.txt").close();
    std::filesystem::resize_file(dir / "huge.txt", 100u << 20); // sparse
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    // /dev/zero would never come to an end, so the kind of file has to be checked before reading.
    // The huge file is a regular one of 104857600 bytes and is refused by its size alone, against
    // a limit of 4194304.
    const Case cases[] = {
        {dir / "fifo.txt", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "huge.txt", "larger than 4194304 bytes"},
        {dir, "it is a folder"},
    };
    for (const Case& c : cases) {
        const UiScript script = Engine::Testing::LoadUiScript(c.file);
        ASSERT_EQ(script.errors.size(), 1u) << c.file;
        EXPECT_EQ(script.Describe(script.errors.front()), c.file.string() + ": cannot read the script: " + c.reason);
    }
    std::filesystem::remove_all(dir);
}

TEST(UiScript, AScriptOfGarbageIsReportedInAScreenful)
{
    std::string text = "wait 1\n";
    for (int i = 0; i < 1000; ++i) text += "clik Form/Ok\n";
    const UiScript script = ParseUiScript(text, "walk.txt");
    EXPECT_FALSE(script.Ok());
    const std::vector<std::string> report = script.DescribeErrors();
    ASSERT_EQ(report.size(), UiScript::kMaxKeptErrors + 1);
    EXPECT_EQ(report.front(), "walk.txt:2: unknown step 'clik'");
    EXPECT_EQ(report[UiScript::kMaxKeptErrors - 1], "walk.txt:21: unknown step 'clik'");
    EXPECT_EQ(report.back(), "walk.txt: … and 980 more bad lines");
    // Below the limit there is no summary line, just one entry for each bad line.
    EXPECT_EQ(ParseUiScript("clik a\nwait 1\nclik b\n", "w.txt").DescribeErrors(),
              (std::vector<std::string>{"w.txt:1: unknown step 'clik'", "w.txt:3: unknown step 'clik'"}));
}

TEST(UiScript, AHugeBadLineIsQuotedOnlyInPartAndCutBetweenCharacters)
{
    std::string wide; // three bytes a character: 200 bytes end inside the 67th
    for (int i = 0; i < 100000; ++i) wide += "行";
    std::string wideCut;
    // 66 characters take 198 bytes. A 67th would end at byte 201, past the limit of 200, so it
    // must be dropped whole instead of being split into invalid UTF-8.
    for (int i = 0; i < 66; ++i) wideCut += "行";
    const std::string narrow(50000, 'x');
    struct Case {
        std::string line;
        std::string message;
    };
    // The quoted part is cut to 200 bytes, but the size named is that of the whole word: 100000 *
    // 3 = 300000, and 50000 plus the trailing s makes 50001.
    const Case cases[] = {
        {wide, "unknown step '" + wideCut + "' (cut, 300000 bytes in all)"},
        {"wait " + narrow + "s", "not '" + std::string(200, 'x') + "' (cut, 50001 bytes in all) (at most 86400s)"},
        {"key " + narrow, "unknown key '" + std::string(200, 'x') + "' (cut, 50000 bytes in all)"},
    };
    for (const Case& c : cases) {
        const UiScript script = ParseUiScript(c.line, "walk.txt");
        ASSERT_EQ(script.errors.size(), 1u);
        const std::string& message = script.errors.front().message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message.substr(0, 300);
        // The cut text plus its wording must stay short, whatever the length of the input.
        EXPECT_LT(message.size(), 400u);
    }
}

// A small form: a name field, a button that shows the name in a status line, a knob, and a cover that
// can be switched on over the button.
class UiScriptRunTest : public ::testing::Test {
protected:
    // Cover sits at the same place as Ok, is larger (400 x 200 over 300 x 100) and comes later
    // among the children, so once active it takes the clicks meant for the button. It starts
    // inactive. The name field shows its content through the child Label, which is where the
    // button's listener reads it.
    void SetUp() override
    {
        const json j = json::parse(R"({
          "name": "Form",
          "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [ { "type": "Canvas" } ],
          "children": [
            { "name": "Name", "rect": { "sizeDelta": [600, 100], "anchoredPosition": [0, 200] },
              "components": [ { "type": "Image" }, { "type": "InputField", "textComponent": "Label" } ],
              "children": [ { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                              "components": [ { "type": "Text", "fontSize": 40 } ] } ] },
            { "name": "Ok", "rect": { "sizeDelta": [300, 100], "anchoredPosition": [0, -200] },
              "components": [ { "type": "Image" }, { "type": "Button" } ] },
            { "name": "Cover", "active": false, "rect": { "sizeDelta": [400, 200], "anchoredPosition": [0, -200] },
              "components": [ { "type": "Image" } ] },
            { "name": "Status", "components": [ { "type": "Text", "text": "等待" } ] }
          ]
        })");
        form = UiTemplate::FromJson(j, "form");
        root = form->Instantiate();
        // The listener looks up both texts when the click happens, so the greeting holds whatever
        // the field shows at that moment. With nothing typed it is just "你好，".
        Bind<Button>(root, "Ok")->OnClick().AddListener([this] {
            Bind<Text>(root, "Status")->SetText("你好，" + Bind<Text>(root, "Name/Label")->GetText());
        });
        // Escape switches the cover on, the way a game key would open something over the form.
        app.AddHook(FramePhase::Update, [this](float) {
            if (ui.Events().GetKeyDown(KeyCode::Escape)) root->Find("Cover")->SetActive(true);
        });
    }

    // Keeps the parsed script in the fixture, because Failure needs it afterwards to turn the
    // failed step into a file and line. A second Run replaces it, so a failure must be described
    // before the next script is played. The check is an EXPECT because GoogleTest's fatal ASSERT
    // can't be used in a function that returns a value.
    UiScriptRun Run(const std::string& text)
    {
        script = ParseUiScript(text, "walk.txt");
        EXPECT_TRUE(script.Ok()) << script.Describe(script.errors.front());
        return Engine::Testing::RunUiScript(script, driver);
    }
    std::string Failure(const UiScriptRun& run) const { return script.Describe(run.failure); }

    // The order of these members matters: ui is built on app and driver on both, and destruction
    // runs the other way round.
    App app;
    UiSystem ui{app};
    Testing::UiDriver driver{app, ui};
    std::unique_ptr<UiTemplate> form;
    GameObject* root = nullptr;
    UiScript script;
};

TEST_F(UiScriptRunTest, PlaysTheStepsOnTheScreen)
{
    const auto shot = std::filesystem::temp_directory_path() / ("halvek-ui-script-" + std::to_string(::getpid()) + ".png");
    // The status can read "你好，八戒" only if the typing reached the field's label before the click,
    // so the expect step checks the two earlier steps together.
    const UiScriptRun run = Run("wait-for Form/Ok\n"
                                "type Form/Name 八戒\n"
                                "click Form/Ok\n"
                                "wait 0.5s\n"
                                "expect Form/Status 你好，八戒\n"
                                "screenshot " +
                                shot.string() + "\n");
    EXPECT_EQ(run.outcome, UiScriptRun::Outcome::Done) << Failure(run);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The picture is needed only to show that the step wrote a file.
    std::filesystem::remove(shot);
}

TEST_F(UiScriptRunTest, TheFirstStepThatCannotBeDoneEndsTheRunAndNamesItsLine)
{
    struct Case {
        std::string script;
        std::string failure;
        std::string status; // the status line afterwards: later steps did not run
    };
    const Case cases[] = {
        {"click Form/Ok\nexpect Form/Status 你好\nclick Form/Ok\n",
         "walk.txt:2: expected \"你好\" at \"Form/Status\", found \"你好，\"", "你好，"},
        {"# start\nclick Form/Missing\ntype Form/Name x\n", "walk.txt:2: cannot click \"Form/Missing\": no such active object",
         "等待"},
        {"key Escape\n\nclick Form/Ok\n", "walk.txt:3: cannot click \"Form/Ok\": covered by /Form/Cover", "等待"},
        {"wait-for Form/Later 0.1s\nclick Form/Ok\n", "walk.txt:1: \"Form/Later\" is not active after 0.1 s", "等待"},
        {"expect Form/Ok 确定\n", "walk.txt:1: no text on \"Form/Ok\"", "等待"},
        {"screenshot /nonexistent/folder/shot.png\nclick Form/Ok\n",
         "walk.txt:1: cannot write the screenshot /nonexistent/folder/shot.png", "等待"},
    };
    // Keeps log lines from these deliberate failures out of the test output; the switch is global
    // and is turned back on after the loop.
    Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        // The cases share one form, so what an earlier one changed is undone first. The Escape
        // case leaves the cover on, which would block the button in a later click.
        root->Find("Cover")->SetActive(false);
        Bind<Text>(root, "Status")->SetText("等待");
        const UiScriptRun run = Run(c.script);
        EXPECT_EQ(run.outcome, UiScriptRun::Outcome::Failed) << c.script;
        EXPECT_EQ(Failure(run), c.failure);
        EXPECT_EQ(Bind<Text>(root, "Status")->GetText(), c.status) << c.script;
    }
    Log::SetStderrEnabled(true);
}

TEST_F(UiScriptRunTest, AStopRequestEndsAWaitBetweenFrames)
{
    // Parsed here rather than through Run, which has no way to pass a stop callback.
    script = ParseUiScript("wait 600\nclick Form/Ok\n", "walk.txt");
    int asked = 0;
    // The callback says no three times and yes on the fourth call. The wait alone would take 600
    // frames, so a count below 10 shows that it was asked during the wait and not just between
    // steps.
    const UiScriptRun run = Engine::Testing::RunUiScript(script, driver, [&] { return ++asked > 3; });
    EXPECT_EQ(run.outcome, UiScriptRun::Outcome::Stopped);
    EXPECT_LT(app.FrameCount(), 10);
    EXPECT_EQ(Bind<Text>(root, "Status")->GetText(), "等待");
}

} // namespace

// A screenshot the disk cannot take fails its step (the executable then exits 3), instead of a truncated
// picture counted as done.
TEST_F(UiScriptRunTest, AScreenshotTheDiskCannotTakeFailsItsStep)
{
    const auto shot = std::filesystem::temp_directory_path() / ("halvek-ui-script-full-" + std::to_string(::getpid()) + ".png");
    // Makes AtomicFile's writes report a full disk without needing one. The fault is global, so it
    // is cleared right after the run, ahead of the checks.
    AtomicFile::SetWriteFault([](const std::filesystem::path&) { return ENOSPC; });
    Log::SetStderrEnabled(false);
    // Collects the log while stderr is off, so the system's reason can still be checked below.
    LogCapture log;
    const UiScriptRun run = Run("screenshot " + shot.string() + "\nclick Form/Ok\n");
    Log::SetStderrEnabled(true);
    AtomicFile::SetWriteFault({});
    EXPECT_EQ(run.outcome, UiScriptRun::Outcome::Failed);
    EXPECT_EQ(Failure(run), "walk.txt:1: cannot write the screenshot " + shot.string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));
    // A failed write must not leave a partial file under the final name, and the click after it
    // must not have run.
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_EQ(Bind<Text>(root, "Status")->GetText(), "等待");
}
