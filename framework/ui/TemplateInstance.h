#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

#include <string>

namespace Corvale::Framework::Runtime::HotFix::UI {

// What instantiating a template gave: the instance, or why there is none. A failure the caller must
// look at: a template that did not load, or a parent that went while the template was on its way.
class [[nodiscard]] TemplateInstance {
public:
    static TemplateInstance Made(Engine::GameObject* instance);
    static TemplateInstance Failed(std::string error);

    bool Ok() const { return instance_ != nullptr; }
    explicit operator bool() const { return Ok(); }
    // The instance; null on failure.
    Engine::GameObject* Get() const { return instance_; }
    const std::string& Error() const { return error_; }

private:
    Engine::GameObject* instance_ = nullptr;
    std::string error_;
};

// Loads the UI template at `address` through the framework's asset system, waits for it and
// instantiates it under `parent` (at the root when `parent` is null). A template that does not load is
// logged as an error naming it; a parent destroyed meanwhile gets nothing made, without a log, since
// the screen that asked has gone.
Engine::Task<TemplateInstance> InstantiateTemplate(std::string address, Engine::GameObject* parent);

} // namespace Corvale::Framework::Runtime::HotFix::UI
