#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "journey/GiveNamePanel.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Halvek::Testing {

// Taps through the naming form as a player would, for tests that only need a partner named.
inline constexpr const char* kNamingStones = "/UIRoot/Root/GiveNamePanel/Bkg/InfoPart/RollNamePart/";
inline constexpr const char* kNamingConfirm = "/UIRoot/Root/GiveNamePanel/Bkg/InfoPart/Confirm";
inline constexpr const char* kNamingStoneNames[] = {"FirstStone", "SecondStone", "ThirdStone"};

inline GiveNamePanel* OpenNaming()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<GiveNamePanel>() : nullptr;
}

// The stones offered once the form's timeline has shown and shuffled them; empty when it is not open.
inline std::vector<UI::NameStone*> OfferedStones()
{
    std::vector<UI::NameStone*> offered;
    GiveNamePanel* form = OpenNaming();
    if (form == nullptr || form->StoneRow() == nullptr || form->StoneRow()->IsShuffling() || form->IsShowing()) return offered;
    for (UI::NameStone* stone : form->NameStones())
        if (stone->IsClickable()) offered.push_back(stone);
    return offered;
}

// Waits for the stones to settle, taps the offered stone at `index` (first stone first), then the confirm
// button, and waits for the form to close.
inline bool NameFromAStone(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, int index)
{
    if (!harness.StepUntil([] { return !OfferedStones().empty(); }, 60 * 10, "the name stones to settle")) return false;
    GiveNamePanel* form = OpenNaming();
    const std::vector<UI::NameStone*> offered = OfferedStones();
    if (index < 0 || index >= static_cast<int>(offered.size())) return false;
    const std::vector<UI::NameStone*>& all = form->NameStones();
    std::string stone;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == offered[static_cast<std::size_t>(index)]) stone = kNamingStoneNames[i];
    if (!driver.Click(kNamingStones + stone)) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    if (!harness.StepUntil([&] { return driver.CenterOf(kNamingConfirm).has_value(); }, 60 * 3, "the confirm button"))
        return false;
    if (!driver.Click(kNamingConfirm)) return false;
    return harness.StepUntil([] { return OpenNaming() == nullptr; }, 60, "the naming form to close");
}

} // namespace Halvek::Testing
