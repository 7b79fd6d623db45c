#include "EventTestSupport.h"

#include "events/graph/EventGraphValidator.h"
#include "events/nodes/FlowNodes.h"

#include <filesystem>
#include <fstream>

namespace Halvek::Testing {
namespace {

std::vector<std::string> Problems(EventTest& test, const std::string& json, std::shared_ptr<Event::EventTree>* keep = nullptr)
{
    std::vector<Engine::DataError> errors;
    auto tree = Event::EventGraphLoader::Parse(json, "g.json", errors);
    if (tree) Event::EventGraphValidator::CheckGraph(*tree, "g.json", errors);
    if (keep) *keep = tree;
    (void)test;
    std::vector<std::string> texts;
    for (const auto& e : errors) texts.push_back(e.location + ": " + e.message);
    return texts;
}

TEST_F(EventTest, ValidatorNamesEachBrokenPartOfAGraph)
{
    auto problems = Problems(*this, R"({"guid": "g", "prime": "nope", "nodes": [
        {"id": "s", "kind": "StatementNode"},
        {"id": "f", "kind": "FightNode", "conditions": [{"type": "FightEndCondition"}]},
        {"id": "a", "kind": "StatementNode"}, {"id": "b", "kind": "StatementNode"},
        {"id": "j", "kind": "Jumper", "target": "m"},
        {"id": "m", "kind": "MultipleConditionNode", "conditions": [null]},
        {"id": "x", "kind": "NoSuchNode"}],
        "connections": [{"from": "s", "to": "a"}, {"from": "s", "to": "b"}, {"from": "f", "to": "a"},
                        {"from": "f", "to": "b"}, {"from": "m", "to": "j"}]})");
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("/prime: no node \"nope\""));
    EXPECT_TRUE(has("/nodes/6/kind: unknown node kind"));
    EXPECT_TRUE(has("/nodes/0: StatementNode allows at most 1"));
    EXPECT_TRUE(has("/nodes/1/conditions: needs one condition per out-connection: 1 for 2"));
    EXPECT_TRUE(has("cycle of nodes that move on by themselves"));
}

TEST_F(EventTest, ValidatorWalksALongCycleOfSelfDrivenNodesWithoutRunningOutOfStack)
{
    Event::EventTree tree;
    std::vector<Event::Jumper*> jumpers;
    for (int i = 0; i < 100000; ++i) {
        auto jumper = std::make_unique<Event::Jumper>();
        jumper->id = "j" + std::to_string(i);
        jumpers.push_back(static_cast<Event::Jumper*>(tree.AddNode(std::move(jumper))));
    }
    for (std::size_t i = 0; i < jumpers.size(); ++i) jumpers[i]->SetJumpTarget(jumpers[(i + 1) % jumpers.size()]);
    std::vector<Engine::DataError> errors;
    Event::EventGraphValidator::CheckGraph(tree, "g.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].location, "/nodes/0");
    EXPECT_NE(errors[0].message.find("\"j0\" is on a cycle"), std::string::npos) << errors[0].message;
}

TEST_F(EventTest, FolderCheckFindsDuplicateGuidsAndRecordsThatDoNotMatch)
{
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-events-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Events");
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("Events/a.json", R"({"guid": "same", "nodes": [{"id": "s", "kind": "StatementNode"}]})");
    write("Events/b.json", R"({"guid": "same", "nodes": [{"id": "s", "kind": "StatementNode"},
        {"id": "d", "kind": "TriDialogNode", "AimDialogue": "Dialogs/gone.json"}]})");
    write("Events/EventDataBase.json", R"({"libraries": [{"key": "k", "EventAssets": [
        {"Guid": "other", "Asset": "Events/a.json"}, {"Guid": "x", "Asset": "Events/missing.json"}]}]})");
    auto errors = Event::EventGraphValidator::CheckFolder(dir);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].file, "Events/b.json");
    EXPECT_EQ(errors[0].location, "/guid");
    EXPECT_EQ(errors[1].location, "/nodes/1/AimDialogue");
    EXPECT_EQ(errors[2].location, "/libraries/0/EventAssets/0/Guid");
    EXPECT_EQ(errors[3].location, "/libraries/0/EventAssets/1/Asset");
}

TEST_F(EventTest, TheDefaultGraphsLoadAndPassTheValidator)
{
    EXPECT_TRUE(Event::EventGraphValidator::CheckFolder(HALVEK_CONTENT_DIR).empty());
}

} // namespace
} // namespace Halvek::Testing
