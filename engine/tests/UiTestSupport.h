/*
 * Builds the objects that the UI tests place on screen: a stretched canvas root, a plain rectangle
 * and an image. MakeImage adds its component to a MakeBox rectangle, and both place things from
 * the parent's bottom left.
 */
#pragma once

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <string>

namespace UiTest {

// A full-screen canvas root.
inline Engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, Engine::GameObject* parent = nullptr)
{
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    Engine::RectTransform* t = o->Transform();
    t->anchorMin = {0.f, 0.f};
    t->anchorMax = {1.f, 1.f};
    t->sizeDelta = {0.f, 0.f};
    auto* canvas = o->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // A nested canvas sorts by its own number unless the test turns this off.
    canvas->overrideSorting = parent != nullptr;
    return o;
}

// A child rectangle of a given size centred at `center` (canvas units, when the parent fills the canvas).
inline Engine::GameObject* MakeBox(const std::string& name, Engine::GameObject* parent, Engine::Vector2 center,
                                   Engine::Vector2 size)
{
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    Engine::RectTransform* t = o->Transform();
    // Zero anchors make anchoredPosition count from the parent's bottom left and sizeDelta the
    // full size, whatever the parent measures.
    t->anchorMin = t->anchorMax = {0.f, 0.f};
    t->anchoredPosition = center;
    t->sizeDelta = size;
    return o;
}

// Returns the component; GetGameObject() leads back to the object.
inline Engine::Image* MakeImage(const std::string& name, Engine::GameObject* parent, Engine::Vector2 center, Engine::Vector2 size,
                                Engine::Color color = Engine::Color::White())
{
    auto* image = MakeBox(name, parent, center, size)->AddComponent<Engine::Image>();
    image->color = color;
    return image;
}

} // namespace UiTest
