/*
 * Puts the hub's global state into a known shape around each test and gives tests short ways to
 * read texts and answer dialogs. SetUp fills the singletons that hub code reads: config, meta
 * records, player, save hooks and UI channel. TearDown clears the records, player, hooks and
 * channel again, because they live longer than the fixture object. The recording channel notes the
 * forms the hub asks to open, so a test can check where the hub wanted to go.
 */
#pragma once

#include "events/tests/PanelFixture.h"
#include "hub/tests/RecordingChannel.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/TipPanel.h"
#include "hub/TalentPanel.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Testing {

// The framework headless on the default content with its configuration loaded, fresh meta records and a
// fresh player, the talent panel's save refusal installed, and both random sources seeded.
class HubFixture : public PanelFixture {
protected:
    static constexpr const char* kTip = "TipPanel/Tip/Info";
    static constexpr const char* kConfirm = "ConfirmPanel/Rim/Options/Confirm";
    static constexpr const char* kCancel = "ConfirmPanel/Rim/Options/Cancel";
    // Unlike the paths above, this one is complete, because DialogText hands it straight to the
    // driver. Passed to Text() it would get the /UIRoot/Root/ prefix twice.
    static constexpr const char* kConfirmText = "/UIRoot/Root/ConfirmPanel/Rim/Desc";

    void SetUp() override
    {
        PanelFixture::SetUp();
        Mgr::ResMgr::Instance().LoadConfigNow(harness->ContentDir());
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
        Logic::UIChannel::Install(&channel);
        TalentPanel::ResetShared();
        TalentPanel::InstallSaveGate();
        Mgr::ProfileMgr::Hooks().InitSave = [] { Mgr::GameMgr::Instance().InitSave(); };
        Mgr::GameRandom::SeedStandIns(20261228);
        UI().Open<TipPanel>(OpenMode::Cover, {});
        Step(2);
    }
    // The base goes down first, while channel, records and player are still in place for whatever
    // it runs. The channel is a member of this object, so the installed pointer must be gone
    // before the fixture is destroyed.
    void TearDown() override
    {
        PanelFixture::TearDown();
        Logic::UIChannel::Install(nullptr);
        // SetUp leaves this hook alone; clearing it here keeps a test that sets it from affecting
        // the next one.
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = nullptr;
        Mgr::ProfileMgr::Hooks().InitSave = nullptr;
        TalentPanel::ResetShared();
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(nullptr);
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
    }

    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }
    std::string Text(const std::string& path) { return driver->ReadText("/UIRoot/Root/" + path).value_or("<none>"); }
    // The dialog's text once it is shown and done animating in; empty without one.
    std::string DialogText()
    {
        if (!harness->StepUntil([this] { return UI().Get<ConfirmPanel>() != nullptr; }, 30, "a dialog")) return {};
        StepSeconds(ConfirmPanel::kAniDura + 0.05f);
        return driver->ReadText(kConfirmText).value_or("");
    }
    // Taps a dialog's button and lets it close.
    bool Answer(const char* button)
    {
        // A failed tap returns at once instead of waiting for a close that was never asked for.
        if (!Tap(button)) return false;
        return harness->StepUntil([this] { return UI().Get<ConfirmPanel>() == nullptr; }, 60, "the dialog to close");
    }
    bool Opened(const std::string& form) const
    {
        return std::find(channel.opened.begin(), channel.opened.end(), form) != channel.opened.end();
    }

    BusChannel channel;
};

} // namespace Halvek::Testing
