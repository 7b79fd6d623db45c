// The game's whole content check (every registered validator) on small broken packs and on the default
// pack with one fault made in it.

#include "app/GameContentChecks.h"
#include "app/GamePanels.h"
#include "app/GameUIChannel.h"
#include "engine/content/ContentCheck.h"
#include "engine/io/AtomicFile.h"
#include "events/nodes/NodeFactory.h"
#include "events/nodes/NodeScreens.h"
#include "framework/ui/UIComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the content check end to end: a test lays out a pack in its own temporary directory, runs
// the check over it and compares the text report, and in places the returned error count, with
// what the pack should yield. Three fixtures share this scheme. The first starts from an empty
// catalog, the second derives from it and writes a small connected story, and the third copies the
// real content and damages the copy. A pack must be complete before the check runs, and tests that
// loop over cases restore or rebuild it between runs so that findings cannot carry over.
class GameContentCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This runs before each test, so several times when one process runs many tests. Repeated
        // registration must not double the validators, since tests here compare exact lists and
        // counts of findings.
        Halvek::RegisterGameContentChecks();
        // The process id keeps parallel test processes apart, and the test name keeps the tests of
        // one process apart.
        dir = fs::temp_directory_path() /
            ("halvek-check-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a directory with the same name, and its
        // files would add findings.
        fs::remove_all(dir);
        Write("catalog.json", R"({"entries": []})");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The name is relative to the pack's root and may contain a subdirectory. Nothing here creates
    // directories, so the write itself has to. A failed ASSERT leaves only this helper: the test
    // is marked as failed but goes on.
    void Write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / name, text).ok());
    }
    // Returns the whole report and drops the error count, for tests that look for particular
    // lines. The small packs lack much of what the game needs, so other findings are expected
    // beside the one under test.
    std::string Check()
    {
        std::ostringstream out;
        Engine::RunContentCheck(dir, out);
        return out.str();
    }

    fs::path dir;
};

// Builds JSON that is well formed at whatever depth is asked for: Nested(2, false) gives [[1]].
// With objects, each level also carries a Guid and an Asset, so it has the shape of a reference to
// an event graph and not just of a plain container.
std::string Nested(std::size_t depth, bool objects)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "{\"Guid\": \"g\", \"Asset\": \"Events/x.json\", \"next\": " : "[";
    // The innermost value; without it the object form would end in a key with no value and fail as
    // a syntax error instead of for its depth.
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

} // namespace

// Covers both container kinds, because a walk may descend through arrays and objects by different
// code. Reaching the expectations at all is half of the test: a stack overflow would end the
// process.
TEST_F(GameContentCheck, ADeeplyNestedConfigurationOrEventDatabaseIsAnErrorNotACrash)
{
    struct Case {
        const char* file;
        bool objects;
        // Only the beginning of the reported JSON pointer, so the test does not fix the depth at
        // which the check gives up.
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
        // Removes the file of the case before, whose own depth error would otherwise stay in the
        // report. The catalog lies in the root and survives.
        fs::remove_all(dir / "Config");
        fs::remove_all(dir / "Events");
        Write(c.file, Nested(100000, c.objects));
        const std::string text = Check();
        // The search for the message then starts from this position, so an earlier depth error
        // about another file cannot satisfy it. The failure output is cut to 4000 characters
        // because a pointer into such a document could be enormous.
        const std::size_t at = text.find(std::string(c.file) + ": " + c.pointerStart);
        ASSERT_NE(at, std::string::npos) << text.substr(0, 4000);
        EXPECT_NE(text.find("nested too deeply", at), std::string::npos) << text.substr(0, 4000);
    }
}

