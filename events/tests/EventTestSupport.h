#pragma once

#include "data/tests/LogicTestSupport.h"

#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/nodes/NodeParas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Halvek::Testing {

// A life outside any replay, with fake services, and helpers to build graphs from inline JSON.
class EventTest : public RunStateTest {
protected:
    EventTest()
    {
        Event::EventReplay::SetRevertEventOver(true);
    }
    ~EventTest() override
    {
        Event::EventReplay::SetRevertEventOver(true);
    }

    // Parses a graph; the test fails on any load error.
    std::shared_ptr<Event::EventTree> Graph(const std::string& json)
    {
        std::vector<Engine::DataError> errors;
        auto tree = Event::EventGraphLoader::Parse(json, "test.json", errors);
        for (const auto& e : errors) {
            ADD_FAILURE() << e.ToString();
        }
        return tree;
    }
    std::shared_ptr<Event::EventTree> Start(const std::string& json)
    {
        auto tree = Graph(json);
        if (tree) {
            tree->StartGraph(nullptr, [this](bool ok) { finished.push_back(ok); });
        }
        return tree;
    }
    static std::string Current(const Event::EventTree& tree)
    {
        return tree.currentNode != nullptr ? tree.currentNode->id : std::string("<stopped>");
    }
    // The dice bag of the last opened dice challenge.
    Event::DicePara LastDice()
    {
        for (auto it = services.forms.rbegin(); it != services.forms.rend(); ++it) {
            if (it->key == "DicePanel") return std::any_cast<Event::DicePara>(it->payload);
        }
        ADD_FAILURE() << "no dice panel opened";
        return {};
    }
    int FormCount(const std::string& name) const
    {
        int n = 0;
        for (const auto& f : services.forms) n += f.key == name ? 1 : 0;
        return n;
    }

    std::shared_ptr<Logic::PartnerLogic> Member(int id)
    {
        auto p = std::make_shared<Logic::PartnerLogic>();
        p->SetId(id);
        player->partners.push_back(p);
        return p;
    }

    std::vector<bool> finished;
};

} // namespace Halvek::Testing
