#pragma once

#include "data/logic/BaseItemLogic.h"
#include "data/logic/ItemLogic.h"

#include <any>
#include <memory>

namespace Halvek::UI {

// The item a card was sent: the run state holds its items as shared BaseItemLogic pointers, so that is
// what senders put on the bus; a pointer to the item class itself is taken too. Null when the payload
// is none of these or the item is not a T.
template <class T>
std::shared_ptr<T> ItemFromPayload(const std::any& payload)
{
    if (const auto* base = std::any_cast<std::shared_ptr<Logic::BaseItemLogic>>(&payload))
        return std::dynamic_pointer_cast<T>(*base);
    if (const auto* item = std::any_cast<std::shared_ptr<Logic::ItemLogic>>(&payload)) return std::dynamic_pointer_cast<T>(*item);
    if (const auto* exact = std::any_cast<std::shared_ptr<T>>(&payload)) return *exact;
    return nullptr;
}

} // namespace Halvek::UI
