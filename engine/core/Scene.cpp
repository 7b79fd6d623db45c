/*
 * Hands out non-owning pointers to the roots, which the scene itself owns.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::Roots() const
{
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& r : roots_) roots.push_back(r.get());
    return roots;
}

} // namespace Engine
