#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

// A selectable that runs its click listeners when tapped while interactable.
class Button final : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return onClick; }
    void OnPointerClick(PointerEventData& data) override;

    std::string TypeName() const override { return "Button"; }

    UiEvent<> onClick;
};

} // namespace Engine
