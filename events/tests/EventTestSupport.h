#pragma once

#include "data/tests/LogicTestSupport.h"

#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/nodes/NodeParas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Halvek::Testing {

// A life outside any replay, with fake services, and helpers to build graphs from inline JSON.
class EventTest : public RunStateTest {
protected:
    EventTest() { Event::EventReplay::SetRevertEventOver(true); }
    ~EventTest() override { Event::EventReplay::SetRevertEventOver(true); }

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
    // What the last form of the name was opened with.
    template <class Para>
    Para LastForm(const std::string& name)
    {
        for (auto it = services.forms.rbegin(); it != services.forms.rend(); ++it) {
            if (it->key == name) return std::any_cast<Para>(it->payload);
        }
        ADD_FAILURE() << "no " << name << " opened";
        return {};
    }
    // The dice bag of the last opened dice challenge.
    Event::DicePara LastDice() { return LastForm<Event::DicePara>("DicePanel"); }
    Event::ProcessPara LastProcess() { return LastForm<Event::ProcessPara>("ProcessPanel"); }

    // Counts the saves asked for from now on (each asks the profile's can-save check once); `onSave`
    // looks at the state a save writes.
    void CountSaves(std::function<void()> onSave = {})
    {
        saves = 0;
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [this, onSave = std::move(onSave)] {
            ++saves;
            if (onSave) onSave();
            return false;
        };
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
    int saves = 0;
};

} // namespace Halvek::Testing
