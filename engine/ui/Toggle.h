#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace Engine {

class ToggleGroup;

// An on/off switch: a tap flips it (inside a group that forbids switching off, a tap on the one that is
// on changes nothing). Its graphic (the check mark) shows while it is on.
class Toggle final : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    UiEvent<bool>& OnValueChanged() { return onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;
    std::string TypeName() const override { return "Toggle"; }

    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ShowGraphic(); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
};

// Keeps at most one of its toggles on; with `allowSwitchOff` unset, also at least one once one is on.
class ToggleGroup final : public ComponentOf<ToggleGroup> {
public:
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

    ToggleGroup(const ToggleGroup& other) : ComponentOf(other), allowSwitchOff(other.allowSwitchOff) {}
    ToggleGroup() = default;
    std::string TypeName() const override { return "ToggleGroup"; }

    bool allowSwitchOff = false;

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace Engine
