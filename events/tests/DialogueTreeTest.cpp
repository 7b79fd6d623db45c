/*
 * Plays dialogue graphs written as inline JSON and checks what they ask for, how they end and
 * which errors broken ones give. DialogueTree announces its requests through static signals; the
 * fixture subscribes to them, appends a readable entry to one trace and normally answers from
 * inside the handler, so a dialogue can run to its end within StartDialogue. With answering
 * switched off, a test steps the dialogue itself through the stored continuation. The loader and
 * validator tests instead feed in broken graphs and search the joined error text for a file, a
 * JSON pointer or a message.
 */
#include "events/dialogue/DialogueTree.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/dialogue/DialogueGraphValidator.h"
#include "events/dialogue/DialogueTreeController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Dialogue::DialogueGraphLoader;
using Dialogue::DialogueGraphValidator;
using Dialogue::DialogueTree;

// Two speakers, a line each, then a choice whose branches end with opposite flags.
const char* kGraph = R"({
  "guid": "dlg-test", "actorParameters": [{"name": "甲", "id": "a"}, {"name": "乙", "id": "b"}],
  "prime": "l1",
  "nodes": [
    {"id": "l1", "kind": "StatementNode", "actorName": "甲", "statement": {"text": "走吧."}},
    {"id": "l2", "kind": "StatementNode", "actorName": "乙", "statement": "好。"},
    {"id": "c", "kind": "MultipleChoiceNode", "actorName": "甲", "availableTime": 5, "showLastStatement": true,
     "availableChoices": [{"statement": {"text": "左"}}, {"statement": {"text": "右"}}]},
    {"id": "j", "kind": "Jumper", "target": "win"},
    {"id": "win", "kind": "FinishNode", "finishState": true},
    {"id": "lose", "kind": "FinishNode", "finishState": false}
  ],
  "connections": [{"from": "l1", "to": "l2"}, {"from": "l2", "to": "c"}, {"from": "c", "to": "j"}, {"from": "c", "to": "lose"}]
})";

// The fixed path is the file name the loader puts into its errors, so the expected texts in the
// tables below depend on it.
std::shared_ptr<DialogueTree> Parse(const std::string& text, std::vector<Engine::DataError>& errors)
{
    return DialogueGraphLoader::Parse(text, "Dialogs/Test.json", errors);
}

// Puts one error on each line, so a substring search finds the wanted error wherever it stands
// among others; an empty list gives an empty string.
std::string Joined(const std::vector<Engine::DataError>& errors)
{
    std::string all;
    for (const auto& e : errors) all += e.ToString() + "\n";
    return all;
}

// Answers every request at once and writes down what the dialogue asked for.
class DialogueTreeTest : public ::testing::Test {
protected:
    // The order of the Add calls fixes the positions in `ids` that TearDown uses, so a new handler
    // belongs at the end or both places must change.
    void SetUp() override
    {
        ids.push_back(DialogueTree::OnDialogueStarted.Add([this](DialogueTree&) { trace.push_back("start"); }));
        ids.push_back(DialogueTree::OnDialogueFinished.Add([this](DialogueTree&) { trace.push_back("end"); }));
        ids.push_back(DialogueTree::OnDialoguePaused.Add([this](DialogueTree&) { trace.push_back("pause"); }));
        ids.push_back(DialogueTree::OnSubtitlesRequest.Add([this](Dialogue::SubtitlesRequestInfo& info) {
            trace.push_back(info.actor->name() + ":" + info.statement.text());
            // Stored before answering: the answer may raise the next line's request inside this
            // call, and storing afterwards would then put the older continuation back over the
            // newer one.
            lastContinue = info.Continue;
            if (answer) info.Continue();
        }));
        ids.push_back(DialogueTree::OnMultipleChoiceRequest.Add([this](Dialogue::MultipleChoiceRequestInfo& info) {
            std::string line = info.actor->name() + "?";
            // Each option's text is followed directly by its index. With two choices, five seconds
            // and the last statement shown, the finished entry reads "行者?左0右1 t5 last".
            for (const auto& [statement, index] : info.options) line += statement.text() + std::to_string(index);
            line += " t" + std::to_string(static_cast<int>(info.availableTime)) + (info.showLastStatement ? " last" : "");
            trace.push_back(line);
            if (answer) info.SelectOption(choose);
        }));
    }
    void TearDown() override
    {
        // The signals are static and the handlers capture `this`, so one left behind would write
        // into a destroyed fixture during a later test.
        DialogueTree::OnDialogueStarted.Remove(ids[0]);
        DialogueTree::OnDialogueFinished.Remove(ids[1]);
        DialogueTree::OnDialoguePaused.Remove(ids[2]);
        DialogueTree::OnSubtitlesRequest.Remove(ids[3]);
        DialogueTree::OnMultipleChoiceRequest.Remove(ids[4]);
    }

