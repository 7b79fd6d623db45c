/*
 * Resolves a backslash-separated path in the object tree one step at a time, reusing the first
 * child with a matching name and creating one where none matches, so a repeated path leads to the
 * same objects.
 */
#include "framework/localization/TransformPathCreator.h"

#include "engine/core/GameObject.h"

namespace Corvale::Framework::Runtime {

namespace {

Engine::GameObject* ChildNamed(Engine::GameObject* parent, std::string_view name)
{
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    }
    return nullptr;
}

} // namespace

Engine::GameObject* TransformPathCreator::CreateTransform(Engine::GameObject* parent, std::string_view path)
{
    Engine::GameObject* at = parent ? parent : GetGameObject();
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        const std::string_view step = path.substr(0, cut);
        // Without a further backslash the rest becomes empty and ends the loop; "a\b" leaves "b"
        // after the first pass.
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
        if (step.empty()) continue;
        Engine::GameObject* child = ChildNamed(at, step);
        at = child ? child : Engine::GameObject::Create(std::string(step), at);
    }
    return at;
}

} // namespace Corvale::Framework::Runtime
