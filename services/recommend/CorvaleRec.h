#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Halvek::UI {

// The cross-promotion page's close control: the template binds the control's tap to OnClose.
class CorvaleRec final : public Engine::ComponentOf<CorvaleRec> {
public:
    static void RegisterTemplateComponent();

    void OnClose();
    std::string TypeName() const override { return "CorvaleRec"; }

protected:
    void Awake() override;
};

} // namespace Halvek::UI
