#pragma once

#include "hub/tests/HubFixture.h"

#include "journey/MainPanel.h"

#include "data/logic/PartnerLogic.h"
#include "events/graph/EventReplay.h"

#include <memory>
#include <string>

namespace Halvek::Testing {

// The hub's fixture with a player of role 0 made as the talent panel makes one, and the replay flag down.
class JourneyFixture : public HubFixture {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override
    {
        HubFixture::SetUp();
        Player().SetId(0);
        Player().Init();
        Player().initOver = true;
        Player().SetName("玄奘");
        Event::EventReplay::SetRevertEventOver(false);
    }
    void TearDown() override
    {
        HubFixture::TearDown();
        Event::EventReplay::SetRevertEventOver(false);
    }

    // The journey screen of a life resumed on the road, once its month banner has grown and the leg runs.
    MainPanel* OpenWalking()
    {
        Player().hasTriggerFirstEvent = true;
        MainPanel* panel = OpenPanel<MainPanel>();
        if (panel == nullptr) return nullptr;
        harness->StepUntil([panel] { return panel->IsTravel(); }, 60, "the leg to start");
        return panel;
    }
    void AddPartners(int count)
    {
        for (int i = 0; i < count; ++i) Player().partners.push_back(std::make_shared<Logic::PartnerLogic>());
    }
    // A widget of the journey screen by its path below the screen ("InfoSView/Restart").
    Engine::GameObject* Widget(const std::string& path)
    {
        MainPanel* panel = UI().Get<MainPanel>();
        return panel != nullptr && panel->SceneObject() != nullptr ? panel->SceneObject()->Find(path) : nullptr;
    }
    // Whether a widget of the journey screen ("MainPanel/InfoSView/Restart") is shown.
    bool Active(const std::string& path)
    {
        const std::string prefix = "MainPanel/";
        Engine::GameObject* o = Widget(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
        return o != nullptr && o->ActiveInHierarchy();
    }
};

} // namespace Halvek::Testing
