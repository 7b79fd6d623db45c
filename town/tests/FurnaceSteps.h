#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "events/ui/RewardPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "town/FurnacePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {

// Taps through the furnace as a player would, for the screen tests and the scripted lives.
inline constexpr const char* kFurnacePrepare = "/UIRoot/Root/FurnacePanel/PreparePanel/";
inline constexpr const char* kFurnaceRewardReturn = "/UIRoot/Root/RewardPanel/Rim/Return";
inline constexpr const char* kFurnaceRewardName = "/UIRoot/Root/RewardPanel/Rim/NameBkg/ItemName";

inline FurnacePanel* OpenFurnace()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<FurnacePanel>() : nullptr;
}
inline bool RewardCardOpen()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr && ui->Get<RewardPanel>() != nullptr;
}
// The grid slot at `index` (0 to 7, the first eight eligible items in the player's order).
inline std::string FurnaceGridSlot(int index)
{
    return std::string(kFurnacePrepare) + "SlotPart/ItemSlot" + std::to_string(index);
}

// Waits until the furnace is open, its grid made and its fade in done.
inline bool WaitForFurnace(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        FurnacePanel* furnace = OpenFurnace();
        return furnace != nullptr && furnace->IsSlotReady() && !furnace->IsAnimating();
        },
        60 * 3, "the furnace");
}

// Taps the grid slots in turn, one unit a tap.
inline bool ChooseFurnaceUnits(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver,
                               const std::vector<int>& gridSlots)
{
    if (!WaitForFurnace(harness)) return false;
    for (int index : gridSlots) {
        if (!driver.Click(FurnaceGridSlot(index))) {
            ADD_FAILURE() << driver.LastFailure();
            return false;
        }
    }
    return true;
}

// Start, and waits for the reward card.
inline bool StartFurnace(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!driver.Click(std::string(kFurnacePrepare) + "Start")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return harness.StepUntil([] { return RewardCardOpen(); }, 60, "the reward card");
}

// Closes the reward card, then leaves the furnace by its return button.
inline bool LeaveFurnace(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (RewardCardOpen()) {
        if (!driver.Click(kFurnaceRewardReturn)) {
            ADD_FAILURE() << driver.LastFailure();
            return false;
        }
        if (!harness.StepUntil([] { return !RewardCardOpen(); }, 60, "the reward card to close")) return false;
    }
    if (!driver.Click(std::string(kFurnacePrepare) + "Return")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return harness.StepUntil([] { return OpenFurnace() == nullptr; }, 60, "the furnace to close");
}

// The whole visit: three units from the grid slots given, Start, the reward card closed, Return.
inline bool RefineAtFurnace(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver,
                            const std::vector<int>& gridSlots)
{
    return ChooseFurnaceUnits(harness, driver, gridSlots) && StartFurnace(harness, driver) && LeaveFurnace(harness, driver);
}

} // namespace Halvek::Testing
