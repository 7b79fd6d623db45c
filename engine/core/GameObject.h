#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Scene;
class World;

// A node of the scene tree: a name, an active flag, children it owns and components it owns. Its first
// component is always its RectTransform. Roots are owned by their scene.
class GameObject final : public Object {
public:
    // Creates an object under `parent`, or as a root of the world's active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Deep-clones a tree (names, flags, components, children) under `parent`, or as a root of the
    // active scene; references between the original's objects are pointed at their copies. The copy
    // wakes as any new object does.
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys at once; for tools and tests.
    static void DestroyImmediate(GameObject* object);
    // Keeps a root object alive when the world loads another scene.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- activity
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    // --- destroyed notice: runs once when the object is destroyed, after its components' OnDestroy
    // and while it still exists. It goes to the listeners subscribed when it began; adding or removing
    // listeners from inside it is safe.
    int AddDestroyedListener(std::function<void(GameObject&)> listener);
    void RemoveDestroyedListener(int id);

    // --- hierarchy
    GameObject* Parent() const { return parent_; }
    void SetParent(GameObject* parent);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    // The descendant at a slash-separated path of child names ("Rim/Options/Confirm"), inactive ones
    // included; null when a step is missing.
    GameObject* Find(std::string_view path) const;
    // The path from the scene root, with a leading slash ("/Canvas/Panel/Title").
    std::string Path() const;
    bool IsChildOf(const GameObject* ancestor) const;
    Scene* GetScene() const;

    // --- components
    RectTransform* Transform() const;
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const { return index < components_.size() ? components_[index].get() : nullptr; }

private:
    friend class Scene;
    friend class World;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(found, includeInactive);
    }
    std::unique_ptr<GameObject> Detach();
    void AdoptChild(std::unique_ptr<GameObject> child);
    void SetSceneRecursive(Scene* scene);
    static GameObject* CloneTree(const GameObject& original, CloneMap& map);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::pair<int, std::function<void(GameObject&)>>> destroyedListeners_;
    int nextListenerId_ = 1;
};

} // namespace Engine
