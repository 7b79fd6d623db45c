#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Holds the scenes and runs the components' lifecycle. Constructing a world makes it the current one
// (the previous one comes back when it is destroyed), so tests can make a world of their own.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // False while the world is being torn down, once the persistent scene has begun to go.
    bool HasPersistentScene() const { return persistent_ != nullptr; }

    // Replaces the active scene at the end of this frame: its roots are destroyed (objects kept across
    // loads survive), then the builder registered for `name`, if any, fills the new scene.
    void LoadScene(std::string name);
    void RegisterSceneBuilder(std::string name, std::function<void(Scene&)> builder);
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);

    // Every component of type T on active objects (inactive ones too when asked), scene by scene.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const
    {
        std::vector<T*> found;
        for (const Scene* scene : {persistent_.get(), active_.get()}) {
            for (GameObject* root : scene->Roots()) {
                for (T* t : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
            }
        }
        return found;
    }
    // An active object by name or by path ("Canvas/Panel"; a leading slash anchors the path at a root).
    GameObject* FindActive(std::string_view path) const;

    // --- frame steps, called by the frame loop
    void RunStarts();
    void RunFixedUpdate(float dt);
    void RunUpdate(float dt);
    void RunLateUpdate(float dt);
    // Destroys what was marked for destruction this frame, then performs a pending scene load.
    void FlushDestroyed();

    // --- bookkeeping used by GameObject
    void Register(Component* component);
    void Unregister(Component* component);
    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void PropagateActivation(GameObject* object, bool active);
    std::size_t LiveComponentCount() const;

private:
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* component);
    void CallOnDestroy(GameObject* object);
    void PerformSceneLoad();
    void CompactRegistry();

    World* previous_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    // Creation order; destroyed entries become null and are swept in FlushDestroyed.
    std::vector<Component*> live_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    std::map<std::string, std::function<void(Scene&)>> builders_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneListeners_;
    int nextListenerId_ = 1;
};

} // namespace Engine
