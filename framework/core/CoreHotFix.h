#pragma once

#include "framework/core/CoreObject.h"
#include "framework/core/CorvaleFramework.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvale::Framework::Runtime::HotFix::UI {
class UIComponent;
}

namespace Corvale::Framework::Runtime::HotFix {

// The static accessor of the UI form manager: the only way game code reaches it.
class CoreHotFix : public CoreObject {
public:
    static UI::UIComponent* UI();

    // Creates the listed hot-fix components in order (with their configuration when they take one
    // and it is registered), then the core object of `coreType`, and calls its InitComponents.
    static std::shared_ptr<CoreObject> StartGame(const std::string& coreType, const std::vector<HotFixComponentType>& types);

    // Publishes the UIComponent registered in the hot-fix registry and bridges CoreMain's sender to it.
    void InitComponents() override;

    // Makes "CoreMain" and "CoreHotFix" known to the start-up stages by name.
    static void RegisterCoreTypes();

    // Forgets the published manager; teardown and tests.
    static void Reset();

private:
    static UI::UIComponent* s_UI;
};

} // namespace Corvale::Framework::Runtime::HotFix