// The template has two faults: ScrollView exists but carries only an Image, and the button's child
// is spelled "Retrun". The first is reported at the components of the existing child,
// /children/1/children/0, and the second at the children array of Rim, /children/1, as there is no
// child to point to.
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
    // Counts the places where the report names this file, stepping one character past each hit.
    // Exactly two shows that the parts of the template that are right, such as the Canvas and Bkg,
    // raise nothing.
    std::size_t missionLines = 0;
    for (std::size_t at = text.find("UI/MissionPanel.json: "); at != std::string::npos;
         at = text.find("UI/MissionPanel.json: ", at + 1))
        ++missionLines;
    EXPECT_EQ(missionLines, 2u) << text;
}

// The route runs from "s" straight to "pot", with only a StatementNode before it. Node pointers
// count from zero, so "pot", the second entry, is /nodes/1.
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

// The pack holds nothing but a catalog, so each template is missing, and the line saying so proves
// that the panel takes part in the binding check. The name the game opens a panel by and the
// template name derived from its type are separate values, and both are tested.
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

// The lines of `text` that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, so expected lines are written without one. An empty prefix
    // matches each line and so just splits the report.
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) lines.push_back(line);
    }
    return lines;
}

// A town whose main event has a node of every kind but DelayNode and unlocks a follow-up; a side graph
// that nothing lists or unlocks holds the DelayNode and the only fight with enemy 103.
class ReachPack : public GameContentCheck {
protected:
    // The end of the warning about evt-stray, without the file and pointer that come before it.
    static constexpr const char* kStray = "the event graph evt-stray is in no list of areas, the road or roles nor in a "
                                          "library the game draws from (rest, Dead), and no reached event graph unlocks it";

    // The map goes from a node kind to raw JSON members, without braces, that are added to the
    // node of that kind. For example, FightNode with "EnemyId": 101 becomes {"id": "FightNode",
    // "kind": "FightNode", "EnemyId": 101}. Kinds that are not in the map get only an id and a
    // kind.
    void WritePack(const std::map<std::string, std::string>& fields = {})
    {
        std::string nodes;
        for (const std::string& kind : Halvek::Event::NodeKindNames()) {
            // Left out here so that the only DelayNode is in evt-stray; a node in an unreached
            // graph must not count as use of its kind.
            if (kind == "DelayNode") continue;
            const auto field = fields.find(kind);
            nodes += std::string(nodes.empty() ? "" : ",\n") + R"({"id": ")" + kind + R"(", "kind": ")" + kind + "\"" +
                (field != fields.end() ? ", " + field->second : "") + "}";
        }
        // Starts with a comma because it follows the generated nodes. Being last, it does not
        // shift their indices, and it is the only thing that makes evt-follow reached.
        nodes += R"(,
            {"id": "unlock", "kind": "ActionNode", "action": {"type": "UnlockEvent", "CurEventTree": "evt-follow"}})";
        Write("Events/evt-town.json", R"({"guid": "evt-town", "nodes": [)" + nodes + "]}");
        // Uses enemies 102 and 101, one from each list, which leaves 103 as the only enemy without
        // a reached fight.
        Write("Events/evt-follow.json", R"({"guid": "evt-follow", "nodes": [
            {"id": "brawl", "kind": "MulFightNode", "MainEnemies": [102], "ExtraEnemies": [101]}]})");
        Write("Events/evt-stray.json", R"({"guid": "evt-stray", "nodes": [
            {"id": "wait", "kind": "DelayNode"}, {"id": "fight", "kind": "FightNode", "EnemyId": 103}]})");
        // The order matters to the expected pointers: evt-stray is the second asset of the second
        // library, hence /libraries/1/EventAssets/1.
        Write("Events/EventDataBase.json", R"({"libraries": [
            {"key": "main", "Name": "主线", "EventAssets": [{"Guid": "evt-town", "Asset": "Events/evt-town.json"}]},
            {"key": "side", "Name": "支线", "EventAssets": [{"Guid": "evt-follow", "Asset": "Events/evt-follow.json"},
                                                         {"Guid": "evt-stray", "Asset": "Events/evt-stray.json"}]}]})");
        // The root of everything reached: the City terrain lists evt-town, and evt-town unlocks
        // evt-follow. The same terrain also makes the town stops available.
        Write("Config/ContinentConfig.json", R"({"$class": "ContinentConfig", "BaseItemList": [{"Id": 0, "Name": "东土",
            "TerrainDatas": [{"Id": 0, "Name": "长安", "TerrainType": "City", "EventGroups": [
                {"MainEventGroup": [{"Guid": "evt-town", "Asset": "Events/evt-town.json"}]}]}]}]})");
        Write("Config/PartnerConfig.json", R"({"$class": "PartnerConfig", "BaseItemList": [
            {"Id": 101, "Name": "山魈", "CanBePartner": false}, {"Id": 102, "Name": "狼妖", "CanBePartner": false},
            {"Id": 103, "Name": "蛇妖", "CanBePartner": false}]})");
        Write("Dialogs/talk.json",
              R"({"guid": "dlg-talk", "nodes": [{"id": "hi", "kind": "StatementNode", "statement": "来了"}]})");
    }
    // The members that let evt-town use enemy 101 and the dialogue in talk.json. Tests take this
    // map and change or remove single kinds before they call WritePack.
    static std::map<std::string, std::string> TownFields()
    {
        return {{"FightNode", R"("EnemyId": 101)"},
                {"TriDialogNode", R"("AimDialogue": "Dialogs/talk.json")"},
                {"AstrologyNode", R"("Id": -1)"}};
    }
    // Runs the check and returns just the warnings, in report order. The full report stays in the
    // text member, for failure messages and for tests that need the error lines; the error count
    // is handed out only when a pointer is given.
    std::vector<std::string> Warnings(int* errors = nullptr)
    {
        std::ostringstream out;
        const int found = Engine::RunContentCheck(dir, out);
        if (errors != nullptr) *errors = found;
        text = out.str();
        return LinesStartingWith(text, "warning: ");
    }

    std::string text;
};

} // namespace

