#pragma once

#include "data/logic/LogicEnums.h"

#include <functional>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Toggle;
} // namespace Engine

namespace Halvek::UI {

// What the wheel guide needs of the hub's screens: the controls it highlights and the click actions it
// performs on the player's behalf (the guide's mask takes the taps itself). The hub installs one
// implementation when its screens exist; tests install a fake. A lookup answers null while its screen
// is not there, which ends the guide.
class GuideWheelScreens {
public:
    virtual ~GuideWheelScreens() = default;

    static GuideWheelScreens* Current();
    // Installs (or, with null, removes) the hub's screens; the caller keeps ownership.
    static void Install(GuideWheelScreens* screens);

    // --- step 1: the hub's wheel-entry button
    virtual Engine::RectTransform* RouletteEntryButton() = 0;
    // Opens RouletteWheelPanel (mode Cover); `onOpened` must run once when its opening handler has run.
    virtual void OpenWheelPanel(std::function<void()> onOpened) = 0;

    // --- step 2: the soul-attribute sub-panel's left attribute widget (a WheelAttr)
    virtual Engine::RectTransform* LeftAttrWidget() = 0;
    // WheelAttr.Init on a copy of that widget.
    virtual void InitAttrWidget(Engine::GameObject* widget, Logic::AttrType type) = 0;
    // The widget's background click: selects its attribute and opens the confirm dialog that buys a point.
    virtual void ClickAttrBackground(Engine::GameObject* widget) = 0;

    // --- step 3: the Confirm button of the open confirm dialog
    virtual Engine::Button* ConfirmDialogButton();

    // --- step 4: WheelAttr.RefreshInfo of the real left attribute widget
    virtual void RefreshLeftAttr() = 0;

    // --- step 5: the wheel-equipment tab
    virtual Engine::RectTransform* EquipTabToggle() = 0;
    // Switches the tab's toggle on and opens the equipment sub-panel (no payload).
    virtual void SwitchOnEquipTab() = 0;

    // --- step 6: the equipment sub-panel's first-slot widget
    virtual Engine::RectTransform* FirstSlotEquipWidget() = 0;
    // Opens RouletteEquipInfo for the RouletteInfo equipment with the first slot's id (not to be equipped,
    // in-guide mode); `onOpened` must run once when the info panel's opening handler has run.
    virtual void OpenFirstSlotEquipInfo(std::function<void()> onOpened) = 0;

    // --- step 7: the info panel's Use button, then the attribute chosen for buying back to None
    virtual Engine::Button* EquipInfoUseButton() = 0;
    virtual void ResetChosenAttr() = 0;
};

} // namespace Halvek::UI
