#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

class GameObject;
class RectTransform;
class World;

// Old-to-new object map built while a tree is cloned; components use it to point their references at
// the copies inside the new tree.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of `original` when it lies inside the cloned tree, else `original` itself.
    template <class T>
    T* Map(T* original) const
    {
        if (!original) return nullptr;
        auto it = map_.find(original);
        return it == map_.end() ? original : static_cast<T*>(it->second);
    }
    template <class T>
    Ref<T> Map(const Ref<T>& original) const
    {
        return Ref<T>(Map(original.Get()));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// A behaviour attached to a game object. The world calls its lifecycle in the engine's order: `Awake`
// when its object first becomes active, `OnEnable`/`OnDisable` as it becomes active and enabled or stops
// being so, `Start` before its first update, the per-frame steps while active and enabled, and
// `OnDestroy` when it is destroyed after having woken.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    // Copies settings only: the object it hangs on and its lifecycle state stay its own.
    Component& operator=(const Component& other);
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    RectTransform* Transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // A short type name for logs and templates.
    virtual std::string TypeName() const;

    // A copy of this component for a cloned tree (unattached); references are remapped afterwards.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const CloneMap&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float) {}
    virtual void FixedUpdate(float) {}
    virtual void LateUpdate(float) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    std::size_t registryIndex_ = 0;
};

// Gives a component class its Clone by copy construction: `class Image : public ComponentOf<Image, Graphic>`.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
};

} // namespace Engine

// GameObject.h defines the templates that need the complete object type.
#include "engine/core/GameObject.h"
