#pragma once

#include "engine/core/Dictionary.h"

namespace Halvek::Logic {

// The run state walks several maps "in order" and the save writes them in that order: .NET Dictionary
// order (insertion order, a removed entry's place taken by the next insertion).
template <class K, class V>
using NetDictionary = Engine::Dictionary<K, V>;

} // namespace Halvek::Logic
