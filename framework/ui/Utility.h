#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Corvale::Framework::Runtime {

class Utility {
public:
    Utility() = default;

    struct Path {
        // "/" before every name from the root down ("/Canvas/Panel/Title"); "" for no object.
        static std::string GetPath(const Engine::GameObject* transform);
        // The path with every "/Canvas (Environment)" taken out and the leading "/" trimmed.
        static std::string GetPathWithoutCanvasEnvironment(const Engine::GameObject* transform);
    };
};

} // namespace Corvale::Framework::Runtime
