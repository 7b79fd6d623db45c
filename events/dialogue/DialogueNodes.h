#pragma once

#include "events/graph/Statement.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Dialogue {

class DialogueTree;
class DTNode;

// A directed connection; its position among the source's out-connections is its branch index.
struct DTConnection {
    DTNode* sourceNode = nullptr;
    DTNode* targetNode = nullptr;
};

// Base of the node kinds of a dialogue graph.
class DTNode {
public:
    virtual ~DTNode() = default;

    std::string id;
    // The actor parameter that speaks or chooses; "INSTIGATOR" is whoever started the dialogue.
    std::string actorName = "INSTIGATOR";

    virtual const char* KindName() const = 0;
    // -1: any number of out-connections.
    virtual int maxOutConnections() const { return 1; }
    // Whether the node names an actor that must be a parameter of the graph.
    virtual bool SpeaksOrChooses() const { return false; }

    const std::vector<DTConnection*>& outConnections() const { return out_; }
    int OutCount() const { return static_cast<int>(out_.size()); }
    DialogueTree* Graph() const { return graph_; }

private:
    friend class DialogueTree;
    DialogueTree* graph_ = nullptr;
    std::vector<DTConnection*> out_;
};

// A spoken line; moves on by its only out-connection when the line is done (the end without one).
class StatementNode final : public DTNode {
public:
    const char* KindName() const override { return "StatementNode"; }
    bool SpeaksOrChooses() const override { return true; }
    Event::Statement statement;
};

// A choice: one out-connection per choice, in choice order.
class MultipleChoiceNode final : public DTNode {
public:
    struct Choice {
        Event::Statement statement;
    };
    const char* KindName() const override { return "MultipleChoiceNode"; }
    int maxOutConnections() const override { return -1; }
    bool SpeaksOrChooses() const override { return true; }

    // Seconds the player has to choose; 0 for no limit.
    float availableTime = 0.f;
    // Keeps the line before the choice on screen while choosing.
    bool showLastStatement = false;
    std::vector<Choice> availableChoices;
};

// Ends the dialogue with its success flag.
class FinishNode final : public DTNode {
public:
    const char* KindName() const override { return "FinishNode"; }
    int maxOutConnections() const override { return 0; }
    bool finishState = true;
};

// Goes on at another node of the same graph.
class Jumper final : public DTNode {
public:
    const char* KindName() const override { return "Jumper"; }
    int maxOutConnections() const override { return 0; }
    std::string targetId;
    DTNode* target = nullptr;
};

std::unique_ptr<DTNode> CreateDialogueNode(const std::string& kind);

} // namespace Halvek::Dialogue
