#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Halvek {

// A panel class kept for its name: it has nothing of its own and no screen opens it.
class EquipInfo final : public Varnholt::UIFormRoot {};

} // namespace Halvek
