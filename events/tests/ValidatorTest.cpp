/*
 * Feeds event graphs to the loader and the validator and compares the reported problems with
 * expected texts. Small graphs come in as JSON through Problems, which joins parse and check
 * errors into one list of "location: message" lines. A very large cycle is built directly in
 * memory, and the folder checks run on a temporary directory and on the real content directory.
 * Locations are JSON paths whose numbers are positions in the nodes array, so reordering nodes in
 * a test graph changes the expected texts.
 */
#include "EventTestSupport.h"

#include "events/graph/EventGraphValidator.h"
#include "events/nodes/FlowNodes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Halvek::Testing {
namespace {

// Parse and CheckGraph append to the same list, so a caller sees the problems of both stages,
// parse errors first. When parsing yields no tree, the graph check is skipped and only the parse
// errors come back. `keep`, if given, receives the tree, which may be null.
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
    // Each fault sits on its own node. Positions count from 0, so "f" is 1 and "x" is 6. The cycle
    // needs both kinds of link: "j" reaches "m" by its jump target, and "m" returns to "j" by a
    // connection.
    auto problems = Problems(*this, R"({"guid": "g", "prime": "nope", "nodes": [
        {"id": "s", "kind": "StatementNode"},
        {"id": "f", "kind": "FightNode", "conditions": [{"type": "FightEndCondition"}]},
        {"id": "a", "kind": "StatementNode"}, {"id": "b", "kind": "StatementNode"},
        {"id": "j", "kind": "Jumper", "target": "m"},
        {"id": "m", "kind": "MultipleConditionNode", "conditions": [null]},
        {"id": "x", "kind": "NoSuchNode"}],
        "connections": [{"from": "s", "to": "a"}, {"from": "s", "to": "b"}, {"from": "f", "to": "a"},
                        {"from": "f", "to": "b"}, {"from": "m", "to": "j"}]})");
    // A substring search over all problems, so neither their order nor further messages matter
    // here.
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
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
    // With 100000 nodes in one ring, a walk that used a call frame per node would exhaust the
    // stack.
    for (int i = 0; i < 100000; ++i) {
        auto jumper = std::make_unique<Event::Jumper>();
        jumper->id = "j" + std::to_string(i);
        // The tree takes ownership of the jumper; the raw pointers are kept to link the nodes once
        // all of them exist, and stay usable while `tree` lives.
        jumpers.push_back(static_cast<Event::Jumper*>(tree.AddNode(std::move(jumper))));
    }
    // The modulo closes the ring: for i = 99999 the target is 100000 % 100000 = 0, so the last
    // jumper leads back to "j0".
    for (std::size_t i = 0; i < jumpers.size(); ++i) jumpers[i]->SetJumpTarget(jumpers[(i + 1) % jumpers.size()]);
    std::vector<Engine::DataError> errors;
    Event::EventGraphValidator::CheckGraph(tree, "g.json", errors);
    // The whole ring counts as one problem, reported at its first node, not once per member.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].location, "/nodes/0");
    EXPECT_NE(errors[0].message.find("\"j0\" is on a cycle"), std::string::npos) << errors[0].message;
}

