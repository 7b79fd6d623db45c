#pragma once

#include "data/logic/JourneyScreen.h"

namespace Halvek {

// The journey screen as the run state reaches it: a travel step's side event is played by the screen's
// event runner, through its "MainPanelOccurEvent" key, and `finish` runs when the event is over.
class JourneyEvents final : public Logic::JourneyScreen {
public:
    void OccurEvent(const Config::EventTreeData& event, std::function<void()> finish) override;
};

} // namespace Halvek
