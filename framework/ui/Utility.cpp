/*
 * Builds an object's path by recursing up to the root, and a shortened form without the
 * environment canvas.
 */
#include "framework/ui/Utility.h"

#include "engine/core/GameObject.h"

namespace Corvale::Framework::Runtime {

std::string Utility::Path::GetPath(const Engine::GameObject* transform)
{
    if (!transform) return "";
    return GetPath(transform->Parent()) + "/" + transform->Name();
}

std::string Utility::Path::GetPathWithoutCanvasEnvironment(const Engine::GameObject* transform)
{
    static const std::string environment = "/Canvas (Environment)";
    std::string path = GetPath(transform);
    // The search resumes where the cut was made: "/Canvas (Environment)/Panel" becomes "/Panel",
    // then "Panel" once the leading slash is trimmed.
    for (std::size_t at = path.find(environment); at != std::string::npos; at = path.find(environment, at))
        path.erase(at, environment.size());
    const std::size_t first = path.find_first_not_of('/');
    return first == std::string::npos ? "" : path.substr(first);
}

} // namespace Corvale::Framework::Runtime
