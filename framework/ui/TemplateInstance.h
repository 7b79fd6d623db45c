#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"

#include <string>

namespace Corvale::Framework::Runtime::HotFix::UI {

// What instantiating a template gave: the instance, or why there is none (a template that did not
// load, or a parent that went while the template was on its way). `Get()` is the instance or null, for
// the many callers that only go on when there is one.
class [[nodiscard]] TemplateInstance : public Engine::Result<Engine::GameObject*> {
public:
    using Engine::Result<Engine::GameObject*>::Result;

    Engine::GameObject* Get() const { return ok() ? value() : nullptr; }
};

// Loads the UI template at `address` through the framework's asset system, waits for it and
// instantiates it under `parent` (at the root when `parent` is null). A template that does not load is
// logged as an error naming it; a parent destroyed meanwhile gets nothing made, without a log, since
// the screen that asked has gone.
Engine::Task<TemplateInstance> InstantiateTemplate(std::string address, Engine::GameObject* parent);

} // namespace Corvale::Framework::Runtime::HotFix::UI
