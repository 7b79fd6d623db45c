#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Alpha, interactivity and raycast blocking for a whole subtree. Groups multiply down the tree unless a
// group ignores the groups above it.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0.f ? 0.f : (value > 1.f ? 1.f : value); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // What the groups on an object and above it allow.
    static float AlphaFor(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);

    std::string TypeName() const override { return "CanvasGroup"; }

    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace Engine
