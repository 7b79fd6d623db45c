/*
 * Keeps a toggle's state, its graphic and its group in step. A toggle registers with its group
 * while it is enabled, and switching it on makes the group switch the other registered ones off.
 * Clicks and SetAllTogglesOff go through Toggle::Set, which applies the last-one-on rule, whereas
 * NotifyToggleOn writes the state directly.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

ToggleGroup* Toggle::Group() const
{
    return group.Get();
}

void Toggle::SetGroup(ToggleGroup* g)
{
    // The old group must be left before `group` is overwritten. A toggle that is not active only
    // stores the new group and registers in OnEnable.
    if (ToggleGroup* old = group.Get()) old->UnregisterToggle(this);
    group = g;
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::RemapReferences(const CloneMap& map)
{
    Selectable::RemapReferences(map);
    graphic = map.Map(graphic);
    group = map.Map(group);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
        // Passing false switches the others off without raising their change events.
        if (isOn) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable()
{
    Selectable::OnDisable();
    if (ToggleGroup* g = group.Get()) g->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify)
{
    if (value == isOn) return;
    ToggleGroup* g = group.Get();
    if (!value && g && IsActiveAndEnabled() && !g->allowSwitchOff && g->AnyTogglesOn()) {
        // The last one on stays on.
        const auto on = g->ActiveToggles();
        if (on.size() == 1 && on.front() == this) return;
    }
    isOn = value;
    // The others go off before this toggle's own event, so its listeners already see the group
    // settled.
    if (value && g && IsActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic()
{
    // The graphic is hidden by a clear tint; its object stays active.
    if (Graphic* g = graphic.Get()) g->SetTint(isOn ? Color::White() : Color::Clear());
}

bool ToggleGroup::AnyTogglesOn() const
{
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* toggle = t.Get(); toggle && toggle->isOn) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify)
{
    const bool old = allowSwitchOff;
    // Raised for the loop, since otherwise the last toggle on would refuse to go off; the old
    // setting is restored afterwards.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify)
{
    // ActiveToggles returns a separate list, so a listener that changes the registrations does not
    // disturb this loop.
    for (Toggle* t : ActiveToggles()) {
        if (t == toggle) continue;
        t->isOn = false; // switched off by the group, so the last-on rule does not apply
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle)
{
    // Registering twice has no effect, so SetGroup and OnEnable may both call this.
    for (const Ref<Toggle>& t : toggles_) {
        if (t.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle)
{
    // Null references are swept out along with the toggle.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle || t.IsNull(); });
}

} // namespace Engine
