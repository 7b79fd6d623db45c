#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace Halvek::UI {

enum class HideConditionType { WithoutBtn = 0, None = 1, WithoutSelf = 2 };

// A click-outside closer: on every frame in which the primary pointer went down, calls OnClick unless
// the condition excludes the currently selected object (a button for WithoutBtn, this object or one
// of its descendants for WithoutSelf). The owning panel sets OnClick to close or hide its popup.
class HideSelf final : public Engine::ComponentOf<HideSelf> {
public:
    std::function<void()> OnClick;
    HideConditionType CurConditionType = HideConditionType::WithoutBtn;

    std::string TypeName() const override { return "HideSelf"; }

protected:
    void Update(float dt) override;
};

} // namespace Halvek::UI
