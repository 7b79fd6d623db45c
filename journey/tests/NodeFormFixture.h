#pragma once

#include "journey/tests/StoryFixture.h"

#include "data/logic/PlayerLogic.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Halvek::Testing {

// A small story whose event `guid` has a node that opens the form `form`: the journey screen of a life
// resumed inside that event, the form asked for, and a restart on the saves.
class NodeFormFixture : public StoryFixture {
protected:
    NodeFormFixture(std::string guid, std::string form) : guid_(std::move(guid)), form_(std::move(form)) {}
    // Points the fixture at another event and form, for a table of nodes in one test.
    void Retarget(std::string guid, std::string form)
    {
        guid_ = std::move(guid);
        form_ = std::move(form);
    }

    // The journey screen of a life resumed inside the event, on its first card.
    MainPanel* OpenOnTheEvent()
    {
        Player().hasTriggerFirstEvent = true;
        Player().curEventGuid = guid_;
        Player().curEventNodeOptions.clear();
        MainPanel* panel = OpenPanel<MainPanel>();
        if (panel != nullptr) StepUntilCards(1);
        return panel;
    }
    // Reads the saves back as the next start of the app would and opens the journey screen on them.
    MainPanel* RestartOnTheSaves()
    {
        UI().Close<MainPanel>();
        UI().Release<MainPanel>();
        Step(2);
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        if (!reader.PlayerSave()) return nullptr;
        Mgr::GameMgr::Instance().SetPlayer(reader.PlayerSave());
        Event::EventReplay::SetRevertEventOver(false);
        MainPanel::ChoosedInfoUis.clear();
        return OpenPanel<MainPanel>();
    }
    // The app quits while the form is open: the next start on the saves replays the event up to the node,
    // which asks for the form again.
    bool ReopenAfterRestart()
    {
        const long opens = FormOpens();
        if (RestartOnTheSaves() == nullptr) return false;
        return harness->StepUntil([] { return MainPanel::RevertEventOver(); }, 600, "the replay") &&
            harness->StepUntil([this, opens] { return FormOpens() > opens; }, 300, form_ + " again");
    }
    // How often the form was asked for.
    long FormOpens() const { return std::count(channel.opened.begin(), channel.opened.end(), form_); }
    // Taps the card before the node and waits for the form to be asked for.
    bool ReachTheForm()
    {
        const long before = FormOpens();
        if (!TapNewestCard()) return false;
        return harness->StepUntil([this, before] { return FormOpens() > before; }, 120, form_);
    }

private:
    std::string guid_;
    std::string form_;
};

} // namespace Halvek::Testing
