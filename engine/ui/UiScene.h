#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Canvas;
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

    std::vector<UiSceneEntry> entries;
    std::vector<Rect> clips;       // canvas rectangles, already intersected with the clips around them
    std::vector<Canvas*> canvases; // the batches, in drawing order

private:
    std::vector<RaycastResult> Raycast(Vector2 canvasPoint, bool firstOnly) const;
};

} // namespace Engine
