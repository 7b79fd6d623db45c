/*
 * Keeps a component's enabled flag, its OnEnable and OnDisable hooks and the world's registry in
 * step. SetEnabled runs a hook only while the owning object is active in the hierarchy and no
 * destruction is pending; otherwise it just records the flag.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TreeVersion.h"
#include "engine/core/World.h"

#include <typeinfo>

namespace Engine {

// The object link and lifecycle flags keep their defaults, so a copy starts unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component& Component::operator=(const Component& other)
{
    Object::operator=(other);
    if (enabled_ != other.enabled_) TreeVersion::Changed();
    enabled_ = other.enabled_;
    return *this;
}

Component::~Component()
{
    TreeVersion::Changed();
    if (World* world = World::CurrentOrNull()) world->Unregister(this);
}

RectTransform* Component::Transform() const
{
    return gameObject_ ? gameObject_->Transform() : nullptr;
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    TreeVersion::Changed();
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroyPending_) return;
    // enableCalled_ flips before the hook runs, so a SetEnabled made inside the hook still pairs
    // OnEnable with OnDisable.
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && !destroyPending_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

std::string Component::TypeName() const
{
    return typeid(*this).name();
}

} // namespace Engine