    std::vector<int> ids;
    std::vector<std::string> trace;
    std::function<void()> lastContinue;
    // When false, requests stay open and the test has to call `lastContinue` itself.
    bool answer = true;
    // Zero-based index handed to SelectOption for a choice request.
    int choose = 0;
};

// Choices match the out-connections of c in the order they are listed: choice 0 goes over the
// jumper j to "win" and reports true, choice 1 goes straight to "lose" and reports false.
TEST_F(DialogueTreeTest, LinesAndChoicesRunInOrderAndTheBranchTakenDecidesTheFinishFlag)
{
    struct Case {
        int choice;
        bool success;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        // Both cases run on one fixture, so the entries of the first would otherwise still be
        // there for the second comparison.
        trace.clear();
        choose = c.choice;
        std::vector<Engine::DataError> errors;
        auto tree = Parse(kGraph, errors);
        ASSERT_TRUE(tree && errors.empty()) << Joined(errors);
        // Its name differs from 甲, so the trace can tell an assigned actor from one made up out of
        // the parameter's name.
        Event::EventActor first("行者");
        tree->actorParameters[0].SetActor(&first); // 乙 keeps no actor: a stand-in named after it speaks
        Dialogue::DialogueTreeController controller;
        std::vector<bool> results;
        controller.StartDialogue(tree, &first, [&results](bool ok) { results.push_back(ok); });
        // The trace is the same for both choices, because the jumper and the finish nodes request
        // nothing; only the reported flag tells the branches apart.
        EXPECT_EQ(trace, (std::vector<std::string>{"start", "行者:走吧.", "乙:好。", "行者?左0右1 t5 last", "end"}));
        // Collecting the results in a vector also catches a callback that runs twice or not at
        // all, which a single bool would hide.
        EXPECT_EQ(results, std::vector<bool>{c.success}) << "choice " << c.choice;
        EXPECT_FALSE(tree->isRunning());
    }
}

// A continuation is good only for the request that handed it out. The test keeps old ones across a
// pause and a stop and calls them late, when they must neither move the dialogue nor finish it
// again.
TEST_F(DialogueTreeTest, AnswersOfAPausedOrStoppedDialogueAreIgnoredAndStopReportsFailure)
{
    answer = false;
    std::vector<Engine::DataError> errors;
    auto tree = Parse(kGraph, errors);
    ASSERT_TRUE(tree);
    std::vector<bool> results;
    tree->StartDialogue(nullptr, [&results](bool ok) { results.push_back(ok); });
    ASSERT_EQ(trace.back(), "甲:走吧."); // a parameter without an actor speaks through a stand-in of its name
    // A copy is needed because the request repeated by Resume overwrites `lastContinue`.
    auto stale = lastContinue;
    tree->Pause();
    stale(); // the line answered after the pause
    EXPECT_EQ(tree->currentNode()->id, "l1");
    tree->Resume(); // asks for the same line again
    EXPECT_EQ(trace.back(), "甲:走吧.");
    // The continuation from the repeated request works, so the pause voids the old answer without
    // blocking the line itself.
    lastContinue();
    EXPECT_EQ(tree->currentNode()->id, "l2");
    stale = lastContinue;
    tree->Stop();
    stale();
    // Checked after the late answer: Stop reports false once, and the stale continuation adds no
    // second result.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(trace.back(), "end");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pause"), 1);
}