TEST_F(EventTest, ValidatorNamesANodeOfThePotEscapeThatARoadReachesWithItsFormClosed)
{
    // Nodes by id: s (start), c (CookNode), m (CookMulNode), e (CookEndMulNode), p and x (the cooking
    // action's ToPot and Escape), t (a statement), q (a branch); the connections make the roads, and the
    // kinds with a condition per out-connection get as many empty ones.
    const nlohmann::json nodes = nlohmann::json::parse(R"([
        {"id": "s", "kind": "StatementNode"}, {"id": "c", "kind": "CookNode"},
        {"id": "m", "kind": "CookMulNode", "conditions": []},
        {"id": "e", "kind": "CookEndMulNode", "conditions": []},
        {"id": "p", "kind": "ActionNode", "action": {"type": "ChangeCookState", "AniState": "ToPot"}},
        {"id": "x", "kind": "ActionNode", "action": {"type": "ChangeCookState", "AniState": "Escape"}},
        {"id": "t", "kind": "StatementNode"},
        {"id": "q", "kind": "MultipleConditionNode", "conditions": []}])");
    struct Case {
        const char* roads;
        const char* fault; // the node named, or empty
    };
    // In the first case the road passes "c" before "m" and "p" before "e", so both waiting nodes
    // find the form open and nothing is reported. Dropping "c" and "p" from the road gives the
    // single-step faults below.
    const Case cases[] = {
        {R"([["s","c"],["c","m"],["m","t"],["t","p"],["p","e"]])", ""},
        {R"([["s","p"],["p","e"],["e","x"]])", ""},
        {R"([["s","e"]])", "/nodes/3: CookEndMulNode \"e\" waits for the pot escape's end"},
        {R"([["s","m"]])", "/nodes/2: CookMulNode \"m\" waits for the pot escape's choice"},
        // The pot-escape node opens the choice, not the pot.
        {R"([["s","c"],["c","e"]])", "/nodes/3: CookEndMulNode \"e\""},
        {R"([["s","p"],["p","x"],["x","e"]])", "/nodes/3: CookEndMulNode \"e\""},
        // One road of two passes the cooking action.
        {R"([["s","q"],["q","p"],["q","t"],["p","e"],["t","e"]])", "/nodes/3: CookEndMulNode \"e\""},
        // A node that is never reached waits for nothing.
        {R"([["s","t"],["m","e"]])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roads);
        // Built anew for each case, because the loop below adds conditions to the graph's nodes
        // and they must not carry over to the next case.
        nlohmann::json graph = {{"guid", "g"}, {"prime", "s"}, {"nodes", nodes}, {"connections", nlohmann::json::array()}};
        for (const auto& road : nlohmann::json::parse(c.roads)) {
            graph["connections"].push_back({{"from", road[0]}, {"to", road[1]}});
            // One null condition per outgoing road keeps the condition count valid. With roads q-p
            // and q-t, "q" ends up with [null, null]; without this, a count mismatch would be
            // reported beside the fault under test.
            for (auto& node : graph["nodes"])
                if (node["id"] == road[0] && node.contains("conditions")) node["conditions"].push_back(nullptr);
        }
        const auto problems = Problems(*this, graph.dump());
        // An empty fault means the graph must give no problem whatsoever; the continue keeps
        // problems[0] from being read on an empty list.
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
        // rfind with position 0 matches only at the start, so this is a prefix test: location and
        // node must agree, while the rest of the message is free.
        EXPECT_EQ(problems[0].rfind(c.fault, 0), 0u) << problems[0];
    }
}

TEST_F(EventTest, FolderCheckFindsDuplicateGuidsAndRecordsThatDoNotMatch)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("halvek-events-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Events");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before CheckFolder reads it.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
    write("Events/a.json", R"({"guid": "same", "nodes": [{"id": "s", "kind": "StatementNode"}]})");
    write("Events/b.json", R"({"guid": "same", "nodes": [{"id": "s", "kind": "StatementNode"},
        {"id": "d", "kind": "TriDialogNode", "AimDialogue": "Dialogs/gone.json"}]})");
    // The first record names an existing file whose guid is "same", not "other"; the second names
    // a file that was never written.
    write("Events/EventDataBase.json", R"({"libraries": [{"key": "k", "EventAssets": [
        {"Guid": "other", "Asset": "Events/a.json"}, {"Guid": "x", "Asset": "Events/missing.json"}]}]})");
    auto errors = Event::EventGraphValidator::CheckFolder(dir);
    // Removed before the assertions, since a failing ASSERT leaves the test at once and would
    // leave the folder behind.
    std::filesystem::remove_all(dir);
    // The order is part of the expectation: graph problems come before those of the database. The
    // duplicate guid is charged to b.json, the second file to use it, not to a.json.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].file, "Events/b.json");
    EXPECT_EQ(errors[0].location, "/guid");
    EXPECT_EQ(errors[1].location, "/nodes/1/AimDialogue");
    EXPECT_EQ(errors[2].location, "/libraries/0/EventAssets/0/Guid");
    EXPECT_EQ(errors[3].location, "/libraries/0/EventAssets/1/Asset");
}

TEST_F(EventTest, TheDefaultGraphsLoadAndPassTheValidator)
{
    // Runs on the real content, so an edit to a graph or a database record can fail this test
    // without any code change.
    EXPECT_TRUE(Event::EventGraphValidator::CheckFolder(HALVEK_CONTENT_DIR).empty());
}

} // namespace
} // namespace Halvek::Testing
