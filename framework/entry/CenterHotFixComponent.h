#pragma once

#include "engine/core/Task.h"
#include "framework/core/CorvaleFrameworkHotFixComponent.h"

#include <functional>
#include <string>

namespace Halvek::UI {

// The game's own entry into the framework: its launch step reads the three saves, waits 2 seconds of
// scaled time and raises the load-over flag the title object polls.
class CenterHotFixComponent final : public Corvale::Framework::Runtime::CorvaleFrameworkHotFixComponent {
public:
    static constexpr float kLoadOverDelay = 2.f;

    // The profile manager's three loads, in the order they run; the save layer installs them.
    struct ProfileLoads {
        std::function<void()> LoadAllPlayerLogic;
        std::function<void()> LoadGeneralInfo;
        std::function<void()> LoadRouletteInfo;
    };
    static ProfileLoads& Profile();
    // What raising the load-over flag does; the title object installs the setting of its flag. The
    // default records it in LoadOver().
    static std::function<void()>& OnLoadOver();
    static bool LoadOver() { return s_loadOver; }
    static void ResetLoadOver() { s_loadOver = false; }

    void Launcher() override;

private:
    Engine::Task<> LaunchAsync();
    static bool s_loadOver;
};

} // namespace Halvek::UI