// Compares the complete list, so a surplus warning or a changed order fails as well. The error
// count is taken from the run instead of being fixed, since this pack has no panel templates and
// so has errors of its own.
TEST_F(ReachPack, WarnsOfAnUnusedNodeKindAnUnreachedEnemyAndAnUnlistedGraphByName)
{
    WritePack(TownFields());
    const std::vector<std::string> expected = {
        "warning: Events: no reached event graph has a node of the kind DelayNode",
        "warning: Events/EventDataBase.json: /libraries/1/EventAssets/1: " + std::string(kStray),
        "warning: Config/PartnerConfig.json: /BaseItemList/2: the enemy 103 (蛇妖) is in no fight of a reached event graph",
    };
    int errors = 0;
    EXPECT_EQ(Warnings(&errors), expected) << text;
    // Warnings are counted apart and leave the result, the number of errors, alone.
    EXPECT_NE(text.find("content " + dir.string() + ": " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                        ", 3 warnings\n"),
              std::string::npos)
        << text;
    // One line for each error, three warnings and the closing summary. A finding that ran over two
    // lines, or was printed without being counted, would break the sum.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), errors + 3 + 1) << text;
}

// Each case changes the pack in one respect and lists only the warnings this adds. The case with a
// daily event and a mission adds none, which shows that being named there does not make evt-stray
// reached. The case without a town still lists evt-town under a Forest, so the graphs stay reached
// and only the five town stops are lost.
TEST_F(ReachPack, WarnsOfEachScreenStopPartnerAstrologyEventAndDialogueNothingReachedBrings)
{
    const std::string noTown = "warning: Config/ContinentConfig.json: no area is a town (a City terrain): the town stop ";
    struct Case {
        const char* name;
        std::map<std::string, std::string> fields;              // over the town's node fields; empty takes one out
        std::vector<std::pair<std::string, std::string>> files; // written over the pack
        std::vector<std::string> extra;                         // the warnings besides those of the plain pack
    };
    const Case cases[] = {
        {"a dialogue node naming no dialogue, and an unused dialogue",
         {{"TriDialogNode", ""}},
         {},
         {"warning: Events: no reached event graph opens the screen DialogPanel (TriDialogNode)",
          "warning: Dialogs/talk.json: the dialogue is played by no reached event graph and named by no record"}},
        {"a dialogue a record names",
         {{"TriDialogNode", ""}},
         {{"Config/PartnerDialogConfig.json",
           R"({"$class": "PartnerDialogConfig", "BaseItemList": [{"Id": 0, "DialogTreeAsset": "Dialogs/talk.json"}]})"}},
         {"warning: Events: no reached event graph opens the screen DialogPanel (TriDialogNode)"}},
        {"a graph only a daily event and a mission name, which nothing starts",
         {},
         {{"Config/DailyEveConfig.json", R"({"$class": "DailyEveConfig", "BaseItemList": [{"Id": 0,
               "EveData": {"Guid": "evt-stray", "Asset": "Events/evt-stray.json"}}]})"},
          {"Config/MissionConfig.json", R"({"$class": "MissionConfig", "BaseItemList": [{"Id": 0,
               "UnlockEve": {"Guid": "evt-stray", "Asset": "Events/evt-stray.json"}}]})"}},
         {}},
        {"no town",
         {},
         {{"Config/ContinentConfig.json", R"({"$class": "ContinentConfig", "BaseItemList": [{"Id": 0,
               "TerrainDatas": [{"Id": 0, "TerrainType": "Forest", "EventGroups": [
                   {"MainEventGroup": [{"Guid": "evt-town", "Asset": "Events/evt-town.json"}]}]}]}]})"}},
         {noTown + "Inn (InnPanel) is never shown", noTown + "Shop (ShopPanel) is never shown",
          noTown + "FolkHouse (FolkHousePanel) is never shown", noTown + "PickUpMat (DealPanel) is never shown",
          noTown + "BabelTree (BabelTreePanel) is never shown"}},
        {"an astrology node that names one event",
         {{"AstrologyNode", R"("Id": 1)"}},
         {{"Config/AstrologyConfig.json", R"({"$class": "AstrologyConfig", "BaseItemList": [
               {"Id": 0, "Note": "小吉"}, {"Id": 1, "Note": "大吉"}]})"}},
         {"warning: Config/AstrologyConfig.json: /BaseItemList/0: the astrology event 0 (小吉) is drawn by no reached event "
          "graph"}},
        {"partners: one joined, one trialled, one an effect gives, one met nowhere",
         {{"ActionNode", R"("action": {"type": "GetPartner", "PartnerId": 1})"}, {"ApprenticeNode", R"("PartnerId": 2)"}},
         {{"Config/PartnerConfig.json", R"({"$class": "PartnerConfig", "BaseItemList": [
               {"Id": 1, "Name": "悟石", "CanBePartner": true}, {"Id": 2, "Name": "悟鬃", "CanBePartner": true},
               {"Id": 3, "Name": "悟鳅", "CanBePartner": true}, {"Id": 4, "Name": "悟鹤", "CanBePartner": true},
               {"Id": 103, "Name": "蛇妖", "CanBePartner": false}]})"},
          {"Config/TalentConfig.json", R"({"$class": "TalentConfig", "BaseItemList": [{"Id": 0,
               "EffectDatas": [{"EffectType": "GetPartner", "PartnerIds": [3]}]}]})"}},
         {"warning: Config/PartnerConfig.json: /BaseItemList/3: the partner 4 (悟鹤) is met in no reached event graph (no fight, "
          "joining or apprentice trial) and given by no effect"}},
    };
    const std::vector<std::string> plain = {
        "warning: Events: no reached event graph has a node of the kind DelayNode",
        "warning: Events/EventDataBase.json: /libraries/1/EventAssets/1: " + std::string(kStray),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases write files that WritePack does not overwrite, such as TalentConfig.json, so the
        // whole pack goes. That takes the catalog from SetUp with it, which is why it is written
        // again.
        fs::remove_all(dir);
        Write("catalog.json", R"({"entries": []})");
        std::map<std::string, std::string> fields = TownFields();
        for (const auto& [kind, field] : c.fields) {
            if (field.empty()) fields.erase(kind);
            else fields[kind] = field;
        }
        WritePack(fields);
        // Must come after WritePack, because some cases replace files it has just written, such as
        // ContinentConfig.json and PartnerConfig.json.
        for (const auto& [name, content] : c.files) Write(name, content);
        const std::vector<std::string> warnings = Warnings();
        for (const std::string& line : plain) {
            EXPECT_NE(std::find(warnings.begin(), warnings.end(), line), warnings.end()) << text;
        }
        std::vector<std::string> rest;
        for (const std::string& line : warnings) {
            // The warning about enemy 103 is matched by its text and not kept in the plain list,
            // because its pointer moves: it is record 2 in the usual PartnerConfig, but record 4
            // in the partner case.
            if (std::find(plain.begin(), plain.end(), line) == plain.end() && line.find("enemy 103") == std::string::npos)
                rest.push_back(line);
        }
        EXPECT_EQ(rest, c.extra) << text;
    }
}

