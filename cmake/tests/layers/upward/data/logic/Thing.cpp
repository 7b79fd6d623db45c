#include "framework/ui/Panel.h"
#include "../../events/Node.h"
#include "content/Generated.h"
#include <nlohmann/json.hpp>
