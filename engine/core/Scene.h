#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A named set of root objects. The world has one active scene and one scene of objects kept across
// scene loads.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    std::vector<GameObject*> Roots() const;
    std::size_t RootCount() const { return roots_.size(); }

private:
    friend class GameObject;
    friend class World;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace Engine
