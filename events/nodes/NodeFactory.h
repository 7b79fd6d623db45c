#pragma once

#include "events/graph/ETNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek::Event {

// A new node of the named kind, or null for an unknown name.
std::unique_ptr<ETNode> CreateNode(std::string_view kindName);
// Every kind name a graph file may give, in name order.
std::vector<std::string> NodeKindNames();

} // namespace Halvek::Event