// Makes two references to graphs outside the database: evt-road, listed by the travel
// configuration, and evt-gone, named by an unlock.
TEST_F(ReachPack, AGraphListedOrUnlockedButMissingFromTheEventDataBaseIsAnError)
{
    std::map<std::string, std::string> fields = TownFields();
    // Changes the generated ActionNode only. The separate "unlock" node at the end still names
    // evt-follow, which is in the database and must not be reported.
    fields["ActionNode"] = R"("action": {"type": "UnlockEvent", "CurEventTree": "evt-gone"})";
    WritePack(fields);
    // The graph file itself exists, so the finding can only be about its absence from the
    // database.
    Write("Events/evt-road.json", R"({"guid": "evt-road", "nodes": [{"id": "s", "kind": "StatementNode"}]})");
    Write("Config/TravelConfig.json", R"({"$class": "TravelConfig", "BaseItemList": [{"Id": 0,
        "Events": [{"Guid": "evt-road", "Asset": "Events/evt-road.json"}]}]})");
    // Called to fill the text member; the returned warnings are not needed.
    Warnings();
    // Works out the index of the ActionNode in evt-town by following WritePack's order and its
    // omission of DelayNode. If the kinds began StatementNode, DelayNode, ActionNode, the index
    // would be 1, not 2.
    std::size_t actionNode = 0;
    const std::vector<std::string> kinds = Halvek::Event::NodeKindNames();
    for (const std::string& kind : kinds) {
        if (kind == "ActionNode") break;
        if (kind != "DelayNode") ++actionNode;
    }
    const std::vector<std::string> expected = {
        "Config/TravelConfig.json: /BaseItemList/0/Events/0/Guid: the event graph evt-road is not in Events/EventDataBase.json: "
        "a "
        "life saved inside it, or queued to it, cannot find it",
        "Events/evt-town.json: /nodes/" + std::to_string(actionNode) +
            "/action/CurEventTree: UnlockEvent names the event graph \"evt-gone\", which Events/EventDataBase.json does not "
            "list: "
            "it would never start",
    };
    std::vector<std::string> lookups;
    // Picks out both wordings of a failed database lookup from all lines, so the comparison also
    // fails if a graph that is properly listed gets reported.
    for (const std::string& line : LinesStartingWith(text, "")) {
        if (line.find("Events/EventDataBase.json does not list") != std::string::npos ||
            line.find("is not in Events/EventDataBase.json") != std::string::npos)
            lookups.push_back(line);
    }
    EXPECT_EQ(lookups, expected) << text;
}

