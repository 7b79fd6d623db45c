#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class World;

// One graphic in drawing order, with what the objects above it decided: the alpha of the canvas groups,
// whether groups let the pointer reach it, and the mask clip in force.
struct UiSceneEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the batch it is drawn in
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool draw = true; // false for a mask's hidden graphic
    int clip = -1;    // index into UiScene::clips, -1 for none
};

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0; // position in drawing order; higher is on top
};

// Every drawn graphic of a world in drawing order: canvases that sort on their own by sorting order
// (lower first; equal orders in hierarchy order), and within one, the tree depth first. The pointer
// tests the same list from the top down, so what is drawn on top is what is hit.
class UiScene {
public:
    static UiScene Collect(World& world);
    // Everything hit at a canvas point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 canvasPoint) const;
    // Only the topmost hit; an empty result (null graphic) when nothing is hit.
    RaycastResult RaycastTop(Vector2 canvasPoint) const;
    // Works the clip rectangles out again from their masks, where they are now.
    void UpdateClips();

    std::vector<UiSceneEntry> entries;
    std::vector<Rect> clips;                  // canvas rectangles, already intersected with the clips around them
    std::vector<const GameObject*> clipMasks; // for each clip, the object whose mask makes it
    std::vector<int> clipOuters;              // for each clip, the clip it lies in, -1 for none
    std::vector<Canvas*> canvases;            // the batches, in drawing order
    std::vector<const CanvasGroup*> groups;   // every group the walk consulted

private:
    std::vector<RaycastResult> Raycast(Vector2 canvasPoint, bool firstOnly) const;
};

// What the pointer can hit in a world, kept from one tap to the next. It is collected again when the
// tree changed (TreeVersion) or when a setting the tree's count does not see changed what is hit: a
// canvas's sorting, or whether a group blocks the pointer or ignores the groups above it. Everything
// else the test reads live: where graphics and masks are, and whether a graphic is a raycast target.
class UiHitTest {
public:
    std::vector<RaycastResult> RaycastAll(World& world, Vector2 canvasPoint);
    RaycastResult RaycastTop(World& world, Vector2 canvasPoint);

private:
    const UiScene& SceneOf(World& world);
    bool Fresh(const World& world) const;

    struct CanvasState {
        const Canvas* canvas;
        bool overrideSorting;
        int sortingOrder;
    };
    struct GroupState {
        const CanvasGroup* group;
        bool blocksRaycasts;
        bool ignoreParentGroups;
    };

    UiScene scene_;
    const World* world_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<CanvasState> canvases_;
    std::vector<GroupState> groups_;
};

} // namespace Engine
