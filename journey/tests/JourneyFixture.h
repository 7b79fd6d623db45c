#pragma once

#include "events/tests/PanelFixture.h"
#include "hub/tests/RecordingChannel.h"

#include "journey/JourneyStandIns.h"
#include "journey/MainPanel.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "events/graph/EventReplay.h"
#include "events/ui/TipPanel.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

// The framework headless on the default content with its configuration loaded, fresh meta records, a
// player of role 0 made as the talent panel makes one, and both random sources seeded.
class JourneyFixture : public PanelFixture {
protected:
    static constexpr const char* kStepOption0 = "JourneyStepStandInPanel(OutcomeStandInPanel)/Rim/Options/Option0";
    static constexpr const char* kStepOption1 = "JourneyStepStandInPanel(OutcomeStandInPanel)/Rim/Options/Option1";
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override
    {
        PanelFixture::SetUp();
        Mgr::ResMgr::Instance().LoadConfig(harness->ContentDir() / "Config");
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        auto player = std::make_shared<Logic::PlayerLogic>();
        player->SetId(0);
        player->Init();
        player->initOver = true;
        player->SetName("玄奘");
        Mgr::GameMgr::Instance().SetPlayer(player);
        Logic::UIChannel::Install(&channel);
        Mgr::ProfileMgr::Hooks().InitSave = [] { Mgr::GameMgr::Instance().InitSave(); };
        Mgr::GameRandom::SeedStandIns(20261228);
        Event::EventReplay::SetRevertEventOver(false);
        UI().Open<TipPanel>(OpenMode::Cover, {});
        Step(2);
    }
    void TearDown() override
    {
        PanelFixture::TearDown();
        Logic::UIChannel::Install(nullptr);
        Mgr::ProfileMgr::Hooks().InitSave = nullptr;
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(nullptr);
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
        Event::EventReplay::SetRevertEventOver(false);
    }

    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }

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
    // Steps until the journey's story stand-in is open and shows `title`.
    bool StepUntilStandIn(const std::string& title, int frames = 300)
    {
        return harness->StepUntil(
            [this, title] {
                auto* panel = UI().Get<JourneyStepStandInPanel>();
                return panel != nullptr && panel->Shown().title == title;
            },
            frames, "the stand-in " + title);
    }
    std::string Text(const std::string& path) { return driver->ReadText("/UIRoot/Root/" + path).value_or("<none>"); }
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

    BusChannel channel;
};

} // namespace Halvek::Testing