// Only the error list is examined, not the returned tree. Pointers count array elements from zero,
// so "/nodes/1/id" is the second node, the one that repeats the id.
TEST(DialogueGraphLoaderTest, BadFilesAreReportedWithFileAndPointer)
{
    struct Case {
        const char* json;
        const char* expected;
    };
    // `expected` is a substring of the joined errors, so an entry may give just the pointer where
    // the wording does not matter. The last entry is JSON that breaks off after a key, for which
    // only the file name is expected.
    const Case cases[] = {
        {R"({"nodes": []})", "Dialogs/Test.json: /guid"},
        {R"({"guid": "g", "nodes": [{"id": "a", "kind": "Speech"}]})", "/nodes/0/kind: unknown node kind \"Speech\""},
        {R"({"guid": "g", "nodes": [{"id": "a", "kind": "FinishNode"}], "connections": [{"from": "a", "to": "b"}]})",
         "/connections/0/to: no node \"b\""},
        {R"({"guid": "g", "prime": "x", "nodes": [{"id": "a", "kind": "FinishNode"}]})", "/prime: no node \"x\""},
        {R"({"guid": "g", "nodes": [{"id": "a", "kind": "StatementNode", "statement": 3}]})", "/nodes/0/statement"},
        {R"({"guid": "g", "nodes": [{"id": "a", "kind": "MultipleChoiceNode", "availableTime": "soon", "availableChoices": []}]})",
         "/nodes/0/availableTime"},
        {R"({"guid": "g", "nodes": [{"id": "a", "kind": "FinishNode"}, {"id": "a", "kind": "FinishNode"}]})",
         "/nodes/1/id: duplicate node id"},
        {"{\"guid\": ", "Dialogs/Test.json"},
    };
    for (const Case& c : cases) {
        std::vector<Engine::DataError> errors;
        Parse(c.json, errors);
        EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << c.json << "\n" << Joined(errors);
    }
}

// These graphs are well-formed JSON whose wiring cannot be played: two choices with one
// connection, an undeclared actor, a statement with two ways out, jumpers that lead back to each
// other and a jumper without a target.
TEST(DialogueGraphValidatorTest, ShapesThatCannotPlayAreRejectedAndTheShippedDialoguesPass)
{
    struct Case {
        const char* nodes;
        const char* connections;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"id": "c", "kind": "MultipleChoiceNode", "availableChoices": [{"statement": "a"}, {"statement": "b"}]},
             {"id": "f", "kind": "FinishNode"}])",
         R"([{"from": "c", "to": "f"}])",
         "/nodes/0/availableChoices: MultipleChoiceNode \"c\" has 2 choices but 1 out-connections"},
        {R"([{"id": "s", "kind": "StatementNode", "actorName": "丙", "statement": "x"}])", "[]",
         "/nodes/0/actorName: StatementNode \"s\" names the actor \"丙\""},
        {R"([{"id": "s", "kind": "StatementNode", "statement": "x"}, {"id": "f", "kind": "FinishNode"}, {"id": "g", "kind": "FinishNode"}])",
         R"([{"from": "s", "to": "f"}, {"from": "s", "to": "g"}])", "/nodes/0: StatementNode \"s\" has 2 out-connections"},
        {R"([{"id": "j", "kind": "Jumper", "target": "k"}, {"id": "k", "kind": "Jumper", "target": "j"}])", "[]",
         "/nodes/0/target: Jumper \"j\" runs in a cycle"},
        {R"([{"id": "j", "kind": "Jumper"}])", "[]", "/nodes/0/target"},
    };
    for (const Case& c : cases) {
        // Only 甲 is declared as an actor parameter, which is what makes the speaker 丙 unknown in
        // the second case.
        const std::string json = std::string(R"({"guid": "g", "actorParameters": [{"name": "甲"}], "nodes": )") + c.nodes +
            ", \"connections\": " + c.connections + "}";
        std::vector<Engine::DataError> errors;
        auto tree = Parse(json, errors);
        // Loader and validator errors gather in the same list, so a case passes whichever of the
        // two reports the problem; without a tree there is nothing to validate.
        if (tree) DialogueGraphValidator::CheckGraph(*tree, "Dialogs/Test.json", errors);
        EXPECT_NE(Joined(errors).find(c.expected), std::string::npos) << c.nodes << "\n" << Joined(errors);
    }
    // This part reads the content folder, so a faulty dialogue file there fails the test without
    // any change to the code.
    const auto shipped = DialogueGraphValidator::CheckFolder(HALVEK_CONTENT_DIR);
    EXPECT_TRUE(shipped.empty()) << Joined(shipped);
}

} // namespace
} // namespace Halvek::Testing