// Ties three sources together: the table of screens per node kind, the factory's kinds and the
// panels the channel can open. A kind or screen renamed in just one of them fails here.
TEST_F(GameContentCheck, EachScreenANodeKindOpensIsAPanelTheGameOpensByName)
{
    const Halvek::GameUIChannel channel;
    const std::vector<std::string> kinds = Halvek::Event::NodeKindNames();
    for (const Halvek::Event::NodeScreen& entry : Halvek::Event::NodeScreens()) {
        const std::string kind(entry.kind);
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind << " is no node kind";
        EXPECT_TRUE(channel.Knows(std::string(entry.screen))) << kind << " opens " << entry.screen;
        const auto node = Halvek::Event::CreateNode(kind);
        // Has to be an ASSERT, because the node is dereferenced below.
        ASSERT_NE(node, nullptr) << kind;
        // A condition node opens the dice only for a roll, and a dialogue node only a dialogue it names.
        if (kind != "ConditionNode" && kind != "TriDialogNode") {
            EXPECT_EQ(Halvek::Event::ScreenOpenedBy(*node), entry.screen) << kind;
        }
    }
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
        // Tests damage this copy, so the content directory itself stays unchanged.
        fs::copy(HALVEK_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Check(int* errors)
    {
        std::ostringstream out;
        *errors = Engine::RunContentCheck(dir, out);
        return out.str();
    }
    // Binary mode keeps the bytes as they are, so text read here can be written back unchanged. A
    // file that cannot be opened gives an empty string, not an error.
    std::string Read(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Changes the first occurrence only; an empty replacement cuts the text out.
    void Replace(const std::string& name, const std::string& from, const std::string& to)
    {
        std::string text = Read(name);
        const std::size_t at = text.find(from);
        // Stops when the content no longer holds the expected text. Otherwise the replace below
        // would throw on a position of npos, and no fault would have been made.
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
    // What the story leaves out of play is for its authors to read; it does not fail the pack.
    for (const std::string& line : LinesStartingWith(text, "warning: ")) std::cout << line << "\n";
}

// The error count must equal the number of expected lines, so a missing file may cause no further
// errors. A picture gives one error per place that uses it: Bkg_Begin is used by two templates and
// gives two.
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
        // Starts each case from a fresh copy, as the file removed by the case before would still
        // be reported.
        fs::remove_all(dir);
        fs::copy(HALVEK_CONTENT_DIR, dir, fs::copy_options::recursive);
        // remove returns false when there was no such file, so a case that names content since
        // renamed fails here.
        ASSERT_TRUE(fs::remove(dir / c.removed));
        if (c.catalogEntry) Replace("catalog.json", c.catalogEntry, "");
        int errors = 0;
        const std::string text = Check(&errors);
        EXPECT_EQ(errors, static_cast<int>(c.expected.size())) << text;
        for (const std::string& line : c.expected) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

// Renames a clip instead of deleting it, which keeps the figure file well formed and leaves the
// missing name as the only fault. The cases cover figures matched by a name pattern and one named
// outright.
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
        // Relies on the spacing in the figure files. The closing quote in the pattern keeps Idle_2
        // from matching a longer name that begins the same way.
        Replace(c.figure, std::string("\"name\": \"") + c.clip + "\"", "\"name\": \"Renamed\"");
        int errors = 0;
        const std::string text = Check(&errors);
        EXPECT_EQ(errors, 1) << text;
        EXPECT_NE(
            text.find(std::string(c.figure) + ": /clips: no clip \"" + c.clip + "\", which the game plays on " + c.family + "\n"),
            std::string::npos)
            << text;
        // Putting back the one file is enough to undo the case, with no new copy of the pack. If
        // that fails the test ends, since the next case would count this fault as well.
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / c.figure, kept).ok());
    }
}
