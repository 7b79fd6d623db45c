#pragma once

#include "events/tests/PanelFixture.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/UrlOpener.h"
#include "engine/settings/Settings.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/utility/RuntimeUtilities.h"
#include "hub/BeginGame.h"
#include "hub/BeginPage.h"
#include "hub/FrontDoorServices.h"
#include "hub/tests/RecordingChannel.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

// The framework headless with the front door's services handed over as the composition root does,
// over in-memory settings, a recording browser and the desktop publisher SDK.
class FrontDoorFixture : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The flag is the process's: a test before this one that ran two seconds of game time raised it.
        UI::CenterHotFixComponent::ResetLoadOver();
        settings = Engine::Settings::FromJson(R"({"privacy": {"url": "https://privacy.test/#/toPrivacyPolicy"}})");
        publisher = std::make_unique<Engine::PublisherSdk>(harness->GetApp().MainQueue(), settings, urls, "local-account");
        FrontDoorServices::Install({publisher.get(), &urls, nullptr, &host->GetPreferences(), &settings});
        Logic::UIChannel::Install(&channel);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
    }
    void TearDown() override
    {
        Corvale::Framework::Runtime::RuntimeUtilities::Coroutine::StopAll(BeginPage::kLogicRoutine);
        BeginGame::Uninstall();
        Logic::UIChannel::Install(nullptr);
        FrontDoorServices::Install({});
        PanelFixture::TearDown();
        publisher.reset();
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(nullptr);
        Logic::LogicContext::SetPlayer(nullptr);
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
    }

    // Opens the begin page and steps until its data is ready.
    BeginPage* OpenBeginPage()
    {
        BeginPage* page = OpenPanel<BeginPage>();
        if (page) harness->StepUntil([page] { return page->IsReady(); }, 120, "the begin page's data");
        return page;
    }

    Engine::Settings settings;
    Engine::UrlOpener urls{Engine::UrlOpener::Mode::Record};
    std::unique_ptr<Engine::PublisherSdk> publisher;
    RecordingChannel channel;
};

} // namespace Halvek::Testing
