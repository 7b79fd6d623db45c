#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {

// Authoring helper that lays out a folder-like object tree for localized assets.
class TransformPathCreator final : public Engine::ComponentOf<TransformPathCreator> {
public:
    std::string Prefix = "Assets\\";
    std::vector<std::string> Folder;

    // Walks `path` split at backslashes, creating each missing child along it below `parent` (below its
    // own object when null), and gives the last object. Empty steps ("a\\\\b", a trailing backslash) are
    // passed over.
    Engine::GameObject* CreateTransform(Engine::GameObject* parent, std::string_view path);

    std::string TypeName() const override { return "TransformPathCreator"; }
};

} // namespace Corvale::Framework::Runtime
