#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "town/BegPersonInfoUIGroup.h"
#include "town/DealPanel.h"
#include "town/FolkHousePanel.h"

#include <gtest/gtest.h>

#include <string>

namespace Halvek::Testing {

// Taps through the folk house and the trade stop as a player would, for the screen tests and the
// scripted lives. Both are open already: a town building opens them.
inline constexpr const char* kFolkHouse = "/UIRoot/Root/FolkHousePanel/";
inline constexpr const char* kFolkPopup = "/UIRoot/Root/FolkHousePanel/BegPersonInfo/Rim/";
inline constexpr const char* kDeal = "/UIRoot/Root/DealPanel/";

inline FolkHousePanel* OpenFolkHouse()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<FolkHousePanel>() : nullptr;
}
inline DealPanel* OpenDeal()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<DealPanel>() : nullptr;
}
// The slot of candidate `index` (0 the player, then the partners in order); it keeps its name when an
// earlier candidate's slot goes after a beg.
inline std::string FolkCandidateSlot(int index)
{
    return std::string(kFolkHouse) + "Rim/PersonSView/Viewport/Content/BegPartnerSlot" + std::to_string(index);
}
inline std::string FolkItemSlotPath(int index)
{
    return std::string(kFolkHouse) + "Rim/PropSView/Viewport/Content/FolkItemSlot" + std::to_string(index);
}

inline bool FolkTap(Engine::Testing::UiDriver& driver, const std::string& path)
{
    if (driver.Click(path)) return true;
    ADD_FAILURE() << driver.LastFailure();
    return false;
}

// Waits until the folk house is open, its lists built and no fade runs.
inline bool WaitForFolkHouse(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        FolkHousePanel* house = OpenFolkHouse();
        return house != nullptr && house->IsSettled();
        },
        60 * 3, "the folk house");
}

// Opens the candidate's popup and waits for its fade in.
inline bool ShowFolkCandidate(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, int index)
{
    if (!WaitForFolkHouse(harness) || !FolkTap(driver, FolkCandidateSlot(index))) return false;
    return harness.StepUntil(
        [] {
        FolkHousePanel* house = OpenFolkHouse();
        return house != nullptr && house->PersonInfo()->IsShown() && house->IsSettled();
        },
        60, "the candidate popup");
}

// Confirms the open popup (choosing its candidate, or cancelling the choice of a chosen one) and waits
// until it is gone.
inline bool ConfirmFolkCandidate(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!FolkTap(driver, std::string(kFolkPopup) + "Confirm")) return false;
    return harness.StepUntil(
        [] {
        FolkHousePanel* house = OpenFolkHouse();
        return house != nullptr && !house->PersonInfo()->IsShown();
        },
        60, "the candidate popup to close");
}

// Chooses candidate `index` and sends them begging once.
inline bool BegAtFolkHouse(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, int index)
{
    return ShowFolkCandidate(harness, driver, index) && ConfirmFolkCandidate(harness, driver) &&
        FolkTap(driver, std::string(kFolkHouse) + "Rim/Beg");
}

inline bool LeaveFolkHouse(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!WaitForFolkHouse(harness) || !FolkTap(driver, std::string(kFolkHouse) + "Return")) return false;
    return harness.StepUntil([] { return OpenFolkHouse() == nullptr; }, 60, "the folk house to close");
}

inline bool WaitForDeal(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        DealPanel* deal = OpenDeal();
        return deal != nullptr && deal->IsSettled();
        },
        60, "the trade stop");
}

// Taps the trade button `times` times.
inline bool TradeAtDeal(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, int times)
{
    if (!WaitForDeal(harness)) return false;
    for (int i = 0; i < times; ++i)
        if (!FolkTap(driver, std::string(kDeal) + "Rim/Confirm")) return false;
    return true;
}

inline bool LeaveDeal(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!WaitForDeal(harness) || !FolkTap(driver, std::string(kDeal) + "Rim/Cancel")) return false;
    return harness.StepUntil([] { return OpenDeal() == nullptr; }, 60, "the trade stop to close");
}

} // namespace Halvek::Testing
