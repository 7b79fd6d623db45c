#pragma once

#include <vector>

namespace Engine {

class Canvas;
class Component;
class World;

// What a component is to the UI passes, worked out once per component class: the passes walk every
// object each frame and would otherwise ask each component several dynamic casts.
enum UiRole : unsigned {
    kRoleCanvas = 1u << 0,
    kRoleCanvasGroup = 1u << 1,
    kRoleMask = 1u << 2,
    kRoleGraphic = 1u << 3,
    kRoleLayoutController = 1u << 4,
    kRoleVertexEffect = 1u << 5,
    kRoleOutline = 1u << 6,
};

unsigned UiRolesOf(const Component* component);

// The enabled canvases on active objects, scene by scene (objects kept across loads first), depth first.
std::vector<Canvas*> ActiveCanvases(World& world);

} // namespace Engine
