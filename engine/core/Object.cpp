/*
 * Keeps the process-wide table that turns an index and a generation into a live object or null.
 * Construction takes a slot, destruction retires it, and Resolve compares the generation a handle
 * remembers with the slot's current one.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Slot 0 is never used, so a zero index means "no object".
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;
    std::uint64_t nextInstanceId = 1;
};

HandleTable& Table()
{
    // Built on first use, so objects made during static initialisation find it ready.
    static HandleTable table;
    return table;
}

} // namespace

Object::Object()
{
    AllocateHandle();
}

Object::Object(const Object&)
{
    AllocateHandle();
}

Object& Object::operator=(const Object&)
{
    return *this;
}

Object::~Object()
{
    HandleTable& table = Table();
    Slot& slot = table.slots[handleIndex_];
    slot.object = nullptr;
    // Handles holding the old generation stop matching, even after the slot goes to a new object.
    ++slot.generation;
    table.free.push_back(handleIndex_);
}

void Object::AllocateHandle()
{
    HandleTable& table = Table();
    if (table.free.empty()) {
        table.slots.push_back(Slot{});
        handleIndex_ = static_cast<std::uint32_t>(table.slots.size() - 1);
    } else {
        handleIndex_ = table.free.back();
        table.free.pop_back();
    }
    Slot& slot = table.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = slot.generation;
    // Slots are reused, instance ids are not.
    instanceId_ = table.nextInstanceId++;
}

Object* Object::Resolve(std::uint32_t index, std::uint32_t generation)
{
    HandleTable& table = Table();
    if (index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

} // namespace Engine
