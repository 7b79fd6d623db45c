#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "framework/utility/RuntimeUtilities.h"

namespace Corvale::Framework::Runtime {

// Hides its object a chosen wait after the object is shown.
class HideObjAutoHelper final : public Engine::ComponentOf<HideObjAutoHelper> {
public:
    using Selector = RuntimeUtilities::WaitFor::WaitForSelector;

    Selector selector = Selector::Second_1;

    std::string TypeName() const override { return "HideObjAutoHelper"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<> HideLater(RuntimeUtilities::WaitFor::Wait wait);
    void StopRoutine();
};

} // namespace Corvale::Framework::Runtime
