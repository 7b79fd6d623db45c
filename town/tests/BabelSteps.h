#pragma once

#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "town/BabelTreePanel.h"

#include <gtest/gtest.h>

#include <string>

namespace Halvek::Testing {

// Taps through the babel shop as a player would, for the screen tests and the scripted lives.
inline constexpr const char* kBabel = "/UIRoot/Root/BabelTreePanel/";
inline constexpr const char* kBabelConfirm = "/UIRoot/Root/BabelTreePanel/ConfirmPart/Rim/";

inline BabelTreePanel* OpenBabel()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    return ui != nullptr ? ui->Get<BabelTreePanel>() : nullptr;
}
// The good at `index` of its kind in draw order ("Help" or "Props"), as long as it is on the shelf.
inline std::string BabelGood(const std::string& kind, int index)
{
    return std::string(kBabel) + "ShopRim/ItemSView/Viewport/Content/" + kind + std::to_string(index);
}

// Waits until the babel shop is open and every good of its shelf has its widget.
inline bool WaitForBabel(Engine::Testing::Harness& harness)
{
    return harness.StepUntil(
        [] {
        BabelTreePanel* babel = OpenBabel();
        return babel != nullptr && babel->IsShelfReady();
        },
        60 * 3, "the babel shop");
}

// Opens the shelf with its button and waits for its fade.
inline bool OpenBabelShelf(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver)
{
    if (!WaitForBabel(harness)) return false;
    if (!driver.Click(std::string(kBabel) + "BtnContact")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return harness.StepUntil([] { return OpenBabel()->ShelfShown() && !OpenBabel()->IsAnimating(); }, 60, "the shelf");
}

// Taps a good, waits for the purchase popup and taps its Confirm; true once the popup has gone again.
inline bool BuyBabelGood(Engine::Testing::Harness& harness, Engine::Testing::UiDriver& driver, const std::string& good)
{
    if (!driver.Click(good)) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    if (!harness.StepUntil([] { return OpenBabel()->ConfirmPart()->IsShown(); }, 30, "the purchase popup")) return false;
    harness.StepSeconds(ConfirmPartUIGroup::kAniDura + 0.05f);
    if (!driver.Click(std::string(kBabelConfirm) + "Confirm")) {
        ADD_FAILURE() << driver.LastFailure();
        return false;
    }
    return harness.StepUntil([] { return !OpenBabel()->ConfirmPart()->IsShown(); }, 60, "the popup to close");
}

} // namespace Halvek::Testing
