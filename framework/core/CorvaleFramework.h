#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "framework/core/CoreObject.h"
#include "framework/core/FrameEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

class ComponentConfig;
class CorvaleFrameworkHotFixComponent;

// One hot-fix component the hot-fix stage creates. The original found these by walking the classes
// of loaded code modules; this program names them in a list instead (nothing is ever loaded as code).
struct HotFixComponentType {
    std::string className;  // simple name, for the log
    std::string configType; // full name of the configuration the constructor takes; empty for none
    std::function<CorvaleFrameworkHotFixComponent*(ComponentConfig* config)> create;
};

// The behaviour on the framework root object: the two start-up stages, and the frame event raised
// once per frame (in the app's Update phase, before component updates) while it lives.
class CorvaleFramework final : public Engine::ComponentOf<CorvaleFramework> {
public:
    using AsyncHook = std::function<Engine::Task<>()>;

    // --- set on the scene object
    std::string CoreMainType = "CoreMain";
    std::string CoreHotFixType = "CoreHotFix";

    static FrameEvent& OnUpdate();
    static FrameEvent& OnFrameworkDestroy();
    static std::vector<AsyncHook>& BeforeMainOnLauncher();
    static std::vector<AsyncHook>& BeforeHotFixOnLauncher();
    // The hot-fix components the second stage creates, in order.
    static std::vector<HotFixComponentType>& HotFixComponentTypes();

    Engine::Task<> LauncherMain();
    Engine::Task<> LauncherHotFix();

    // The core objects the stages made (kept for the process).
    CoreObject* MainCore() const { return mainCore_.get(); }
    CoreObject* HotFixCore() const { return hotFixCore_.get(); }

    static void Log(const std::string& message);
    static void LogError(const std::string& message);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Task<> RunHooks(std::vector<AsyncHook> hooks);

    int hookId_ = 0;
    std::shared_ptr<CoreObject> mainCore_;
    std::shared_ptr<CoreObject> hotFixCore_;
};

} // namespace Corvale::Framework::Runtime
