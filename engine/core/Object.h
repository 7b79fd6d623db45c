#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

// Base of everything a scene holds (game objects and components). Each object owns a slot in a handle
// table; destroying the object bumps the slot's generation, so every `Ref` to it reads as null from then
// on. Objects live on the main thread only.
class Object {
public:
    Object();
    Object(const Object&);            // a copy is a new object with a handle of its own
    Object& operator=(const Object&); // keeps this object's handle
    virtual ~Object();

    std::uint32_t HandleIndex() const { return handleIndex_; }
    std::uint32_t HandleGeneration() const { return handleGeneration_; }
    // A number unique to this object for the process's lifetime.
    std::uint64_t InstanceId() const { return instanceId_; }

    static Object* Resolve(std::uint32_t index, std::uint32_t generation);

private:
    void AllocateHandle();

    std::uint32_t handleIndex_ = 0;
    std::uint32_t handleGeneration_ = 0;
    std::uint64_t instanceId_ = 0;
};

// A weak, generation-checked handle. It reads as null once its object is destroyed, as the original's
// "is it destroyed" checks expect; it never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object) {
            const Object* base = object;
            index_ = base->HandleIndex();
            generation_ = base->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
    {
    }

    T* Get() const
    {
        if (index_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { index_ = generation_ = 0; }

    // A handle to the same object as another type, null when the object is not one.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace Engine
