#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "town/WorkshopMat.h"
#include "town/WorkshopPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace Halvek::Testing {

// Taps through the workshop as a player would, for the screen tests and the scripted lives.
inline constexpr const char* kWorkshop = "/UIRoot/Root/WorkshopPanel/";

inline WorkshopPanel* OpenWorkshop()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<WorkshopPanel>() : nullptr;
}
inline bool TransitionShown()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr && ui->Get<TransitionPanel>() != nullptr;
}
inline std::string WorkshopSlotPath(int index)
{
    return std::string(kWorkshop) + "SlotArea/WorkshopSlot" + std::to_string(index);
}
inline std::string WorkshopMatPath(Config::ItemType type, int id)
{
    return std::string(kWorkshop) + "MatSView/Viewport/Content/" + WorkshopMat::EntryName(type, id);
}

// Waits until the workshop is open with its slots and entries made.
inline bool WaitForWorkshop(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        WorkshopPanel* workshop = OpenWorkshop();
        return workshop != nullptr && !workshop->Slots().empty() && !workshop->IsBusy();
        },
        60 * 3, "the workshop");
}

inline bool TapWorkshop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const std::string& path)
{
    if (!driver.Click(path)) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return WaitForWorkshop(harness);
}

// One unit of the player's item of that type and id into the first empty slot.
inline bool ChooseWorkshopUnit(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, Config::ItemType type,
                               int id)
{
    return WaitForWorkshop(harness) && TapWorkshop(harness, driver, WorkshopMatPath(type, id));
}

// Confirm: the chosen units are refined; the workshop stays open unless the needed item was made.
inline bool RefineAtWorkshop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!driver.Click(std::string(kWorkshop) + "Confirm")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return harness.StepUntil([] { return OpenWorkshop() == nullptr || !OpenWorkshop()->IsBusy(); }, 60, "the refining");
}

// Waits for the transition out of an ended workshop to finish.
inline bool WaitForWorkshopGone(Engine::Testing::Harness& harness)
{
    return harness.StepUntil([] { return OpenWorkshop() == nullptr && !TransitionShown(); }, 60 * 5, "the workshop to close");
}

// Close: the challenge ends with failure once the transition is over.
inline bool CloseWorkshop(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!driver.Click(std::string(kWorkshop) + "Close")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return WaitForWorkshopGone(harness);
}

} // namespace Halvek::Testing
