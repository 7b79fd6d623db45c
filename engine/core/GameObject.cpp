/*
 * Builds, clones, moves and tears down the nodes of the scene tree. A node in the tree is owned by
 * its parent's child list or, for a root, by its scene's root list, while the parent and scene
 * pointers only point back. New and cloned nodes are built outside any scene, where they count as
 * inactive, then linked and given a scene, and only then is activation propagated through the
 * World, so wake-up code meets finished links. Moves compare activity before and after, and pass
 * on just a real change. Deferred and immediate destruction are both handed to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/TreeVersion.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(std::string name) : name_(std::move(name))
{
    // Must be the first attach: Transform() casts the front component to RectTransform without a
    // check. The object has no scene yet, so it counts as inactive and Attach runs no Awake here.
    Attach(std::make_unique<RectTransform>());
}

GameObject::~GameObject()
{
    TreeVersion::Changed();
    // Children first, then components, each newest first, so nothing outlives what it hangs from.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        parent->AdoptChild(std::move(owned));
    } else {
        Scene& scene = World::Current().ActiveScene();
        // The scene comes first because a root without one is never active. The object also joins
        // the root list before activation, so code that wakes can already find it among its
        // siblings.
        raw->SetSceneRecursive(&scene);
        scene.roots_.push_back(std::move(owned));
        if (raw->ActiveInHierarchy()) World::Current().PropagateActivation(raw, true);
    }
    return raw;
}

// Returns a raw pointer that the caller must take ownership of. The copy has no scene, so nothing
// in it wakes while the tree is half built. The map gains a pair for the object, its transform and
// each component copied, which Instantiate needs later; destroyed listeners are not carried over.
GameObject* GameObject::CloneTree(const GameObject& original, CloneMap& map)
{
    auto* copy = new GameObject(original.name_);
    map.Add(&original, copy);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    // The transform was made by the constructor; copy its placement.
    RectTransform* from = original.Transform();
    RectTransform* to = copy->Transform();
    map.Add(from, to);
    *to = *from;
    // Starts at 1 because slot 0 is the transform, which the copy's constructor has already made.
    // Components awaiting destruction or unable to clone are left out, so later indices in the
    // copy may differ from the original's.
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component* c = original.components_[i].get();
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> cloned = c->Clone();
        if (!cloned) {
            Log::Error("component " + c->TypeName() + " on " + original.Path() + " cannot be cloned");
            continue;
        }
        map.Add(c, cloned.get());
        copy->Attach(std::move(cloned));
    }
    for (const auto& child : original.children_) {
        if (child->destroyPending_) continue;
        GameObject* childCopy = CloneTree(*child, map);
        childCopy->parent_ = copy;
        copy->children_.emplace_back(childCopy);
    }
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent)
{
    CloneMap map;
    std::unique_ptr<GameObject> copy(CloneTree(original, map));
    // Remap every cloned component's references to the copies.
    std::vector<GameObject*> stack{copy.get()};
    // A second pass, since a component may refer to an object cloned after it and the map is
    // complete only once the whole tree is copied. It also runs before the copy gets a scene, so
    // Awake sees references already pointed at the copies.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_) c->RemapReferences(map);
        for (const auto& child : o->children_) stack.push_back(child.get());
    }
    GameObject* raw = copy.get();
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene& scene = World::Current().ActiveScene();
        raw->SetSceneRecursive(&scene);
        scene.roots_.push_back(std::move(copy));
        if (raw->ActiveInHierarchy()) World::Current().PropagateActivation(raw, true);
    }
    return raw;
}

void GameObject::Destroy(GameObject* object)
{
    if (object) World::Current().MarkForDestroy(object);
}

void GameObject::Destroy(Component* component)
{
    if (!component) return;
    // Transform() relies on the front component being there and being a RectTransform, so removing
    // it alone is refused.
    if (dynamic_cast<RectTransform*>(component)) {
        Log::Error("a RectTransform cannot be removed from its object; destroy the object instead");
        return;
    }
    World::Current().MarkForDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object)
{
    if (!object) return;
    World::Current().DestroyImmediate(object);
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    if (object->parent_) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object->Path());
        return;
    }
    World& world = World::Current();
    Scene& persistent = world.PersistentScene();
    if (object->scene_ == &persistent) return;
    // Ownership passes from the old root list through this local to the persistent one. No
    // activation is propagated: activity asks only that the root has some scene, so trading one
    // scene for another leaves it as it was.
    std::unique_ptr<GameObject> owned = object->Detach();
    object->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(owned));
}

int GameObject::AddDestroyedListener(std::function<void(GameObject&)> listener)
{
    // Ids start at 1 and only count up, so removing a listener does not free its id for a later
    // one.
    const int id = nextListenerId_++;
    destroyedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void GameObject::RemoveDestroyedListener(int id)
{
    std::erase_if(destroyedListeners_, [id](const auto& entry) { return entry.first == id; });
}

// Walks up to the root and stops at the first node switched off. The scene is checked on the root
// alone, so a detached tree is inactive whatever its flags say.
bool GameObject::ActiveInHierarchy() const
{
    const GameObject* o = this;
    while (o->parent_) {
        if (!o->activeSelf_) return false;
        o = o->parent_;
    }
    return o->activeSelf_ && o->scene_ != nullptr;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    TreeVersion::Changed();
    const bool now = ActiveInHierarchy();
    // The flag can change without the effective state changing. Switching on a child under an
    // inactive parent gives false before and after, so nothing is propagated; the child becomes
    // active once its parent does.
    if (was != now) World::Current().PropagateActivation(this, now);
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == parent_) return;
    // Refuses a cycle, which would cut the subtree off from its scene and make the upward walks
    // endless. The object itself is tested separately because IsChildOf starts at the parent.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("cannot move " + Path() + " under its own descendant");
        return;
    }
    // Activity has to be read before Detach, which clears the parent. The scene is noted too, so
    // an object moved out to the root level stays in the scene it was in, or joins the active one
    // if it had none.
    const bool was = ActiveInHierarchy();
    Scene* scene = scene_ ? scene_ : &World::Current().ActiveScene();
    std::unique_ptr<GameObject> owned = Detach();
    if (parent) {
        parent->children_.push_back(std::move(owned));
        parent_ = parent;
        SetSceneRecursive(parent->scene_);
    } else {
        SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(owned));
    }
    const bool now = ActiveInHierarchy();
    if (was != now) World::Current().PropagateActivation(this, now);
}

std::vector<GameObject*> GameObject::Children() const
{
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (const auto& c : children_) list.push_back(c.get());
    return list;
}

namespace {

// Compares addresses, not names, so siblings with equal names are told apart. Gives -1 when the
// object is not in the list.
template <class Vec>
int IndexIn(const Vec& list, const GameObject* object)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

int GameObject::SiblingIndex() const
{
    if (parent_) return IndexIn(parent_->children_, this);
    if (scene_) return IndexIn(scene_->roots_, this);
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    const int from = IndexIn(*list, this);
    if (from < 0) return;
    const int last = static_cast<int>(list->size()) - 1;
    // Out-of-range indices are clamped, which is what lets SetAsLastSibling pass a huge number.
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    TreeVersion::Changed();
    std::unique_ptr<GameObject> owned = std::move((*list)[from]);
    // The target is the position in the finished list. Moving A to 2 in A B C D first leaves B C
    // D, then inserting at 2 gives B C A D. For the last position the insert point equals the end
    // of the shortened list, which is valid.
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(owned));
}

// Empty steps are skipped, so "/A//B/" finds the same object as "A/B", and a path with no steps
// gives null, not this object. Among children of the same name the first not awaiting destruction
// is taken, with no going back: if only a second "A" holds "B", "A/B" gives null.
GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    std::size_t start = 0;
    // The test allows start to equal the length, as it does after a trailing slash; the last step
    // is then empty and the loop ends by the break.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            for (const auto& child : current->children_) {
                if (child->name_ == part && !child->destroyPending_) {
                    next = child.get();
                    break;
                }
            }
            if (!next) return nullptr;
            current = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::Path() const
{
    std::string path = "/" + name_;
    for (const GameObject* o = parent_; o; o = o->parent_) path = "/" + o->name_ + path;
    return path;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const
{
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

Scene* GameObject::GetScene() const
{
    return scene_;
}

RectTransform* GameObject::Transform() const
{
    return static_cast<RectTransform*>(components_.front().get());
}

// The back pointer is set and the component registered before any callback, so Awake can already
// use its object. On an inactive object the component is only stored and registered here.
void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->gameObject_ = this;
    TreeVersion::Changed();
    components_.push_back(std::move(component));
    World& world = World::Current();
    world.Register(raw);
    if (ActiveInHierarchy()) {
        if (!raw->awoken_) {
            raw->awoken_ = true;
            raw->Awake();
        }
        // Everything is tested again because Awake may have disabled the component, marked it for
        // destruction or deactivated the object. The enableCalled_ flag keeps OnEnable from
        // running twice if Awake led to it already.
        if (raw->enabled_ && !raw->enableCalled_ && !raw->destroyPending_ && raw->gameObject_->ActiveInHierarchy()) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
}

// Takes the object out of its owner's list and hands the ownership to the caller; dropping the
// result destroys the subtree. The children stay attached and scene_ keeps its old value, so the
// caller must set the new scene. Gives null if no list holds the object.
std::unique_ptr<GameObject> GameObject::Detach()
{
    TreeVersion::Changed();
    auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        }
        return std::unique_ptr<GameObject>();
    };
    std::unique_ptr<GameObject> owned = parent_ ? take(parent_->children_) : (scene_ ? take(scene_->roots_) : nullptr);
    parent_ = nullptr;
    return owned;
}

// Meant for a new tree that has not been active: it propagates activation without comparing with
// an earlier state, unlike SetParent. Under a parent without a scene the child stays inactive.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child)
{
    GameObject* raw = child.get();
    raw->parent_ = this;
    TreeVersion::Changed();
    raw->SetSceneRecursive(scene_);
    children_.push_back(std::move(child));
    if (raw->ActiveInHierarchy()) World::Current().PropagateActivation(raw, true);
}

// Keeps scene_ equal across a whole subtree. It wakes nothing; callers propagate activation once
// the links are in place.
void GameObject::SetSceneRecursive(Scene* scene)
{
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

} // namespace Engine
