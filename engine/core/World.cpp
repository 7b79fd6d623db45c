/*
 * Runs the lifecycle of components in two scenes, one replaced by scene loads and one kept.
 * Components sit in one registry in creation order, and the Start and update steps walk it by
 * index while callbacks add or null entries. Objects marked for destruction wait as Refs until
 * FlushDestroyed, which then performs a pending scene load and closes the gaps in the registry. It
 * must not be called from a Start or update callback, since those loops count on the registry not
 * shrinking.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TreeVersion.h"

#include <algorithm>

namespace Engine {

namespace {

// Head of a chain linked through previous_. The destructor puts previous_ back without checking,
// so nested worlds must end in reverse order of creation.
World* g_current = nullptr;

// Destroying inside OnDestroy may mark more objects; a flush keeps going until nothing is left, within
// reason.
constexpr int kMaxFlushRounds = 64;

} // namespace

World::World()
    : previous_(g_current), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("Main"))
{
    g_current = this;
}

World::~World()
{
    active_.reset();
    // Components destroyed with the kept objects must not look services up in a scene that is going.
    tearingDown_ = true;
    persistent_.reset();
    g_current = previous_;
}

World& World::Current()
{
    if (!g_current) {
        // A process that never made a world gets one that lives until exit.
        static World fallback;
    }
    return *g_current;
}

World* World::CurrentOrNull()
{
    return g_current && !g_current->tearingDown_ ? g_current : nullptr;
}

// Only notes the request; of several calls before the flush, the last name wins.
void World::LoadScene(std::string name)
{
    pendingScene_ = std::move(name);
    sceneLoadPending_ = true;
}

void World::RegisterSceneBuilder(std::string name, std::function<void(Scene&)> builder)
{
    builders_[std::move(name)] = std::move(builder);
}

int World::AddSceneLoadedListener(std::function<void(Scene&)> listener)
{
    const int id = nextListenerId_++;
    sceneListeners_.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveSceneLoadedListener(int id)
{
    std::erase_if(sceneListeners_, [id](const auto& entry) { return entry.first == id; });
}

// Compares the path from its last part upwards through the parents. "Canvas/Panel" finds a Panel
// whose parent is Canvas at any depth; "/Canvas/Panel" also needs that Canvas to have no parent.
// Empty parts are dropped, so "a//b" equals "a/b", and a path without parts gives null.
GameObject* World::FindActive(std::string_view path) const
{
    const bool anchored = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;

    auto matches = [&](const GameObject* o) {
        for (std::size_t i = parts.size(); i-- > 0;) {
            if (!o || o->Name() != parts[i]) return false;
            o = o->Parent();
        }
        return !anchored || o == nullptr;
    };
    // Depth first, the active scene before the persistent one. Roots and children are pushed in
    // reverse so that they are popped in their own order.
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
        std::vector<GameObject*> stack;
        auto roots = scene->Roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Children are pushed only after this test, so an inactive object hides its whole
            // subtree.
            if (!o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
            if (matches(o)) return o;
            for (std::size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
        }
    }
    return nullptr;
}

void World::Register(Component* component)
{
    component->registryIndex_ = live_.size();
    live_.push_back(component);
}

// Nulls the slot instead of erasing it, so a running loop over the registry keeps its indices.
void World::Unregister(Component* component)
{
    const std::size_t i = component->registryIndex_;
    if (i < live_.size() && live_[i] == component) live_[i] = nullptr;
}

// Slides the remaining entries down in place and in order: {A, null, B} becomes {A, B}, and B's
// index goes from 2 to 1. out never passes i, so no unread entry is overwritten.
void World::CompactRegistry()
{
    std::size_t out = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) {
            c->registryIndex_ = out;
            live_[out++] = c;
        }
    }
    live_.resize(out);
}

std::size_t World::LiveComponentCount() const
{
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](Component* c) { return c != nullptr; }));
}

// Walks the object before its children. awoken_ limits Awake to one call per component, and
// enableCalled_ pairs each OnEnable with one OnDisable.
void World::PropagateActivation(GameObject* object, bool active)
{
    if (object->destroyPending_) return;
    // Callbacks may add or remove components and children: walk by index and re-read sizes.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroyPending_) continue;
        if (active) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have removed the component, disabled it or deactivated the object. The
            // slot is compared before c is read, because c may be gone.
            if (i < object->components_.size() && object->components_[i].get() == c && c->enabled_ && !c->enableCalled_ &&
                object->ActiveInHierarchy()) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
        } else if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    // Inactive children were already out of the hierarchy and stay so.
    for (std::size_t i = 0; i < object->children_.size(); ++i) {
        GameObject* child = object->children_[i].get();
        if (child->activeSelf_) PropagateActivation(child, active);
    }
}

// The count is fixed at entry, so components registered by a Start wait for the next call.
// started_ is set before the call, so Start runs once.
void World::RunStarts()
{
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && !c->started_ && c->awoken_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunFixedUpdate(float dt)
{
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate(dt);
    }
}

void World::RunUpdate(float dt)
{
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->Update(dt);
    }
}

void World::RunLateUpdate(float dt)
{
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate(dt);
    }
}

// Queues only; destroyPending_ stays unset until the destruction itself, so an object marked twice
// is queued twice and the flush tests each entry again.
void World::MarkForDestroy(GameObject* object)
{
    if (object->destroyPending_) return;
    pendingObjects_.emplace_back(object);
}

void World::MarkForDestroy(Component* component)
{
    if (component->destroyPending_) return;
    pendingComponents_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object)
{
    if (!object->destroyPending_) DestroyNow(object);
}

// Notifies the subtree, parents first; DestroyNow frees it afterwards. The flag is set before the
// callbacks, so one that destroys this object again is ignored. A component that never awoke gets
// no OnDestroy.
void World::CallOnDestroy(GameObject* object)
{
    object->destroyPending_ = true;
    TreeVersion::Changed();
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        c->destroyPending_ = true;
        if (c->awoken_) c->OnDestroy();
    }
    // Each listener hears the notice once; the list is taken first so listeners may unsubscribe.
    auto listeners = std::move(object->destroyedListeners_);
    object->destroyedListeners_.clear();
    for (auto& [id, listener] : listeners) {
        if (listener) listener(*object);
    }
    for (std::size_t i = 0; i < object->children_.size(); ++i) CallOnDestroy(object->children_[i].get());
}

void World::DestroyNow(GameObject* object)
{
    // Must come before CallOnDestroy: PropagateActivation returns at once for a flagged object,
    // and its components would get no OnDisable.
    if (object->ActiveInHierarchy()) PropagateActivation(object, false);
    CallOnDestroy(object);
    std::unique_ptr<GameObject> owned = object->Detach();
    owned.reset();
}

void World::DestroyNow(Component* component)
{
    GameObject* owner = component->gameObject_;
    if (component->enableCalled_) {
        component->enableCalled_ = false;
        component->OnDisable();
    }
    component->destroyPending_ = true;
    TreeVersion::Changed();
    if (component->awoken_) component->OnDestroy();
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Moved out before the erase, so the component is deleted at the end of this block,
            // when the list no longer holds it.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            break;
        }
    }
}

void World::FlushDestroyed()
{
    for (int round = 0; round < kMaxFlushRounds && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round) {
        // The list is taken out first, so components marked by the callbacks land in an empty one
        // for the next round.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (const Ref<Component>& ref : components) {
            if (Component* c = ref.Get(); c && !c->destroyPending_) DestroyNow(c);
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* o = ref.Get(); o && !o->destroyPending_) DestroyNow(o);
        }
    }
    if (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        Log::Error("objects kept destroying others while being destroyed; the rest waits for the next frame");
    }
    if (sceneLoadPending_) PerformSceneLoad();
    // Comes last, since both the destruction and the scene load can leave null entries.
    CompactRegistry();
}

void World::PerformSceneLoad()
{
    // Cleared first, so a LoadScene from a builder or listener stays pending for the next flush.
    sceneLoadPending_ = false;
    for (GameObject* root : active_->Roots()) MarkForDestroy(root);
    // The destroyed roots get their callbacks now, while the old scene still exists.
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* o = ref.Get(); o && !o->destroyPending_) DestroyNow(o);
    }
    active_ = std::make_unique<Scene>(pendingScene_);
    if (auto it = builders_.find(pendingScene_); it != builders_.end()) it->second(*active_);
    // A copy, so listeners may add or remove others; one removed now is still called this time.
    auto listeners = sceneListeners_;
    for (auto& [id, listener] : listeners) listener(*active_);
}

} // namespace Engine
